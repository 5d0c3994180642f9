// The base of the popups with a dimmed backdrop over the whole stage and a panel, UI_box.
#pragma once

#include <functional>
#include <string>

#include "shell/GameElement.hpp"

namespace vimble {

// The popup stands at the middle of the stage, scaled by DEVICE_RATIO, so its panel rests at (0, 0)
// and its animations run in design units: a resize in the middle of one changes nothing of its course.
class DimmedPopup : public GameElement {
public:
    // Backdrop stretched over the stage at alpha 0.6, so every press meant for what lies beneath
    // lands on it; the panel at rest in the middle.
    void layout() override;
    bool isPopup() const override { return true; }

protected:
    DimmedPopup(GameRoot& root, const std::string& artClass, Layer layer = Layer::None);

    Element& backdrop() { return part("bg_black_transparent"); }
    Element& box() { return part("UI_box"); }
    // The stage's top and bottom edges in the popup's own units.
    double stageTop() const;
    double stageBottom() const { return -stageTop(); }

    // A click on a part of the panel runs the handler.
    void onClick(const std::string& buttonPath, std::function<void()> handler);

    // The two exits: the backdrop fades out while the panel shrinks and fades, or slides up off
    // the stage; then removeallchild.
    void shrinkAway();
    void slideAwayUp();

private:
    void fadeBackdropOut();
};

}  // namespace vimble
