// The answer bursts: a green tick with its +15 for a good answer, a red cross and a cracked star for a loss.
#pragma once

#include "shell/GameElement.hpp"

namespace vimble {

// A burst plays out for 1.2 s where it started, like the fireflies: a resize does not move it.
class GOOD_ANSWER_big_anim : public GameElement {
public:
    static constexpr const char* kInstanceName = "GOOD_ANSWER_BIG_ANIM";
    explicit GOOD_ANSWER_big_anim(GameRoot& root);
    void kill() override;

protected:
    void onFirstShown() override;
};

class BAD_ANSWER_big_anim : public GameElement {
public:
    static constexpr const char* kInstanceName = "BAD_ANSWER_BIG_ANIM";
    explicit BAD_ANSWER_big_anim(GameRoot& root);
    void kill() override;

protected:
    void onFirstShown() override;
};

}  // namespace vimble
