// vimble-drive: the game on the headless backend, driven by JSON lines on standard input.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/DriverSession.hpp"

int main(int argc, char** argv) {
    vimble::DriverSession::Start start = vimble::DriverSession::start(
        std::vector<std::string>(argv + 1, argv + argc), vimble::TraceClock::now());
    std::cout << start.out;
    std::cerr << start.err;
    if (!start.session) return start.exitCode;
    vimble::DriverSession& session = *start.session;
    // A folder of its own goes with the program; one that cannot is left to the system's clean-up.
    const std::filesystem::path madeDataDir = session.madeDataDir();
    auto removeMadeDataDir = [&madeDataDir] {
        std::error_code ignored;
        if (!madeDataDir.empty()) std::filesystem::remove_all(madeDataDir, ignored);
    };

    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::optional<std::string> answer = session.handleLine(line);
        if (!answer) continue;
        std::cout << *answer << '\n' << std::flush;
        // As a killed app ends: no deactivation, nothing saved beyond what the game saved itself.
        if (session.quitRequested()) {
            session.endTrace();  // the trace is the driver's own, written whole
            removeMadeDataDir();
            std::_Exit(0);
        }
    }
    start.session.reset();  // the game ends, and saves, before its folder goes
    removeMadeDataDir();
    return 0;
}
