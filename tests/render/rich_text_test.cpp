// The rich-text parser on a table of markup, well-formed and not.
#include <gtest/gtest.h>

#include <cstdio>

#include "runtime/display/RichText.hpp"

namespace vimble::test {
namespace {

std::string hexOf(const Colour& c) {
    // Exactly enough for "#", six hex digits and the closing zero, so each channel must lie
    // between 0 and 1.
    char buf[8];
    // Adding 0.5 before the cast rounds to the nearest step; a channel held as slightly under
    // 102/255 would otherwise print as 65 instead of 66.
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", int(c.r * 255 + 0.5), int(c.g * 255 + 0.5),
                  int(c.b * 255 + 0.5));
    return buf;
}

// "C:[text|b|19|#0066FF|href]..." per paragraph, ";" between paragraphs; defaults left out.
std::string describe(const std::vector<RichParagraph>& paragraphs, const TextFormat& base) {
    std::string out;
    for (const RichParagraph& p : paragraphs) {
        // Every paragraph writes at least its alignment letter, so even an empty first one leaves
        // text here and gets its separator.
        if (!out.empty()) out += ";";
        // Any alignment other than centre or right prints as "L:".
        out += p.align == TextAlign::Center ? "C:" : p.align == TextAlign::Right ? "R:" : "L:";
        for (const RichRun& r : p.runs) {
            out += "[" + r.text;
            if (r.format.bold) out += "|b";
            // The size is cut to a whole number, so a change from 20 to 20.5 would print as "|20".
            if (r.format.size != base.size) out += "|" + std::to_string(int(r.format.size));
            if (!(r.format.colour == base.colour)) out += "|" + hexOf(r.format.colour);
            if (r.format.font != base.font) out += "|" + r.format.font;
            if (!r.href.empty()) out += "|" + r.href;
            out += "]";
        }
    }
    return out;
}

struct Case {
    const char* html;
    const char* expected;
};

TEST(RichText, ParsesTheSubsetAndSurvivesBrokenMarkup) {
    const Case cases[] = {
        {"", "L:"},
        {"plain", "L:[plain]"},
        {"a<b>b</b>c", "L:[a][b|b][c]"},
        {"<p align=\"center\">x</p><p>y</p>", "C:[x];L:[y]"},
        {"<p align='right'>x</p>tail", "R:[x];L:[tail]"},
        {"<p></p>", "L:"},
        {"a<br>b<br/>c", "L:[a\nb\nc]"},
        {"<font size=\"19\" color=\"#0066FF\">L</font>", "L:[L|19|#0066FF]"},
        {"<font size=\"+4\">up</font><font size=-2>down</font>", "L:[up|24][down|18]"},
        {"<font face=\"display\">n</font>", "L:[n|display]"},
        {"<a href=\"https://x.org/t.html\"><b>Terms</b></a> and", "L:[Terms|b|https://x.org/t.html][ and]"},
        {"&amp;&lt;&gt;&quot;&#8364;&#x20B9;", "L:[&<>\"€₹]"},
        {"&foo; &#0; &#xZZ; & alone", "L:[&foo; &#0; &#xZZ; & alone]"},
        {"a < b > c", "L:[a < b > c]"},
        {"<b>unclosed", "L:[unclosed|b]"},
        {"</b>stray</p>", "L:[stray]"},
        {"text<p", "L:[text<p]"},
        {"<font size=\"abc\" color=\"red\">x</font>", "L:[x]"},
        {"<unknown attr=1>t</unknown><i>i</i>", "L:[ti]"},
        {"<b><font color=\"#FF0000\">x</b>y</font>", "L:[x|b|#FF0000][y]"},
        {"<!-- note -->x<!-- never closed", "L:[x]"},
        {"line\none\ttab", "L:[line one tab]"},
        {"<P ALIGN=\"CENTER\"><B>up</B></P>", "C:[up|b]"},
        {"<a>no link</a>", "L:[no link]"},
    };
    TextFormat base;
    // The relative sizes in the table count from this: "+4" gives 24 and "-2" gives 18.
    base.size = 20;
    for (const Case& c : cases) {
        // The same base goes to both calls: the parser starts from it, and describe leaves out
        // whatever still equals it.
        EXPECT_EQ(describe(parseRichText(c.html, base), base), c.expected) << "markup: " << c.html;
    }
}

TEST(RichText, PlainTextBreaksAtEveryKindOfLineFeed) {
    TextFormat base;
    // Not the left alignment most rows above expect, so the "R:" below shows that the paragraph
    // takes its alignment from the base format.
    base.align = TextAlign::Right;
    // The pair "\r\n" counts as one break, and all breaks stay inside a single run of one
    // paragraph.
    EXPECT_EQ(describe(plainParagraphs("a\nb\r\nc\rd", base), base), "R:[a\nb\nc\nd]");
    EXPECT_EQ(describe(plainParagraphs("<b>not markup</b>", base), base), "R:[<b>not markup</b>]");
}

}  // namespace
}  // namespace vimble::test
