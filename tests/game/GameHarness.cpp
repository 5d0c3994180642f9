// Booting the game for scenario tests.
#include "GameHarness.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vimble::testing {

GameHarness::GameHarness(GameOptions options) {
    dataDir_ = options.dataDir;
    if (dataDir_.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vimble-game-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a data folder");
        dataDir_ = pattern;
        ownsDataDir_ = true;
    }
    RuntimeConfig config;
    config.stageWidth = options.width;
    config.stageHeight = options.height;
    config.seed = options.seed;
    config.startDateMs = options.startDateMs;
    config.device.platform = options.platform;
    config.device.capabilities =
        "os=Linux&screen=" + std::to_string(options.width) + "x" + std::to_string(options.height);
    config.dataDir = dataDir_;
    config.settings = loadSettings(defaultSettingsPath());
    if (options.editSettings) options.editSettings(config.settings);
    config.offline = !options.online;
    // A phone's extensions as the driver plays them: nothing answers until the test says so.
    config.extensions = extensionsFor(options.platform, SimulationMode::Scripted);
    config.extensions.storeLedger = options.storeLedger;
    config.art = shippedArt();
    backend_ = std::make_unique<HeadlessBackend>(config);
    root_ = &runtime().stage().addChild(std::make_unique<GAME_root>(runtime()));
    if (options.launch) {
        root_->APP_START();
        runtime().settle();
    }
}

GameHarness::~GameHarness() {
    backend_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void GameHarness::tap(const std::string& path) {
    Element* e = find(path);
    ASSERT_NE(e, nullptr) << "no element " << path;
    Rect b = e->getBounds(&runtime().stage());
    Point c{b.x + b.width / 2, b.y + b.height / 2};
    press(c.x, c.y);
    backend_->step();
    release(c.x, c.y);
}

std::vector<std::string> GameHarness::childNames() {
    std::vector<std::string> names;
    for (size_t i = 0; i < root_->numChildren(); ++i) names.push_back(root_->getChildAt(i)->name);
    return names;
}

}  // namespace vimble::testing
