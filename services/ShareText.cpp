// The share's texts, spelled with escapes so the exact code points are visible in the source.
#include "services/ShareText.hpp"

namespace vimble {

namespace {
// U+270C victory hand, U+2714 check mark, U+265B black queen; the capitals are U+1D5D4 + letter.
constexpr const char* kVictory = "\u270C";
constexpr const char* kCheck = "\u2714";
constexpr const char* kQueen = "\u265B";
constexpr const char* kMyNewBestScore =
    "\U0001D5E0\U0001D5EC \U0001D5E1\U0001D5D8\U0001D5EA \U0001D5D5\U0001D5D8\U0001D5E6\U0001D5E7 "
    "\U0001D5E6\U0001D5D6\U0001D5E2\U0001D5E5\U0001D5D8";
}  // namespace

std::string bestScoreShareText(std::int32_t bestScore) {
    const std::string v = kVictory, q = kQueen;
    return v + v + " " + kMyNewBestScore + ": " + std::to_string(bestScore) + " " + kCheck +
           " \nTry to beat me on " + v + v + v + " \n " + q + q + " Vimble Math Challenge " + q + q;
}

std::string shareResultText(bool cancelled, bool failed) {
    if (failed) return "Something went wrong.. \n Try again!";
    if (cancelled) return "Oops...Canceled";
    return "Challenge sent!";
}

}  // namespace vimble
