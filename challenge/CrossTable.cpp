// The cross table: the felt under the boxes, and the four tilted boxes with their shadows, replaced per
// question.
#include <optional>
#include <vector>

#include "challenge/Challenge.hpp"
#include "challenge/Pictures.hpp"
#include "challenge/WoodBoxes.hpp"
#include "shell/ComingScreen.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {
constexpr Ms kBoxesAfterLaunch{200};
constexpr int kBoxes = 4;
constexpr const char* kComingBoxes = "COMING_WOODBOXES";
}  // namespace

void Challenge::CONSTRUCT_SPRITE_ZONE_PLATE() {
    constructNamed<SPRITE_vimble_table_style_1>(WhenPresent::Reorder);
}

void Challenge::PROCESS_CONSTRUCT_WOOD_BOX_PLATE() {
    // A swipe still running on the old boxes ends here, unjudged: its pressed box goes, and the
    // new boxes must not be entered by a finger that pressed the old ones.
    if (stageRef().hasEventListener(EventType::EnterFrame, "HIT_TEST_VIMBLE_TABLE"))
        STOP_HITTEST_VIMBLETABLE_CHECKER();
    for (int n = 0; n < kBoxes; ++n) {
        if (auto* box = find<CLASS_big_woodbox_table>(n)) box->kill();
        if (auto* shadow = find<SHADOW_big_woodbox>(n)) removeChild(*shadow);
    }
    // From the next frame on, beside less than this one draws (the expression, the last burst).
    dropComingBoxes();
    stageRef().addEventListener(EventType::EnterFrame, kComingBoxes,
                                [this](Event&) { prepareComingBoxes(); });
    for (int n = 0; n < kBoxes; ++n)
        motion().delayedCall(kBoxesAfterLaunch, "CONSTRUCT_WOOD_BOX_PLATE",
                             [this, n] { CONSTRUCT_WOOD_BOX_PLATE(n); });
}

void Challenge::prepareComingBoxes() {
    // Each box is drawn at its own tilt, a fresh one every question, so the pictures of the last
    // boxes seldom fit the new ones: copies at the tilts the boxes will get are painted in the
    // 0.2 s before they are built, and the boxes take their pictures. Looked at again every frame:
    // a firefly cluster drawing from the random source first changes the tilts to come.
    const std::vector<double> tilts = lookAheadTilts();
    auto tiltOf = [this](int n) -> std::optional<double> {
        auto* coming = getChildByName(kComingBoxes);
        Element* box = coming ? coming->getChildByName(CLASS_big_woodbox_table::instanceName(n)) : nullptr;
        return box ? std::optional(box->rotation) : std::nullopt;
    };
    bool same = true;
    for (int n = 0; n < kBoxes; ++n) same = same && tiltOf(n) == tilts[static_cast<size_t>(n)];
    if (!same) {
        shell().dropComingScreen(kComingBoxes);
        ComingScreen& coming = shell().comingScreen(kComingBoxes);
        for (int n = 0; n < kBoxes; ++n) {
            coming.addChild(newTiltedBox(n, tilts[static_cast<size_t>(n)])).layout();
            coming.add<SHADOW_big_woodbox>(SHADOW_big_woodbox::instanceName(n), *this, n);
        }
    }
    // The lost star's circle too, the first time: painted after the boxes, before a finger comes.
    if (challengeInPlay()) prepareLostStar();
}

void Challenge::dropComingBoxes() {
    stageRef().removeEventListener(EventType::EnterFrame, kComingBoxes);
    shell().dropComingScreen(kComingBoxes);
}

std::vector<double> Challenge::lookAheadTilts() {
    // On the random source's state, put back after: the game's own draws stay as they were.
    const Random randomBefore = runtime().random();
    const std::int32_t signBefore = GLB_WOODBOX_ROTA_SIGN;
    std::vector<double> tilts;
    for (int n = 0; n < kBoxes; ++n) tilts.push_back(drawBoxTilt());
    runtime().random() = randomBefore;
    GLB_WOODBOX_ROTA_SIGN = signBefore;
    return tilts;
}

double Challenge::drawBoxTilt() {
    const double tilt = draw(3, 10) * GLB_WOODBOX_ROTA_SIGN;
    GLB_WOODBOX_ROTA_SIGN = -GLB_WOODBOX_ROTA_SIGN;
    return tilt;
}

std::unique_ptr<CLASS_big_woodbox_table> Challenge::newTiltedBox(std::int32_t index, double tilt) {
    // Tilted before it is placed: its place follows its tilted width.
    auto box = std::make_unique<CLASS_big_woodbox_table>(*this, index);
    box->name = CLASS_big_woodbox_table::instanceName(index);
    box->rotation = tilt;
    return box;
}

void Challenge::CONSTRUCT_WOOD_BOX_PLATE(std::int32_t index) {
    GLB_NEW_QUESTION_LAUNCHED = false;
    // In the same step as the boxes, which take the copies' pictures over.
    dropComingBoxes();
    auto box = newTiltedBox(index, drawBoxTilt());
    if (index >= 0 && static_cast<size_t>(index) < GLB_ARRAY_SUFFLED_ANSWER.size())
        box->Value_num = GLB_ARRAY_SUFFLED_ANSWER[static_cast<size_t>(index)];
    // Behind any popup that is up or coming up: a question on its way when the last star went must
    // not put its boxes over the popup.
    Element& placed = addBehindPopups(std::move(box));

    auto shadow = std::make_unique<SHADOW_big_woodbox>(*this, index);
    shadow->name = SHADOW_big_woodbox::instanceName(index);
    // Under its box.
    addChildAt(std::move(shadow), static_cast<size_t>(getChildIndex(placed)));
    layOutOne(*getChildByName(SHADOW_big_woodbox::instanceName(index)));
}

}  // namespace vimble
