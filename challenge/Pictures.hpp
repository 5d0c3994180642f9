// The pictures of the challenge screen without logic of their own: the plank wall, the blackboard and
// its shadow, the felt table under the cross, and the shadow under each big box.
#pragma once

#include <string>

#include "shell/GameElement.hpp"

namespace vimble {

class Bg_BOARD_n_DECK_style_1 : public GameElement {
public:
    static constexpr const char* kInstanceName = "BG_BOARD_n_DECK";
    explicit Bg_BOARD_n_DECK_style_1(GameRoot& root) : GameElement(root, "Bg_BOARD_n_DECK_style_1") {}
    void layout() override;
};

class SPRITE_BOARD_style_v1 : public GameElement {
public:
    static constexpr const char* kInstanceName = "BLACK_BOARD";
    explicit SPRITE_BOARD_style_v1(GameRoot& root)
        : GameElement(root, "SPRITE_BOARD_style_v1", Layer::Board) {}
    void layout() override;
    bool anchorsOthers() const override { return true; }
};

// Its origin is the middle of the board's lower edge.
class SHADOW_black_board : public GameElement {
public:
    static constexpr const char* kInstanceName = "SHADOW_BLACKBOARD";
    explicit SHADOW_black_board(GameRoot& root)
        : GameElement(root, "SHADOW_black_board", Layer::BoardShadow) {}
    void layout() override;
};

class SPRITE_vimble_table_style_1 : public GameElement {
public:
    static constexpr const char* kInstanceName = "SPRITE_VIMBLE_TABLE";
    explicit SPRITE_vimble_table_style_1(GameRoot& root) : GameElement(root, "SPRITE_vimble_table_style_1") {}
    void layout() override;
};

// Lies under box `index`, tilted with it.
class SHADOW_big_woodbox : public GameElement {
public:
    static std::string instanceName(int index) { return "SHADOW_BIG_WOODBOX" + std::to_string(index); }
    SHADOW_big_woodbox(GameRoot& root, int index);
    void layout() override;

private:
    int index_;
};

}  // namespace vimble
