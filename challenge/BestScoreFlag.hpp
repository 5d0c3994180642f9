// The best-score pennant of the main menu.
#pragma once

#include "shell/GameElement.hpp"

namespace vimble {

class BLOCK_best_score : public GameElement {
public:
    explicit BLOCK_best_score(GAME_root& root) : GameElement(root, "BLOCK_best_score") {}

    void kill() override;

protected:
    void onFirstShown() override;
};

}  // namespace vimble
