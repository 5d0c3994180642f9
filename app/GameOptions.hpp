// The command line of the desktop game, vimble: what it accepts and how it is checked.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vimble {

struct GameOptions {
    int width = 0;  // --stage: the window's size; 0 for the remembered or fitted size
    int height = 0;
    std::int64_t frames = 0;  // 0: run until the window closes
    std::filesystem::path screenshot;
    std::string presenter;
    // --platform AND|IOS: a phone build, its advertising, store and sharing on the simulated phone's
    // own screens; "" for the desktop's own platform.
    std::string platform;
    std::string storeCurrency = "EUR";  // --store-currency: the simulated store's prices
    std::filesystem::path settings;     // --settings: "" for the settings file shipped with the game
    std::filesystem::path frameTrace;   // --frame-trace: "" for none
    bool logInput = false;
    bool timeDraw = false;
    bool control = false;
    bool help = false;
    bool version = false;
};

struct ParsedGameOptions {
    GameOptions options;
    std::string error;  // empty when the command line was good
};

// args excludes the program name.
ParsedGameOptions parseGameOptions(const std::vector<std::string>& args);
std::string gameUsage();

}  // namespace vimble
