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
    // Where its circle and star start (the circle at its resting size), and its copy's.
    static void placeCircleAndStar(Element& circle, Element& star, double ratio, const Stage& stage);

protected:
    void onFirstShown() override;

private:
    void placeParts();
};

// The lost star's circle and star as the burst's first frame shows them, never shown themselves:
// painted ahead while a question is posed, so the burst takes their pictures. Its set-up plays
// nothing.
class LostStarAhead : public GameElement {
public:
    explicit LostStarAhead(GameRoot& root);
    // The circle near twice its size (the burst pops in from any scale near it) and the star risen,
    // where it is drawn as it comes to rest.
    void layout() override;
};

}  // namespace vimble
