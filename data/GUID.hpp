// Player identifiers: SHA-1 of the time, the runtime's description, a random number and a counter.
#pragma once

#include <cstdint>
#include <string>

namespace vimble {

class Runtime;

// The counter lives as long as the root that owns this object, which is the process.
class GUID {
public:
    // 36 characters: upper-case hexadecimal groups of 8, 4, 4, 4 and 12 joined by "-".
    std::string create(Runtime& runtime);
    // The text that is digested, exposed so tests can check its parts.
    std::string input(Runtime& runtime);

private:
    std::uint64_t counter_ = 0;
};

}  // namespace vimble
