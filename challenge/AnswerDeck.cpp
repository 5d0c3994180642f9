// The answer deck and its small boxes, laid in the tray's slots in the order entered.
#include "challenge/AnswerDeck.hpp"

#include "challenge/Challenge.hpp"
#include "challenge/WoodBoxes.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {
constexpr int kSlots = 4;
// The small boxes sit a little below the slot markers, on the tray's floor.
constexpr double kBoxDrop = 7;
}  // namespace

BLOCK_deck::BLOCK_deck(GameRoot& root) : GameElement(root, "BLOCK_deck") {
    // A hidden box in each slot, painted ahead: a box entered takes its pictures instead of
    // drawing them in the middle of the swipe.
    auto ahead = std::make_unique<Element>();
    ahead->name = "deck_boxes_ahead";
    ahead->visible = false;
    ahead->paintAhead = true;
    for (int j = 0; j < kSlots; ++j) {
        auto box = std::make_unique<CLASS_mini_woodbox_deck>(root_);
        box->x = part(slotName(j)).x;
        box->y = slotY();
        ahead->addChild(std::move(box));
    }
    addChild(std::move(ahead));
}

std::string BLOCK_deck::slotName(int slot) {
    return "THUMB_" + std::to_string(slot);
}

double BLOCK_deck::slotY() {
    return part(slotName(0)).y + kBoxDrop;
}

void BLOCK_deck::layout() {
    scaleX = scaleY = root_.DEVICE_RATIO;
    x = (root_.stageRef().stageWidth() - width()) / 2;
    y = root_.shell().zoneY(Shell::Zone::Deck);
}

void BLOCK_deck::CREATE_SPRITE_WOOD_BOX() {
    const auto& entry = root_.challenge().GLB_ARRAY_SLOT_VALUE_DECK;
    REMOVER_ALL_WOOD_BOXES();
    for (size_t j = 0; j < entry.size() && j < kSlots; ++j) {
        auto box = std::make_unique<CLASS_mini_woodbox_deck>(root_);
        box->name = CLASS_mini_woodbox_deck::instanceName(static_cast<int>(j));
        box->x = part(slotName(static_cast<int>(j))).x;
        box->y = slotY();
        box->Value_num = entry[j];
        addChild(std::move(box));
    }
}

void BLOCK_deck::REMOVER_ALL_WOOD_BOXES() {
    for (int k = 0; k < kSlots; ++k)
        if (Element* box = getChildByName(CLASS_mini_woodbox_deck::instanceName(k))) removeChild(*box);
}

void BLOCK_deck::kill() {
    REMOVER_ALL_WOOD_BOXES();
    removeallchild();
}

void Challenge::CONSTRUCT_BLOCK_DECK() {
    constructNamed<BLOCK_deck>(WhenPresent::Nothing);
}

}  // namespace vimble
