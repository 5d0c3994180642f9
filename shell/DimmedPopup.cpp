// The backdrop, the panel and the two exits shared by the dimmed popups.
#include "shell/DimmedPopup.hpp"

#include "shell/GameRoot.hpp"

namespace vimble {

namespace {
constexpr Ms kBackdropFade{190};
constexpr Ms kExit{200};
constexpr double kBackdropAlpha = 0.6;
}  // namespace

DimmedPopup::DimmedPopup(GameRoot& root, const std::string& artClass, Layer layer)
    : GameElement(root, artClass, layer) {
    backdrop().alpha = kBackdropAlpha;
}

void DimmedPopup::layout() {
    const double ratio = root_.DEVICE_RATIO;
    const double W = root_.stageRef().stageWidth(), H = root_.stageRef().stageHeight();
    scaleX = scaleY = ratio;
    x = W / 2;
    y = H / 2;
    coverStage(backdrop());
    box().x = 0;
}

double DimmedPopup::stageTop() const {
    return -root_.stageRef().stageHeight() / 2.0 / root_.DEVICE_RATIO;
}

void DimmedPopup::onClick(const std::string& buttonPath, std::function<void()> handler) {
    part(buttonPath)
        .addEventListener(EventType::Click, className + "." + buttonPath,
                          [handler = std::move(handler)](Event&) { handler(); });
}

void DimmedPopup::fadeBackdropOut() {
    beginExit();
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
    root_.motion().to(box(), kExit, {{Prop::Y, stageTop() - box().height()}},
                      {.ease = Ease::QuartOut, .onComplete = [this] { removeallchild(); }});
}

}  // namespace vimble
