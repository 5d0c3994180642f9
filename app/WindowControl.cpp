// The control channel's reader thread and the window's side of the driver's commands.
#include "app/WindowControl.hpp"

#include <cstdlib>
#include <iostream>
#include <thread>

namespace vimble {

std::optional<std::string> WindowDriverBackend::refusal(std::string_view command) const {
    if (command == "advance") return "the window runs on its own clock; wait and ask again";
    if (command == "resize" || command == "activate" || command == "deactivate")
        return "in the window this comes from the window system, not from a command";
    return std::nullopt;
}

std::string WindowDriverBackend::screenshot(const std::filesystem::path& file) {
    try {
        return writePng(compositor_.composite(window_.frameList(runtime_, build_)), file);
    } catch (const std::exception& e) {
        return std::string("cannot draw the screenshot: ") + e.what();
    }
}

std::optional<nlohmann::json> WindowDriverBackend::facts() const {
    return nlohmann::json{{"frames_drawn", window_.framesDrawn()},
                          {"frames_shown_again", window_.framesShownAgain()},
                          {"suspended", window_.suspended()},
                          {"fullscreen", window_.fullscreen()},
                          {"muted", window_.platform().sound().muted()}};
}

ControlChannel::ControlChannel(SdlBackend& window, Driver& driver)
    : window_(window), driver_(driver), inbox_(std::make_shared<Inbox>()) {
    window_.platform().keepEvents();
    std::thread([inbox = inbox_, wake = window.waker()] {
        std::string line;
        while (std::getline(std::cin, line)) {
            {
                std::lock_guard lock(inbox->mutex);
                inbox->lines.push_back(std::move(line));
            }
            wake();
        }
        {
            std::lock_guard lock(inbox->mutex);
            inbox->ended = true;
        }
        wake();
    }).detach();
}

void ControlChannel::serve() {
    std::deque<std::string> lines;
    bool ended = false;
    {
        std::lock_guard lock(inbox_->mutex);
        lines.swap(inbox_->lines);
        ended = inbox_->ended;
    }
    for (const std::string& line : lines) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::cout << driver_.handleLine(line) << '\n' << std::flush;
        if (driver_.quitRequested()) std::_Exit(0);
    }
    if (ended) window_.close();
}

}  // namespace vimble
