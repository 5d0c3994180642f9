// Text field state; layout and drawing live in the renderer's text engine.
#include "runtime/display/TextField.hpp"

#include "runtime/display/Stage.hpp"

namespace vimble {

TextField::TextField() {
    className = "TextField";
}

void TextField::setText(std::string text) {
    if (!isHtml_ && text == text_) return;
    text_ = std::move(text);
    html_.clear();
    isHtml_ = false;
    ++version_;
}

void TextField::setHtmlText(std::string html) {
    if (isHtml_ && html == html_) return;
    html_ = std::move(html);
    text_.clear();
    isHtml_ = true;
    ++version_;
}

void TextField::setFormat(TextFormat f) {
    if (f == format_) return;
    format_ = std::move(f);
    ++version_;
}

void TextField::setBox(Rect b) {
    box_ = b;
    ++version_;
}

void TextField::setWordWrap(bool w) {
    wordWrap_ = w;
    ++version_;
}

std::string TextField::linkAtStagePoint(Point stagePoint) {
    Stage* s = stage();
    if (!s || !s->textEngine()) return {};
    return s->textEngine()->linkAt(*this, globalToLocal(stagePoint));
}

}  // namespace vimble
