// The shop, purchase, loading and connectivity art: the parts the game finds, the origins it places
// them by, and room for what it lays and writes into them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "backends/render/FontLibrary.hpp"
#include "backends/render/TextLayout.hpp"
#include "runtime/display/Stage.hpp"
#include "runtime/display/TextField.hpp"
#include "runtime/input/PointerInput.hpp"
#include "tests/art/ShippedArt.hpp"

namespace vimble {
namespace {

using testing_art::shipped;

constexpr const char* kPacks[] = {"SPRITE_coin_IAP1", "SPRITE_coin_IAP2", "SPRITE_coin_IAP3",
                                  "SPRITE_coin_IAP4", "SPRITE_coin_IAP5", "SPRITE_coin_IAP6"};

TEST(ShopAndNoticesArt, PopupsHaveThePartsTheGameFinds) {
    struct Case {
        const char* className;
        const char* part;
        const char* partClass;  // the class an editor-placed instance must be, or null
    };
    for (Case c :
         {Case{"POPUP_iap", "bg_black_transparent", nullptr}, Case{"POPUP_iap", "header_shop_iap", nullptr},
          Case{"POPUP_iap", "HC_GAUGE", "HC_IAP_gauge"}, Case{"POPUP_iap", "Btn_collection_Close", nullptr},
          Case{"POPUP_iap", "icon_rotate_loading_shop", "icon_rotate_loading"},
          Case{"POPUP_purchased_iap", "bg_black_transparent", nullptr},
          Case{"POPUP_purchased_iap", "UI_box/Btn_purchased_Close", nullptr},
          Case{"POPUP_circle_loader_screen", "bg_black_transparent", nullptr},
          Case{"POPUP_circle_loader_screen", "Circle_anim", "icon_rotate_loading"},
          Case{"popup_msg_IC_status", "bg_blackAlpha", nullptr},
          Case{"popup_msg_IC_status", "btn_ok_popupBasic", nullptr}}) {
        SCOPED_TRACE(std::string(c.className) + " " + c.part);
        auto e = shipped().build(c.className);
        Element& part = requirePart(*e, c.part);
        if (c.partClass) {
            EXPECT_EQ(part.className, c.partClass);
        }
    }
}

TEST(ShopAndNoticesArt, OriginsAreWhereTheGamePlacesThem) {
    enum class Anchor { Centre, TopLeft, LeftMiddle };
    struct Case {
        const char* className;
        const char* part;  // empty: the class itself
        Anchor anchor;
        double tolerance;
    };
    std::vector<Case> cases = {
        // Turned in place while it loads, so exactly centred.
        {"icon_rotate_loading", "", Anchor::Centre, 0.5},
        {"POPUP_circle_loader_screen", "msg_txt", Anchor::Centre, 1},
        {"Banderol_titles_iap", "", Anchor::Centre, 4},
        {"Icon_Noads_square", "", Anchor::Centre, 4},
        // Bounced about its origin; the drop shadow hangs below the face.
        {"BTN_iap_price", "", Anchor::Centre, 10},
        {"POPUP_purchased_iap", "UI_box", Anchor::Centre, 6},
        // Laid from the left edge of the screen or a slot, or flush with the right edge by its width.
        {"CELL_tumb_iap", "", Anchor::TopLeft, 0.01},
        {"popup_IC_notifier", "", Anchor::TopLeft, 0.01},
        {"popup_msg_IC_status", "", Anchor::TopLeft, 0.01},
        {"POPUP_iap", "header_shop_iap", Anchor::TopLeft, 0.01},
        {"HC_IAP_gauge", "", Anchor::LeftMiddle, 0.5},
        {"POPUP_iap", "Btn_collection_Close", Anchor::LeftMiddle, 0.5},
    };
    for (const char* pack : kPacks) cases.push_back({pack, "", Anchor::Centre, 4});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.part);
        auto e = shipped().build(c.className);
        Element& measured = *c.part ? requirePart(*e, c.part) : *e;
        const Rect b = measured.getBounds(nullptr);
        const double midX = b.x + b.width / 2, midY = b.y + b.height / 2;
        switch (c.anchor) {
            case Anchor::Centre:
                EXPECT_NEAR(midX, 0, c.tolerance);
                EXPECT_NEAR(midY, 0, c.tolerance);
                break;
            case Anchor::TopLeft:
                EXPECT_NEAR(b.x, 0, c.tolerance);
                EXPECT_NEAR(b.y, 0, c.tolerance);
                break;
            case Anchor::LeftMiddle:
                EXPECT_NEAR(b.x, 0, c.tolerance);
                EXPECT_NEAR(midY, 0, c.tolerance);
                break;
        }
    }
    // The header is stretched to the stage width by its measured width: nothing may stick out.
    auto shop = shipped().build("POPUP_iap");
    EXPECT_NEAR(requirePart(*shop, "header_shop_iap").getBounds(nullptr).width, 640, 0.01);
}

