// The start-up sequence.
#include "shell/GAME_root.hpp"

namespace vimble {

void GAME_root::APP_START() {
    static_cast<GameRecord&>(*this) = GameRecord(runtime_.clock().nowDateMs());
    const std::string& id = runtime_.device().platform;
    std::string head = id.substr(0, 3);
    GLB_OS = head == "AND" ? "Android" : head == "IOS" ? "IOS" : head == "WIN" ? "Web" : "-";
}

}  // namespace vimble
