// The stage: the top of the display tree, its size, the pointer, and the bookkeeping of element lives.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "runtime/display/Element.hpp"

namespace vimble {

class TextEngine;

class Stage : public Element {
public:
    Stage(int width, int height);
    ~Stage() override;

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    // Changes the size and raises Resize on the stage's listeners.
    void resize(int width, int height);

    // Where the pointer was last seen, in stage pixels.
    Point pointer() const { return pointer_; }
    void setPointer(Point p) { pointer_ = p; }

    // Asks the backend to draw now instead of at the next frame.
    void invalidate() { redrawRequested_ = true; }
    bool takeRedrawRequest() { return std::exchange(redrawRequested_, false); }

    // Text measurement and layout, supplied by the renderer.
    void setTextEngine(TextEngine* engine) { textEngine_ = engine; }
    TextEngine* textEngine() const { return textEngine_; }

    // Runs the pending "when first shown" set-ups, including those they cause. Returns how many ran.
    int runFirstShown();
    // Destroys the elements detached since the last sweep. Only call it between handlers.
    void sweep();
    bool hasPendingWork() const { return !firstShown_.empty() || !graveyard_.empty(); }

private:
    friend class Element;
    std::vector<ElementRef> firstShown_;
    std::vector<std::unique_ptr<Element>> graveyard_;
    int width_;
    int height_;
    Point pointer_;
    bool redrawRequested_ = false;
    TextEngine* textEngine_ = nullptr;
};

}  // namespace vimble
