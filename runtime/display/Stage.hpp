// The stage: the top of the display tree, its size, the pointer, and the bookkeeping of element lives.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/display/Element.hpp"
#include "runtime/display/StageFrame.hpp"

namespace vimble {

class TextEngine;

class Stage : public Element {
public:
    Stage(int width, int height);
    ~Stage() override;

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    // Changes the size and raises Resize on the stage's listeners; the stage fills the screen.
    void resize(int width, int height);
    // Shows the stage on a screen of that size: a screen wider than the design frame's shape makes
    // the stage its centred column (StageFrame::fit). Raises Resize as resize() does.
    void fitToScreen(int screenWidth, int screenHeight);
    // The screen the stage is shown on and its place there.
    const StageFrame& screen() const { return screen_; }

    // What the sides of a framed screen show: the game's own art, which the backend dims. Not part
    // of the display tree: it takes no input and runs no listener.
    void setSideArt(std::unique_ptr<Element> art);
    const Element* sideArt() const { return sideArt_.get(); }
    // Changes with every setSideArt, so a backend knows when to draw the sides again.
    std::uint64_t sideArtVersion() const { return sideArtVersion_; }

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
    void setSize(int width, int height);
    std::vector<ElementRef> firstShown_;
    std::vector<std::unique_ptr<Element>> graveyard_;
    int width_;
    int height_;
    StageFrame screen_;
    std::unique_ptr<Element> sideArt_;
    std::uint64_t sideArtVersion_ = 0;
    Point pointer_;
    bool redrawRequested_ = false;
    TextEngine* textEngine_ = nullptr;
};

}  // namespace vimble
