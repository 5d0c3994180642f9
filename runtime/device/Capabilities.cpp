// URL-encoding of the capability pairs.
#include "runtime/device/Capabilities.hpp"

#include <cctype>

namespace vimble {

namespace {

std::string urlEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

}  // namespace

std::string capabilitySummary(const std::vector<Capability>& pairs) {
    std::string out;
    for (const auto& [key, value] : pairs) {
        if (!out.empty()) out += '&';
        out += urlEncode(key) + '=' + urlEncode(value);
    }
    return out;
}

}  // namespace vimble
