// Stage size, deferred set-ups and the sweep of detached elements.
#include "runtime/display/Stage.hpp"

namespace vimble {

Stage::Stage(int width, int height)
    : width_(width), height_(height), screen_(StageFrame::whole(width, height)) {
    name = "stage";
    className = "Stage";
}

Stage::~Stage() {
    // Children first: their destructors may still look at the stage's queues.
    removeChildren();
    graveyard_.clear();
}

void Stage::resize(int width, int height) {
    screen_ = StageFrame::whole(width, height);
    setSize(width, height);
}

void Stage::fitToScreen(int screenWidth, int screenHeight) {
    screen_ = StageFrame::fit(screenWidth, screenHeight);
    setSize(screen_.stageWidth(), screen_.stageHeight());
}

void Stage::setSideArt(std::unique_ptr<Element> art) {
    sideArt_ = std::move(art);
    ++sideArtVersion_;
}

void Stage::setSize(int width, int height) {
    width_ = width;
    height_ = height;
    Event e;
    e.type = EventType::Resize;
    e.target = e.currentTarget = this;
    dispatchEvent(e);
}

int Stage::runFirstShown() {
    int ran = 0;
    // Set-ups may show further elements; those join the end of the queue and run in this pass.
    for (size_t i = 0; i < firstShown_.size(); ++i) {
        ElementRef r = firstShown_[i];
        if (Element* e = r.get()) {
            e->onFirstShown();
            ++ran;
        }
    }
    firstShown_.clear();
    return ran;
}

void Stage::sweep() {
    graveyard_.clear();
}

}  // namespace vimble
