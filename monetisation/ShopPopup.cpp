// The shop: its header, the grid of coin packs built from the catalogue, the drag with its fling,
// and the price buttons that start a payment.
#include "monetisation/ShopPopup.hpp"

#include <cmath>

#include "data/Data.hpp"
#include "monetisation/Monetisation.hpp"
#include "monetisation/PurchaseConfirmation.hpp"
#include "presentation/Presentation.hpp"
#include "runtime/art/ArtLibrary.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/display/TextField.hpp"
#include "shell/ComingScreen.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {

constexpr const char* kComingShop = "COMING_SHOP";
constexpr const char* kPrepareShopCall = "prepareShop";
constexpr Ms kShopCopyDelay{1000};
constexpr int kColumns = 3;
constexpr int kCells = 6;  // two rows of three: the seventh record never gets a cell
constexpr double kThrow = 30;
constexpr Ms kFling{1000};
constexpr Ms kBounce{200};

std::string cellName(const char* prefix, int i) {
    return prefix + std::to_string(i);
}

}  // namespace

POPUP_iap::POPUP_iap(GameRoot& root) : GameElement(root, "POPUP_iap", Layer::Shop) {}

double POPUP_iap::gridScale(double deviceRatio) {
    // The smallest multiple of 0.01 not below the ratio; the small bias keeps 0.5 at 0.5.
    return std::ceil(deviceRatio * 100 - 1e-9) / 100;
}

void POPUP_iap::onFirstShown() {
    kill_it = 0;
    part("Btn_collection_Close").addEventListener(EventType::Click, "kill", [this](Event&) { kill(); });

    auto container = std::make_unique<Element>();
    container->name = "draggerY_2";
    draggerY_2 = &addChild(std::move(container));
    for (const char* front : {"header_shop_iap", "HC_GAUGE", "Btn_collection_Close"})
        bringToFront(part(front));
    addEventListener(EventType::Press, "startDrag", [this](Event&) { startDrag(); });

    if (!root_.monetisation().GLB_Array_IAP_data.empty()) buildGrid();
    if (Element* loading = getChildByName("icon_rotate_loading_shop")) removeChild(*loading);
    layout();
    UPDATE_COIN_AMOUNT();
}

void POPUP_iap::layout() {
    const double ratio = root_.DEVICE_RATIO;
    const double W = root_.stageRef().stageWidth();
    coverStage(part("bg_black_transparent"));

    Element& header = part("header_shop_iap");
    header.scaleX = header.scaleY = ratio;
    header.setWidth(W);
    if (root_.PHONE_NEXTGEN) header.setHeight(header.height() + 100);
    header.x = header.y = 0;

    Element& close = part("Btn_collection_Close");
    close.scaleX = close.scaleY = ratio;
    close.x = W - close.width();
    close.y = header.height() / 2;
    Element& gauge = part("HC_GAUGE");
    gauge.scaleX = gauge.scaleY = ratio;
    gauge.x = 0;
    gauge.y = header.height() / 2;
    if (draggerY_2) layOutGrid();
}

void POPUP_iap::buildGrid() {
    const ArtLibrary& art = root_.runtime().art();
    auto add = [&](const std::string& artClass, const std::string& instance) -> Element& {
        auto e = art.build(artClass);
        e->name = instance;
        return draggerY_2->addChild(std::move(e));
    };
    Element& ribbon = add("Banderol_titles_iap", "BANDEROL_title1");
    if (auto* title = dynamic_cast<TextField*>(ribbon.findByPath("title_txt"))) title->setText("Coins");
    const nlohmann::json& catalogue = root_.monetisation().GLB_Array_IAP_data;
    for (int i = 0; i < kCells && static_cast<size_t>(i) < catalogue.size(); ++i) {
        if (kill_it != 0) return;
        const nlohmann::json& record = catalogue[static_cast<size_t>(i)];
        add("CELL_tumb_iap", cellName("Cell_tumb_iap", i));
        Element& background = add("CELL_iap_bg_content", cellName("cell_iap_bg_content", i));
        if (auto* title = dynamic_cast<TextField*>(background.findByPath("title_txt")))
            title->setText(record.value("_Title_item", ""));
        // A picture the art does not have leaves its cell without one.
        const std::string linkage = record.value("_Linkage", "");
        if (art.has(linkage)) add(linkage, cellName("Sprite_item", i)).mouseEnabled = false;
        if (record.value("_The_type", "") != "HC") continue;
        auto button = std::make_unique<BTN_iap_price>(root_, *this);
        button->name = BTN_iap_price::instanceName(i);
        button->Price = record.value("_Price", "buy");
        button->Index = i;
        button->ID_IAP = record.value("_ID_icon", "");
        draggerY_2->addChild(std::move(button));
    }
}

