// The rich-text subset of text fields, parsed into paragraphs of styled runs for layout and link lookup.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/TextField.hpp"

namespace vimble {

// A stretch of text in one style. A "\n" inside the text is a forced line break.
struct RichRun {
    std::string text;
    TextFormat format;
    std::string href;  // "" outside links
    bool operator==(const RichRun&) const = default;
};

struct RichParagraph {
    TextAlign align = TextAlign::Left;
    std::vector<RichRun> runs;
    bool operator==(const RichParagraph&) const = default;
};

// Parses <p align>, <br>, <b>, <font size color face>, <a href> and the entities &amp; &lt; &gt;
// &quot; &apos; &nbsp; &#NNN; &#xHH;. Unknown tags are dropped (their text kept), a stray '<' is
// text, unclosed tags end with the text. Raw line feeds and tabs count as spaces, as in HTML.
std::vector<RichParagraph> parseRichText(std::string_view html, const TextFormat& base);

// `text` written so that the parser reads it back as it is, in the text or inside a quoted
// attribute: a setting or a name that enters markup can never open or close a tag.
std::string escapeRichText(std::string_view text);

// Plain text as one paragraph in the field's format; line feeds ("\n", "\r\n", "\r") break lines.
std::vector<RichParagraph> plainParagraphs(std::string_view text, const TextFormat& base);

}  // namespace vimble
