// The best-score pennant of the main menu.
#pragma once

#include "shell/GameElement.hpp"

namespace vimble {

class BLOCK_best_score : public GameElement {
public:
    static constexpr const char* kInstanceName = "BLOCK_BEST_SCORE";
    explicit BLOCK_best_score(GameRoot& root) : GameElement(root, "BLOCK_best_score") {}

    void kill() override;
    // The pennant hangs from the top edge, 20 design pixels from the left.
    void layout() override;

protected:
    void onFirstShown() override;
};

}  // namespace vimble