void POPUP_iap::layOutGrid() {
    const double R = gridScale(root_.DEVICE_RATIO);
    const double W = root_.stageRef().stageWidth();
    offset_start = toInteger(200 * R) + (root_.PHONE_NEXTGEN ? 100 : 0);
    Element* ribbon = draggerY_2->getChildByName("BANDEROL_title1");
    if (!ribbon) return;
    ribbon->scaleX = ribbon->scaleY = R;
    ribbon->x = W / 2;
    ribbon->y = offset_start;
    const std::int32_t firstRowTop = toInteger(offset_start + ribbon->height() / 2 + toInteger(20 * R));
    for (int i = 0; i < kCells; ++i) {
        Element* slot = draggerY_2->getChildByName(cellName("Cell_tumb_iap", i));
        if (!slot) break;
        slot->scaleX = slot->scaleY = R;
        const double w = slot->width(), h = slot->height();
        const int row = i / kColumns, column = i % kColumns;
        slot->x = toInteger((W - (3 * w + 20)) / 2) + (w + 10) * column;
        slot->y = firstRowTop + (h + 10 * R) * row;
        if (Element* bg = draggerY_2->getChildByName(cellName("cell_iap_bg_content", i))) {
            bg->scaleX = bg->scaleY = R;
            bg->x = slot->x;
            bg->y = slot->y;
        }
        if (Element* picture = draggerY_2->getChildByName(cellName("Sprite_item", i))) {
            picture->scaleX = picture->scaleY = R;
            picture->x = slot->x + w / 2;
            picture->y = slot->y + h / 2;
        }
        if (Element* button = draggerY_2->getChildByName(BTN_iap_price::instanceName(i))) {
            // A press bounce under way ends here: it was aimed at the old layout's scale.
            root_.motion().cancelTweensOf(*button);
            button->scaleX = button->scaleY = R;
            button->x = slot->x + w / 2;
            button->y = slot->y + h - button->height() / 1.4;
        }
    }
}

void POPUP_iap::UPDATE_COIN_AMOUNT() {
    partAs<TextField>("HC_GAUGE/coin_amount_txt")
        .setText(Shell::Number_formatter(root_.data().GLB_HARD_CURRENCY, 0, 1));
}

void POPUP_iap::startDrag() {
    const double fingerY = root_.stageRef().pointer().y;
    offset_drag2X1 = toInteger(draggerY_2->y - fingerY);
    listenOnStage(EventType::Move, "drag", [this](Event&) { drag(); });
    listenOnStage(EventType::Release, "endDrag", [this](Event&) { endDrag(); });
    root_.motion().cancel(fling_);
    starting_y = toInteger(draggerY_2->y);
    // Each press measures from where it went down, and starts as a tap until it moves.
    RecEventstageX_1 = toInteger(fingerY);
    pressY_ = fingerY;
    pressScrolled_ = false;
}

void POPUP_iap::drag() {
    const double fingerY = root_.stageRef().pointer().y;
    goUporDownTest_2X1 = toInteger(fingerY) - RecEventstageX_1;
    RecEventstageX_1 = toInteger(fingerY);
    draggerY_2->y = fingerY + offset_drag2X1;
    if (std::abs(fingerY - pressY_) > 5 * root_.DEVICE_RATIO) pressScrolled_ = true;
}

