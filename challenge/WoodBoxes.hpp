// The wooden boxes: the big boxes of the cross, which start a swipe, and the small boxes of the answer deck.
#pragma once

#include <string>

#include "shell/GameElement.hpp"

namespace vimble {

class CLASS_big_woodbox_table : public GameElement {
public:
    explicit CLASS_big_woodbox_table(GAME_root& root);

    // The value the box shows and enters.
    std::string Value_num;

    void mousedown();
    void mouseup();

protected:
    void onFirstShown() override;
};

class CLASS_mini_woodbox_deck : public GameElement {
public:
    explicit CLASS_mini_woodbox_deck(GAME_root& root);

    std::string Value_num;

protected:
    void onFirstShown() override;
};

}  // namespace vimble
