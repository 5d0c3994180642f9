// The coin shop: a header with the coin gauge and a close button over a grid of coin packs that
// scrolls by dragging with a fling.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/motion/Motion.hpp"
#include "shell/GameElement.hpp"

namespace vimble {

class BTN_iap_price;

class POPUP_iap : public GameElement {
public:
    static constexpr const char* kInstanceName = "POPUP_IAP";
    explicit POPUP_iap(GameRoot& root);

    std::int32_t kill_it = 0;
    Element* draggerY_2 = nullptr;
    std::int32_t offset_start = 0;
    std::int32_t offset_drag2X1 = 0;
    std::int32_t starting_y = 0;
    std::int32_t goUporDownTest_2X1 = 0;
    std::int32_t RecEventstageX_1 = 0;

    void UPDATE_COIN_AMOUNT();
    // Closes at once: no exit animation.
    void kill() override;
    void layout() override;
    bool isPopup() const override { return true; }
    const char* cancelButton() const override { return "Btn_collection_Close"; }

    // The grid's scale: DEVICE_RATIO rounded up to hundredths.
    static double gridScale(double deviceRatio);
    // Whether the press in progress has moved far enough to be a scroll rather than a tap.
    bool pressScrolled() const { return pressScrolled_; }
    void onPriceReleased(BTN_iap_price& button);

protected:
    void onFirstShown() override;

private:
    void buildGrid();
    void layOutGrid();
    void startDrag();
    void drag();
    void endDrag();

    double pressY_ = 0;
    bool pressScrolled_ = false;
    TweenHandle fling_;
};

class BTN_iap_price : public GameElement {
public:
    static std::string instanceName(int index) { return "btn_iap_price" + std::to_string(index); }
    BTN_iap_price(GameRoot& root, POPUP_iap& shop);

    std::string Price;
    std::int32_t Index = 0;
    std::string ID_IAP;

protected:
    void onFirstShown() override;

private:
    POPUP_iap& shop_;
};

}  // namespace vimble