TEST(ShopAndNoticesArt, CellsFitThreeAcrossTheNarrowestPhoneAndKeepTheirContentApart) {
    // A 360 x 780 phone: the grid's scale is the ratio of a 16:9 stage of that width, rounded up.
    const double stageWidth = 360;
    const double gridScale = std::ceil(stageWidth * 1920 / 1080 / 1136 * 100) / 100;
    const Rect slot = shipped().build("CELL_tumb_iap")->getBounds(nullptr);
    EXPECT_LE(3 * slot.width * gridScale + 20, stageWidth - 8) << "three cells and their gaps, with a margin";

    // In the cell's units: the game puts the price button's origin at h - its height / 1.4 and the
    // picture's at the middle, below the amount written at the top.
    auto card = shipped().build("CELL_iap_bg_content");
    const Rect title = dynamic_cast<TextField&>(requirePart(*card, "title_txt")).box();
    const Rect button = shipped().build("BTN_iap_price")->getBounds(nullptr);
    const double buttonTop = slot.height - button.height / 1.4 + button.y;
    for (const char* pack : kPacks) {
        SCOPED_TRACE(pack);
        const Rect p = shipped().build(pack)->getBounds(nullptr);
        // A glint or a contact shadow may reach a little past.
        EXPECT_GE(slot.height / 2 + p.y, title.bottom() - 4);
        EXPECT_LE(slot.height / 2 + p.bottom(), buttonTop + 4);
        EXPECT_LE(p.width, slot.width - 24) << "wider than the card's board";
    }
}

// Texts the game writes into the art, with the room they need.
struct WrittenText {
    const char* className;
    const char* part;
    const char* text;
    bool html;
    size_t lines;
    double maxWidth;  // 0: the field's box
};

// The overlay's line is drawn at DEVICE_RATIO inside a circle drawn at twice that: its width must
// stay inside the ring's inner edge (radius 51), twice over.
constexpr double kInsideTheRing = 2 * 2 * 51;

constexpr WrittenText kWrittenTexts[] = {
    {"HC_IAP_gauge", "coin_amount_txt", "100,000", false, 1, 0},
    {"Banderol_titles_iap", "title_txt", "Coins", false, 1, 0},
    {"CELL_iap_bg_content", "title_txt", "3000", false, 1, 0},
    {"BTN_iap_price", "price_txt", "€ buy", false, 1, 0},
    {"BTN_iap_price", "price_txt", "$ 19.99", false, 1, 0},
    {"POPUP_purchased_iap", "UI_box/coin_amount_txt", "3000", false, 1, 0},
    {"POPUP_circle_loader_screen", "msg_txt", "ad break..", false, 1, kInsideTheRing},
    {"popup_msg_IC_status", "txt_popupMessage",
     "<P>No network available... <br>Please check your Internet Connection !</P>", true, 2, 0},
};

TEST(ShopAndNoticesArt, TextsTheGameWritesFitTheirFields) {
    FontLibrary fonts(gameFilesDir() / "fonts");
    CairoTextEngine engine(fonts);
    for (const WrittenText& c : kWrittenTexts) {
        SCOPED_TRACE(std::string(c.className) + " " + c.part + " \"" + c.text + "\"");
        auto e = shipped().build(c.className);
        auto& field = dynamic_cast<TextField&>(requirePart(*e, c.part));
        if (c.html)
            field.setHtmlText(c.text);
        else
            field.setText(c.text);
        const TextLayout& layout = engine.layout(field);
        EXPECT_EQ(layout.lines.size(), c.lines);
        for (const TextLine& line : layout.lines) {
            double left = 1e9, right = -1e9;
            for (const TextPiece& piece : line.pieces) {
                if (piece.space) continue;
                left = std::min(left, piece.x);
                right = std::max(right, piece.x + piece.width);
            }
            EXPECT_LE(right - left, c.maxWidth > 0 ? c.maxWidth : field.box().width);
        }
    }
}

void collectTextFields(Element& e, std::vector<TextField*>& out) {
    if (auto* t = dynamic_cast<TextField*>(&e)) out.push_back(t);
    for (size_t i = 0; i < e.numChildren(); ++i) collectTextFields(*e.getChildAt(i), out);
}

TEST(ShopAndNoticesArt, NoFixedTextLiesUnderAFieldTheGameWrites) {
    // A drop shadow drawn as a second, fixed copy of the sample text would show the sample behind
    // whatever the game writes.
    for (const WrittenText& c : kWrittenTexts) {
        SCOPED_TRACE(std::string(c.className) + " " + c.part);
        auto e = shipped().build(c.className);
        Element& written = requirePart(*e, c.part);
        const Rect w = written.getBounds(e.get());
        std::vector<TextField*> fields;
        collectTextFields(*e, fields);
        for (TextField* other : fields) {
            if (other == &written) continue;
            const Rect o = other->getBounds(e.get());
            const bool overlap = o.x < w.right() && w.x < o.right() && o.y < w.bottom() && w.y < o.bottom();
            EXPECT_FALSE(overlap) << "\"" << other->text() << "\" lies under it";
        }
    }
}

TEST(ShopAndNoticesArt, TheBadgeLetsPressesThroughToWhatLiesBeneath) {
    // It sits over the top bar, on the coin block's shop button on narrow phones.
    Stage stage(200, 200);
    auto beneath = std::make_unique<Element>();
    beneath->graphics().beginFill(0x336699);
    beneath->graphics().drawRect(0, 0, 200, 200);
    beneath->graphics().endFill();
    Element& button = stage.addChild(std::move(beneath));
    auto badge = shipped().build("popup_IC_notifier");
    badge->x = 100;
    badge->y = 100;
    stage.addChild(std::move(badge));
    PointerInput input(stage);
    EXPECT_EQ(input.targetAt({132, 131}), &button);
}

}  // namespace
}  // namespace vimble
