// A text field: plain or rich text laid out inside a box of its own.
#pragma once

#include <string>

#include "runtime/display/Element.hpp"

namespace vimble {

class TextField;

enum class TextAlign { Left, Center, Right };

struct TextFormat {
    std::string font = "body";  // a font name of the art library
    double size = 24;           // pixels, before the element's scale
    Colour colour = Colour::hex(0x000000);
    TextAlign align = TextAlign::Left;
    bool bold = false;
    bool operator==(const TextFormat&) const = default;
};

// Measures and lays out text; the renderer provides it, so every backend measures alike.
class TextEngine {
public:
    virtual ~TextEngine() = default;
    // The link under a point in the field's own space, or "" when none.
    virtual std::string linkAt(const TextField& field, Point local) = 0;
};

class TextField : public Element {
public:
    TextField();

    const std::string& text() const { return text_; }
    void setText(std::string text);
    // The rich-text subset: <p>, <br>, <b>, <font size= color=>, <a href=>.
    const std::string& htmlText() const { return html_; }
    bool isHtml() const { return isHtml_; }
    void setHtmlText(std::string html);

    const TextFormat& format() const { return format_; }
    void setFormat(TextFormat f);
    // The box the text is laid out in, in the field's own space.
    Rect box() const { return box_; }
    void setBox(Rect b);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool w);

    Rect contentBounds() const override { return box_; }
    bool contentContains(Point local) const override { return box_.contains(local); }
    std::uint64_t contentVersion() const override { return version_ + graphics().version(); }
    // The link under a point in stage pixels, or "" when none (or when no renderer is present).
    std::string linkAtStagePoint(Point stagePoint);

private:
    std::string text_;
    std::string html_;
    bool isHtml_ = false;
    TextFormat format_;
    Rect box_{0, 0, 100, 30};
    bool wordWrap_ = false;
    std::uint64_t version_ = 0;
};

}  // namespace vimble
