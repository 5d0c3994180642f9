// SHA-1 digests (through OpenSSL), for identifiers that need no secrecy.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vimble {

std::array<std::uint8_t, 20> sha1(std::string_view bytes);
// The digest as 40 hexadecimal digits in upper case.
std::string sha1HexUpper(std::string_view bytes);

}  // namespace vimble
