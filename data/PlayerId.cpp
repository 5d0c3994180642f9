// The root's identifier operation.
#include "shell/GAME_root.hpp"

namespace vimble {

std::string GAME_root::Generate_User_ID() {
    return guid_.create(runtime_);
}

}  // namespace vimble
