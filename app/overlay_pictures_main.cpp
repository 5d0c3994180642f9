// vimble-overlay-pictures: the simulated phone's own screens (rewarded video, store sheet, share
// sheet, banner) drawn over the game as the window shows them, into PNGs.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "backends/headless/HeadlessBackend.hpp"
#include "runtime/art/ArtLibrary.hpp"
#include "runtime/core/GameFiles.hpp"
#include "game/GAME_root.hpp"

namespace {

using namespace vimble;

// A sample post, as a player would share a best score of 45.
const char* const kSharedText =
    "\u270C\u270C \U0001D5E0\U0001D5EC \U0001D5E1\U0001D5D8\U0001D5EA "
    "\U0001D5D5\U0001D5D8\U0001D5E6\U0001D5E7 "
    "\U0001D5E6\U0001D5D6\U0001D5E2\U0001D5E5\U0001D5D8: 45 \u2714 \nTry to beat me on \u270C\u270C\u270C \n "
    "\u265B\u265B Vimble Math Challenge \u265B\u265B";

class Pictures {
public:
    Pictures(const std::filesystem::path& dataDir, int width, int height)
        : backend_(config(dataDir, width, height)) {
        Runtime& runtime = backend_.runtime();
        root_ = &runtime.stage().addChild(std::make_unique<GAME_root>(runtime));
        root_->APP_START();
        runtime.settle();
        // The first run's terms and consent, so the main menu lies behind the device's screens.
        backend_.advance(Ms{700});
        tap("popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms");
        tap("popup_terms_services_ftux/popup_ads_consent_FTUX/btn_agree_ads_perso");
        backend_.advance(Ms{1500});
    }

    Runtime& runtime() { return backend_.runtime(); }
    void advance(int ms) { backend_.advance(Ms{ms}); }
    bool shoot(const std::filesystem::path& file) {
        std::string failure = backend_.screenshot(file);
        if (!failure.empty())
            std::cerr << "vimble-overlay-pictures: " << failure << "\n";
        else
            std::cout << file.string() << "\n";
        return failure.empty();
    }
    // Presses and lets go of the shown sheet's button with that label.
    void press(const std::string& label) {
        for (const SheetButton& b : runtime().extensions().overlay()->layout().buttons) {
            if (b.label != label) continue;
            Point centre{b.area.x + b.area.width / 2, b.area.y + b.area.height / 2};
            runtime().pointerNow(PointerAction::Press, centre);
            runtime().pointerNow(PointerAction::Release, centre);
        }
        advance(100);
    }

private:
    static RuntimeConfig config(const std::filesystem::path& dataDir, int width, int height) {
        RuntimeConfig c;
        c.stageWidth = width;
        c.stageHeight = height;
        c.startDateMs = 1704110400000;
        c.device.platform = "AND-device";
        c.dataDir = dataDir;
        c.settings = loadSettings(defaultSettingsPath());
        c.art = std::make_shared<const ArtLibrary>(ArtLibrary::load(gameFilesDir()));
        c.extensions = extensionsFor(c.device.platform, SimulationMode::Interactive);
        return c;
    }
    // A tap on a game element; the pictures do without it when the element is not there.
    void tap(const std::string& path) {
        Element* e = root_->findByPath(path);
        if (!e) return;
        Rect b = e->getBounds(&runtime().stage());
        Point centre{b.x + b.width / 2, b.y + b.height / 2};
        runtime().pointerNow(PointerAction::Press, centre);
        runtime().pointerNow(PointerAction::Release, centre);
        advance(100);
    }

    HeadlessBackend backend_;
    GAME_root* root_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vimble-overlay-pictures DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    try {
        std::filesystem::create_directories(dir);
        // A first launch in a folder of its own, gone afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "vimble-pictures-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a data folder under " + pattern);
        const std::filesystem::path data = pattern;
        bool ok = true;
        {
            Pictures p(data, 360, 780);
            Runtime& runtime = p.runtime();
            const std::string& key = runtime.settings().adAppKey;

            runtime.advertising().init(key, AdUnit::RewardedVideo);
            runtime.advertising().init(key, AdUnit::Banner);
            runtime.advertising().showRewardedVideo();
            p.advance(2100);
            ok &= p.shoot(dir / "sim-rewarded-video.png");
            p.press("Close");

            runtime.advertising().loadBanner(BannerSize::Standard, BannerPosition::Bottom);
            runtime.advertising().displayBanner();
            p.advance(1500);
            ok &= p.shoot(dir / "sim-banner.png");
            runtime.advertising().hideBanner();

            runtime.billing().init({{{"id_iap_hc_value1", "id_iap_hc_value2", "id_iap_hc_value3",
                                      "id_iap_hc_value4", "id_iap_hc_value5", "id_iap_hc_value6"},
                                     {},
                                     {},
                                     {}}});
            p.advance(100);
            runtime.billing().purchase(BillingType::Consumable, "id_iap_hc_value5", "");
            p.advance(100);
            ok &= p.shoot(dir / "sim-store-sheet.png");
            p.press("Cancel");

            runtime.social().init(runtime.settings().facebookAppId);
            runtime.social().showShareLinkDialog({kSharedText, runtime.settings().storeLink});
            p.advance(100);
            ok &= p.shoot(dir / "sim-share-sheet.png");
            p.press("Cancel");
        }
        std::filesystem::remove_all(data);
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "vimble-overlay-pictures: " << e.what() << "\n";
        return 1;
    }
}
