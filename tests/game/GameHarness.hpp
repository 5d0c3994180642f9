// A game booted on the headless backend: stage size, platform, seed and an empty data folder.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backends/headless/HeadlessBackend.hpp"
#include "runtime/art/ArtLibrary.hpp"
#include "runtime/core/GameFiles.hpp"
#include "game/GAME_root.hpp"

namespace vimble::testing {

// The shipped art, loaded once for the whole test run.
inline std::shared_ptr<const ArtLibrary> shippedArt() {
    static const auto art = std::make_shared<const ArtLibrary>(ArtLibrary::load(gameFilesDir()));
    return art;
}

struct GameOptions {
    int width = 640;
    int height = 1136;
    std::string platform = "WIN-test";
    std::uint64_t seed = 1;
    std::int64_t startDateMs = 1767225600000;  // 2026-01-01 00:00 UTC
    std::filesystem::path dataDir;             // empty: a fresh folder per harness
    bool launch = true;                        // call APP_START
    // Offline unless a test brings its own servers: every request then fails in the next frame,
    // so no outcome depends on what this machine can reach.
    bool online = false;
    std::function<void(Settings&)> editSettings;  // e.g. point the services at loopback servers
    // Where the simulated store keeps what it sold and was not consumed, from one game to the next.
    std::optional<std::filesystem::path> storeLedger;
};

class GameHarness {
public:
    explicit GameHarness(GameOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    GAME_root& root() { return *root_; }
    Runtime& runtime() { return backend_->runtime(); }
    HeadlessBackend& backend() { return *backend_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    void advance(int ms) { backend_->advance(Ms{ms}); }
    void press(double x, double y) { runtime().pointerNow(PointerAction::Press, {x, y}); }
    void move(double x, double y) { runtime().pointerNow(PointerAction::Move, {x, y}); }
    void release(double x, double y) { runtime().pointerNow(PointerAction::Release, {x, y}); }
    // Press and release at the centre of a named element's stage bounds, one frame apart.
    void tap(const std::string& path);
    Element* find(const std::string& path) { return root_->findByPath(path); }
    // The root's children's names, back to front.
    std::vector<std::string> childNames();

private:
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::unique_ptr<HeadlessBackend> backend_;
    GAME_root* root_ = nullptr;
};

}  // namespace vimble::testing
