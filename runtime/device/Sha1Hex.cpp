// A SHA-1 digest written out in hexadecimal, whichever library computed it.
#include "runtime/device/Sha1.hpp"

namespace vimble {

std::string sha1HexUpper(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (std::uint8_t b : sha1(bytes)) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0xF];
    }
    return hex;
}

}  // namespace vimble
