// The answer bursts play over the table for 1.2 s; they take no presses, so the next swipe can start at once.
#include "challenge/AnswerAnimations.hpp"

#include "challenge/Challenge.hpp"
#include "presentation/Presentation.hpp"
#include "runtime/motion/Motion.hpp"
#include "shell/ComingScreen.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {

constexpr Ms kLifeBeforeExit{1000};
constexpr const char* kLostStarArt = "BAD_ANSWER_big_anim";  // the copy's name, after its art
constexpr const char* kComingLostStar = "COMING_LOST_STAR";
// The copy's circle, a fifth smaller than the burst pops in at: its first frames are that picture
// stretched a little, as any picture growing or shrinking is, and it holds a third less memory
// (2.9 MB at full HD) beside the pictures the pool keeps.
constexpr double kLostStarCircleAhead = 1.6;

// Where the badge or star rises to, above the circle at its resting size.
double risenY(const Element& circle) {
    return circle.y - 0.75 * circle.height();
}

// The badge or star rises above the circle while it fades.
void riseAndFade(Motion& motion, Element& badge, const Element& circle) {
    motion.to(badge, Ms{800}, {{Prop::Y, risenY(circle)}}, {.ease = Ease::QuartOut});
    motion.to(badge, Ms{1500}, {{Prop::Alpha, 0}}, {.ease = Ease::QuartOut});
}

// Both bursts leave alike: the circle shrinks and fades, then everything goes.
void shrinkOut(GameElement& burst, Motion& motion, Element& circle) {
    motion.to(circle, Ms{200}, {{Prop::Scale, 0.3}, {Prop::Alpha, 0}},
              {.ease = Ease::QuartOut, .onComplete = [&burst] { burst.removeallchild(); }});
}

void centreOnStage(Element& e, double ratio, const Stage& stage) {
    e.scaleX = e.scaleY = ratio;
    e.x = stage.stageWidth() / 2.0;
    e.y = stage.stageHeight() / 2.0;
}

}  // namespace

GOOD_ANSWER_big_anim::GOOD_ANSWER_big_anim(GameRoot& root) : GameElement(root, "GOOD_ANSWER_big_anim") {
    mouseEnabled = mouseChildren = false;
}

void GOOD_ANSWER_big_anim::onFirstShown() {
    Motion& motion = root_.motion();
    const double ratio = root_.DEVICE_RATIO;
    root_.presentation().PlaySoundFX_GOOD_ANSWER();
    Element& circle = part("Circle_anim");
    Element& score = part("SCORE");
    centreOnStage(circle, ratio, root_.stageRef());
    centreOnStage(score, ratio, root_.stageRef());
    riseAndFade(motion, score, circle);
    circle.scaleX = circle.scaleY = 0;
    motion.to(circle, Ms{500}, {{Prop::Scale, ratio}}, {.ease = Ease::QuartOut});
    motion.delayedCall(
        kLifeBeforeExit, "GOOD_ANSWER_big_anim.kill", [this] { kill(); }, this);
}

void GOOD_ANSWER_big_anim::kill() {
    shrinkOut(*this, root_.motion(), part("Circle_anim"));
}

BAD_ANSWER_big_anim::BAD_ANSWER_big_anim(GameRoot& root) : GameElement(root, "BAD_ANSWER_big_anim") {
    mouseEnabled = mouseChildren = false;
}

void BAD_ANSWER_big_anim::placeCircleAndStar(Element& circle, Element& star, double ratio,
                                             const Stage& stage) {
    centreOnStage(circle, ratio, stage);
    star.scaleX = star.scaleY = ratio;
    star.x = stage.stageWidth() / 2.0;
    star.y = circle.y - circle.height() / 2;
}

