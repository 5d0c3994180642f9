// Building and digesting the identifier's input text.
#include "data/GUID.hpp"

#include <charconv>
#include <limits>

#include "runtime/core/Runtime.hpp"
#include "runtime/device/Sha1.hpp"

namespace vimble {

std::string GUID::input(Runtime& runtime) {
    std::string t = std::to_string(runtime.clock().nowDateMs());
    const std::string& c = runtime.device().capabilities;
    double r = runtime.random().next() * std::numeric_limits<double>::max();
    char buf[64];
    // Shortest text that reads back to the same real; exponent form at these magnitudes.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, r);
    std::string rText = ec == std::errc{} ? std::string(buf, end) : "0";
    std::string n = std::to_string(counter_++);
    return t + c + rText + n;
}

std::string GUID::create(Runtime& runtime) {
    std::string hex = sha1HexUpper(input(runtime));
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20, 12);
}

}  // namespace vimble
