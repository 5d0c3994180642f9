// vimble-drive: the game on the headless backend, driven by JSON lines on standard input.
#include <cstdlib>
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

    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        std::optional<std::string> answer = session.handleLine(line);
        if (!answer) continue;
        std::cout << *answer << '\n' << std::flush;
        // As a killed app ends: no deactivation, nothing saved beyond what the game saved itself.
        if (session.quitRequested()) {
            session.endTrace();  // the trace is the driver's own, written whole
            std::_Exit(0);
        }
    }
    return 0;
}
