// The base of the challenge popups: a dimmed backdrop over the whole stage and a panel, UI_box.
#pragma once

#include <functional>
#include <string>

#include "shell/GameElement.hpp"

namespace vimble {

class DimmedPopup : public GameElement {
protected:
    DimmedPopup(GAME_root& root, const std::string& artClass);

    Element& backdrop() { return part("bg_black_transparent"); }
    Element& box() { return part("UI_box"); }

    // Backdrop stretched over the stage at alpha 0.6, so every press meant for what lies beneath
    // lands on it; the panel scaled by DEVICE_RATIO at the middle of the stage's width.
    void layBackdropAndBox();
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
