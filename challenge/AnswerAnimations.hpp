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
    void removeallchild() override;
    // Where the parts of a burst (this one's, or its copy's) start, the circle at its resting size.
    static void placeParts(Element& burst, double ratio, const Stage& stage);

protected:
    void onFirstShown() override;
};

// The lost star's burst as its first frame shows it, never shown itself: painted ahead while a
// question is posed, so the burst takes its pictures. Its set-up plays nothing.
class LostStarAhead : public GameElement {
public:
    explicit LostStarAhead(GameRoot& root) : GameElement(root, "BAD_ANSWER_big_anim") {}
    // The circle at twice its size (the burst pops in from any scale near it), the star risen and
    // the bands at the edges: each is drawn where it comes to rest.
    void layout() override;
};

}  // namespace vimble
