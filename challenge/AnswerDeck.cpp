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

BLOCK_deck::BLOCK_deck(GameRoot& root) : GameElement(root, "BLOCK_deck") {}

void BLOCK_deck::layout() {
    scaleX = scaleY = root_.DEVICE_RATIO;
    x = (root_.stageRef().stageWidth() - width()) / 2;
    y = root_.shell().zoneY(Shell::Zone::Deck);
}

void BLOCK_deck::CREATE_SPRITE_WOOD_BOX() {
    const auto& entry = root_.challenge().GLB_ARRAY_SLOT_VALUE_DECK;
    REMOVER_ALL_WOOD_BOXES();
    const double slotY = part("THUMB_0").y + kBoxDrop;
    for (size_t j = 0; j < entry.size() && j < kSlots; ++j) {
        auto box = std::make_unique<CLASS_mini_woodbox_deck>(root_);
        box->name = CLASS_mini_woodbox_deck::instanceName(static_cast<int>(j));
        box->x = part("THUMB_" + std::to_string(j)).x;
        box->y = slotY;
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