void POPUP_iap::endDrag() {
    const double fingerY = root_.stageRef().pointer().y;
    const double H = root_.stageRef().stageHeight();
    double target = 0;
    if (draggerY_2->y < 0) {
        target = fingerY + offset_drag2X1 + kThrow * goUporDownTest_2X1;
        const double lowest = H - draggerY_2->height() - offset_start;
        if (target < lowest) target = lowest;
        if (target > 0) target = 0;
    }
    if (std::abs(draggerY_2->y - starting_y) > 50 * root_.DEVICE_RATIO)
        fling_ = root_.motion().to(*draggerY_2, kFling, {{Prop::Y, target}}, {.ease = Ease::QuartOut});
    stopListeningOnStage(EventType::Move, "drag");
    stopListeningOnStage(EventType::Release, "endDrag");
    goUporDownTest_2X1 = 0;
}

void POPUP_iap::onPriceReleased(BTN_iap_price& button) {
    button.scaleX = button.scaleY = 0.8;
    root_.motion().to(button, kBounce, {{Prop::Scale, gridScale(root_.DEVICE_RATIO)}},
                      {.ease = Ease::QuartOut});
    // A press that scrolled the grid is a drag, not a tap on the button it ended on.
    if (pressScrolled_ || kill_it != 0) return;
    // The desktop build has no store to pay in: say so rather than only bounce.
    if (root_.shell().isWin()) {
        root_.shell().Tracing_trigger("No purchases on this computer");
        return;
    }
    if (!root_.monetisation().GLB_IAP_AVAILABLE) return;
    root_.monetisation().IAP_SYSTEM_PURCHASE_SOMETHING(button.ID_IAP, true);
}

void POPUP_iap::kill() {
    kill_it = 1;
    root_.monetisation().dropPreparedPurchaseConfirmation();
    removeallchild();
    // The copy, built a second later, takes this one's pictures back from the pool for the next
    // opening; after a purchase, once its confirmation has gone.
    if (!root_.find<POPUP_purchased_iap>()) root_.shell().prepareComingScreens();
}

BTN_iap_price::BTN_iap_price(GameRoot& root, POPUP_iap& shop)
    : GameElement(root, "BTN_iap_price"), shop_(shop) {}

void BTN_iap_price::onFirstShown() {
    partAs<TextField>("price_txt")
        .setText(root_.monetisation().GLB_Currency_symbol.value_or(" ") + " " + Price);
    addEventListener(EventType::Release, "price", [this](Event&) { shop_.onPriceReleased(*this); });
}

void Monetisation::CONSTRUCT_POPUP_IAP() {
    presentation().PlaySoundFX_Click_standard();
    // The copy goes in the step the shop is built, which takes its pictures over. The challenge's
    // stays: flattened into one backdrop by then, it is cheaper kept than drawn again.
    dropPreparedShop();
    constructNamed<POPUP_iap>(WhenPresent::Reorder);
}

void Monetisation::prepareShop() {
    // A moment later, once the challenge's copy has been painted and flattened: the shop's pictures
    // never stand beside the challenge's wall and table before these are one backdrop.
    motion().cancelCalls(kPrepareShopCall);
    motion().delayedCall(kShopCopyDelay, kPrepareShopCall, [this] {
        ComingScreen& coming = shell().comingScreen(kComingShop);
        if (coming.numChildren() == 0) coming.add<POPUP_iap>(POPUP_iap::kInstanceName, *this);
    });
}

void Monetisation::dropPreparedShop() {
    motion().cancelCalls(kPrepareShopCall);
    shell().dropComingScreen(kComingShop);
}

void Monetisation::KILL_POPUP_IAP() {
    if (auto* shop = find<POPUP_iap>()) shop->kill();
}

}  // namespace vimble
