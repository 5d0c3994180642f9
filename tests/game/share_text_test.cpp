// The shared text byte for byte and the three result notices.
#include <gtest/gtest.h>

#include "services/ShareText.hpp"

namespace vimble {
namespace {

TEST(ShareText, SaysTheBestScoreInBoldCapitalsWithItsSymbolsAndLineBreaks) {
    EXPECT_EQ(bestScoreShareText(0),
              "✌✌ 𝗠𝗬 𝗡𝗘𝗪 𝗕𝗘𝗦𝗧 𝗦𝗖𝗢𝗥𝗘: 0 ✔ \nTry to beat me on ✌✌✌ \n ♛♛ Vimble Math Challenge ♛♛");
    const std::string big = bestScoreShareText(12345);
    EXPECT_NE(big.find(": 12345 "), std::string::npos) << "no thousands separator";
    // The bold M is U+1D5E0: F0 9D 97 A0 in UTF-8.
    EXPECT_EQ(big.substr(7, 4), "\xF0\x9D\x97\xA0");
    EXPECT_EQ(big.size(), bestScoreShareText(0).size() + 4);
}

TEST(ShareText, AnErrorWinsOverCancelled) {
    const struct {
        bool cancelled, failed;
        const char* text;
    } cases[] = {
        {false, false, "Challenge sent!"},
        {true, false, "Oops...Canceled"},
        {false, true, "Something went wrong.. \n Try again!"},
        {true, true, "Something went wrong.. \n Try again!"},
    };
    for (const auto& c : cases) EXPECT_EQ(shareResultText(c.cancelled, c.failed), c.text);
}

}  // namespace
}  // namespace vimble
