// The wooden boxes: the big boxes of the cross, which start a swipe, and the small boxes of the answer deck.
#pragma once

#include <string>

#include "shell/GameElement.hpp"

namespace vimble {

class CLASS_big_woodbox_table : public GameElement {
public:
    static std::string instanceName(int index) { return "THUMB_woodbox_big_" + std::to_string(index); }
    // Box 0 is the top of the cross, then right, bottom and left.
    CLASS_big_woodbox_table(GameRoot& root, int index);

    // The value the box shows and enters.
    std::string Value_num;

    void mousedown();
    void mouseup();
    // The swipe this box started ends without its release being judged.
    void forgetRelease();
    void layout() override;
    bool anchorsOthers() const override { return true; }

protected:
    void onFirstShown() override;

private:
    int index_;
};

class CLASS_mini_woodbox_deck : public GameElement {
public:
    static std::string instanceName(int slot) { return "WOOD_BOX_DECK_" + std::to_string(slot); }
    explicit CLASS_mini_woodbox_deck(GameRoot& root);

    std::string Value_num;

protected:
    void onFirstShown() override;
};

}  // namespace vimble