void BAD_ANSWER_big_anim::placeParts() {
    const double ratio = root_.DEVICE_RATIO;
    const double W = root_.stageRef().stageWidth(), H = root_.stageRef().stageHeight();
    placeCircleAndStar(part("Circle_anim"), part("STAR"), ratio, root_.stageRef());
    Element& left = part("RED_GRADIENT_LEFT");
    Element& right = part("RED_GRADIENT_RIGHT");
    // The right band is the left one mirrored; each starts half out of the screen at its edge.
    right.scaleX = -ratio, right.scaleY = ratio;
    right.setHeight(H);
    right.y = 0;
    right.x = W + right.width() / 2;
    left.scaleX = left.scaleY = ratio;
    left.setHeight(H);
    left.y = 0;
    left.x = -left.width() / 2;
}

void BAD_ANSWER_big_anim::onFirstShown() {
    Motion& motion = root_.motion();
    const double ratio = root_.DEVICE_RATIO;
    const double W = root_.stageRef().stageWidth();
    root_.presentation().PlaySoundFX_LOOSE_STAR();
    placeParts();
    Element& circle = part("Circle_anim");
    Element& left = part("RED_GRADIENT_LEFT");
    Element& right = part("RED_GRADIENT_RIGHT");

    riseAndFade(motion, part("STAR"), circle);
    const double leftOut = left.x, rightOut = right.x;
    motion.to(left, Ms{400}, {{Prop::X, 0}}, {.ease = Ease::QuartOut});
    motion.to(right, Ms{400}, {{Prop::X, W}},
              {.ease = Ease::QuartOut, .onComplete = [this, leftOut, rightOut] {
                   part("Circle_anim").visible = false;
                   root_.motion().to(part("RED_GRADIENT_LEFT"), Ms{300}, {{Prop::X, leftOut}},
                                     {.ease = Ease::QuartIn});
                   root_.motion().to(part("RED_GRADIENT_RIGHT"), Ms{300}, {{Prop::X, rightOut}},
                                     {.ease = Ease::QuartIn});
               }});
    circle.scaleX = circle.scaleY = 2 * ratio;
    motion.to(circle, Ms{400}, {{Prop::Scale, ratio}}, {.ease = Ease::QuartOut});
    motion.delayedCall(
        kLifeBeforeExit, "BAD_ANSWER_big_anim.kill", [this] { kill(); }, this);
}

void BAD_ANSWER_big_anim::kill() {
    shrinkOut(*this, root_.motion(), part("Circle_anim"));
}

void BAD_ANSWER_big_anim::removeallchild() {
    // The next star lost finds its pictures painted: the copy built now takes these as they go.
    if (root_.challenge().challengeInPlay()) root_.challenge().prepareLostStar();
    GameElement::removeallchild();
}

void Challenge::CONSTRUCT_GOOD_ANSWER_ANIM() {
    constructNamed<GOOD_ANSWER_big_anim>(WhenPresent::Nothing);
}

void Challenge::CONSTRUCT_BAD_ANSWER_ANIM() {
    // The copy goes in the step the burst is built, which takes its pictures over.
    dropPreparedLostStar();
    constructNamed<BAD_ANSWER_big_anim>(WhenPresent::Nothing);
}

LostStarAhead::LostStarAhead(GameRoot& root) : GameElement(root, "BAD_ANSWER_big_anim") {
    // The red bands are two plain gradients, quick to draw as the burst shows: kept, they would take
    // 3.4 MB at full HD from the pictures the pool keeps for the good answer's burst.
    removeChild(part("RED_GRADIENT_LEFT"));
    removeChild(part("RED_GRADIENT_RIGHT"));
}

void LostStarAhead::layout() {
    const double ratio = root_.DEVICE_RATIO;
    Element& circle = part("Circle_anim");
    Element& star = part("STAR");
    BAD_ANSWER_big_anim::placeCircleAndStar(circle, star, ratio, root_.stageRef());
    star.y = risenY(circle);
    circle.scaleX = circle.scaleY = kLostStarCircleAhead * ratio;
}

void Challenge::prepareLostStar() {
    ComingScreen& coming = shell().comingScreen(kComingLostStar);
    if (coming.numChildren() == 0) coming.add<LostStarAhead>(kLostStarArt, *this);
}

void Challenge::dropPreparedLostStar() {
    shell().dropComingScreen(kComingLostStar);
}

}  // namespace vimble
