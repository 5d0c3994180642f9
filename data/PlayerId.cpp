// The root's identifier operation.
#include "data/Data.hpp"

namespace vimble {

std::string Data::Generate_User_ID() {
    return guid_.create(runtime());
}

}  // namespace vimble
