// The backdrop, the panel and the two exits shared by the challenge popups.
#include "challenge/DimmedPopup.hpp"

#include "shell/GAME_root.hpp"

namespace vimble {

namespace {
constexpr Ms kBackdropFade{190};
constexpr Ms kExit{200};
constexpr double kBackdropAlpha = 0.6;
}  // namespace

DimmedPopup::DimmedPopup(GAME_root& root, const std::string& artClass) : GameElement(root, artClass) {}

void DimmedPopup::layBackdropAndBox() {
    Element& dim = backdrop();
    dim.x = 0;
    dim.y = 0;
    dim.setWidth(root_.stageRef().stageWidth());
    dim.setHeight(root_.stageRef().stageHeight());
    dim.alpha = kBackdropAlpha;

    Element& panel = box();
    panel.scaleX = panel.scaleY = root_.DEVICE_RATIO;
    panel.x = root_.stageRef().stageWidth() / 2.0;
}

void DimmedPopup::onClick(const std::string& buttonPath, std::function<void()> handler) {
    part(buttonPath)
        .addEventListener(EventType::Click, className + "." + buttonPath,
                          [handler = std::move(handler)](Event&) { handler(); });
}

void DimmedPopup::fadeBackdropOut() {
    // Leaving: a second tap on a button during the exit would run its handler again. The backdrop
    // still takes the presses meant for what lies under it until the popup is gone.
    box().mouseChildren = false;
    root_.motion().to(backdrop(), kBackdropFade, {{Prop::Alpha, 0}}, {.ease = Ease::QuartOut});
}

void DimmedPopup::shrinkAway() {
    fadeBackdropOut();
    // A slide-in still running or still waiting for its delay would otherwise outlive the exit.
    root_.motion().cancelTweensOf(box());
    root_.motion().to(box(), kExit, {{Prop::Scale, 0.3}, {Prop::Alpha, 0}},
                      {.ease = Ease::QuartOut, .onComplete = [this] { removeallchild(); }});
}

void DimmedPopup::slideAwayUp() {
    fadeBackdropOut();
    root_.motion().cancelTweensOf(box());
    root_.motion().to(box(), kExit, {{Prop::Y, -box().height()}},
                      {.ease = Ease::QuartOut, .onComplete = [this] { removeallchild(); }});
}

}  // namespace vimble
