// The answer bursts: a green tick with its +15 for a good answer, a red cross and a cracked star for a loss.
#pragma once

#include "shell/GameElement.hpp"

namespace vimble {

class GOOD_ANSWER_big_anim : public GameElement {
public:
    explicit GOOD_ANSWER_big_anim(GAME_root& root);
    void kill() override;

protected:
    void onFirstShown() override;
};

class BAD_ANSWER_big_anim : public GameElement {
public:
    explicit BAD_ANSWER_big_anim(GAME_root& root);
    void kill() override;

protected:
    void onFirstShown() override;
};

}  // namespace vimble
