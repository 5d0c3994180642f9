// What a challenge to a friend says: the shared text with the best score, and the result notices.
#pragma once

#include <cstdint>
#include <string>

namespace vimble {

// "MY NEW BEST SCORE" in mathematical sans-serif bold capitals, the score without separators, and
// the invitation on two more lines.
std::string bestScoreShareText(std::int32_t bestScore);

// The band's notice for a share's outcome: an error wins over the cancelled flag.
std::string shareResultText(bool cancelled, bool failed);

}  // namespace vimble
