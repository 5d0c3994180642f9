// The look of the device's own screens: a dark video player, white bottom sheets, a banner strip.
#include "backends/render/OverlayPainter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vimble {

namespace {

const Colour kInk = Colour::hex(0x202124);
const Colour kGreyInk = Colour::hex(0x5f6368);
const Colour kRule = Colour::hex(0xdadce0);
const Colour kStoreAccent = Colour::hex(0x1a73e8);
const Colour kShareAccent = Colour::hex(0x1877f2);
const Colour kWhite = Colour::hex(0xffffff);

void setColour(cairo_t* cr, Colour c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

Colour darker(Colour c, double by) {
    return {c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a};
}

void roundedRect(cairo_t* cr, Rect r, double radius, bool bottomCorners = true) {
    radius = std::min({radius, r.width / 2, r.height / 2});
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.right() - radius, r.y + radius, radius, -pi / 2, 0);
    if (bottomCorners) {
        cairo_arc(cr, r.right() - radius, r.bottom() - radius, radius, 0, pi / 2);
        cairo_arc(cr, r.x + radius, r.bottom() - radius, radius, pi / 2, pi);
    } else {
        cairo_line_to(cr, r.right(), r.bottom());
        cairo_line_to(cr, r.x, r.bottom());
    }
    cairo_arc(cr, r.x + radius, r.y + radius, radius, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void fillRounded(cairo_t* cr, Rect r, double radius, Colour c) {
    roundedRect(cr, r, radius);
    setColour(cr, c);
    cairo_fill(cr);
}

void verticalGradient(cairo_t* cr, Rect r, Colour top, Colour bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, r.y, 0, r.bottom());
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// A gold coin, for the product row.
void coin(cairo_t* cr, Point centre, double radius) {
    cairo_pattern_t* p = cairo_pattern_create_radial(centre.x - radius / 3, centre.y - radius / 3, radius / 8,
                                                     centre.x, centre.y, radius);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.93, 0.62);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.83, 0.6, 0.1);
    cairo_arc(cr, centre.x, centre.y, radius, 0, 2 * std::numbers::pi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_width(cr, radius / 9);
    cairo_set_source_rgba(cr, 0.6, 0.4, 0.05, 0.8);
    cairo_arc(cr, centre.x, centre.y, radius * 0.72, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
}

// The usual share glyph: three dots joined by two strokes.
void shareGlyph(cairo_t* cr, Point centre, double size, Colour c) {
    const Point a{centre.x + size * 0.3, centre.y - size * 0.32}, b{centre.x - size * 0.3, centre.y},
        d{centre.x + size * 0.3, centre.y + size * 0.32};
    setColour(cr, c);
    cairo_set_line_width(cr, size * 0.1);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, d.x, d.y);
    cairo_stroke(cr);
    for (Point p : {a, b, d}) {
        cairo_arc(cr, p.x, p.y, size * 0.14, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
    }
}

}  // namespace

Rect pictureBox(const SystemOverlay& overlay) {
    const Rect b = overlay.bounds();
    const double x = std::floor(b.x), y = std::floor(b.y);
    return {x, y, std::ceil(b.right()) - x, std::ceil(b.bottom()) - y};
}

std::shared_ptr<const Bitmap> OverlayPainter::paint(const SystemOverlay& overlay) {
    const int w = overlay.stageWidth(), h = overlay.stageHeight();
    if (picture_ && version_ == overlay.version() && w == width_ && h == height_) return picture_;
    const Rect bounds = pictureBox(overlay);
    auto bitmap =
        makeBitmap(std::max(1, static_cast<int>(bounds.width)), std::max(1, static_cast<int>(bounds.height)));
    {
        SurfacePtr surface = surfaceOver(*bitmap);
        ContextPtr context(cairo_create(surface.get()));
        cairo_t* cr = context.get();
        cairo_translate(cr, -bounds.x, -bounds.y);
        const SheetLayout l = overlay.layout();
        if (auto strip = overlay.banner()) paintBanner(cr, *strip, l.unit);
        if (const Sheet* sheet = overlay.sheet()) {
            switch (sheet->kind) {
                case SheetKind::RewardedVideo:
                    paintVideo(cr, overlay, *sheet, l);
                    break;
                case SheetKind::Store:
                    paintCard(cr, l);
                    paintStore(cr, *sheet, l, overlay.pressedButton());
                    break;
                case SheetKind::Share:
                    paintCard(cr, l);
                    paintShare(cr, *sheet, l, overlay.pressedButton());
                    break;
            }
        }
        context.reset();
        cairo_surface_flush(surface.get());
    }
    bitmap->version = overlay.version();
    picture_ = std::move(bitmap);
    version_ = overlay.version();
    width_ = w;
    height_ = h;
    return picture_;
}

void OverlayPainter::paintCard(cairo_t* cr, const SheetLayout& l) {
    const double u = l.unit;
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_paint(cr);
    // A soft shadow along the top edge lifts the card off the dimmed game.
    Rect shadow{l.panel.x, l.panel.y - 10 * u, l.panel.width, 10 * u};
    verticalGradient(cr, shadow, Colour::hex(0x000000, 0), Colour::hex(0x000000, 0.25));
    cairo_rectangle(cr, shadow.x, shadow.y, shadow.width, shadow.height);
    cairo_fill(cr);
    roundedRect(cr, l.panel, 18 * u, false);
    setColour(cr, kWhite);
    cairo_fill(cr);
    // The drag handle.
    fillRounded(cr, {l.panel.x + l.panel.width / 2 - 18 * u, l.panel.y + 8 * u, 36 * u, 4 * u}, 2 * u, kRule);
}

void OverlayPainter::paintButtons(cairo_t* cr, const SheetLayout& l, int pressed, Colour accent) {
    const double u = l.unit;
    for (size_t i = 0; i < l.buttons.size(); ++i) {
        const SheetButton& b = l.buttons[i];
        const bool down = static_cast<int>(i) == pressed;
        const double radius = b.area.height / 2;
        if (b.primary) {
            fillRounded(cr, b.area, radius, down ? darker(accent, 0.2) : accent);
        } else {
            fillRounded(cr, b.area, radius, down ? Colour::hex(0xe8f0fe) : kWhite);
            roundedRect(
                cr,
                {b.area.x + 0.75 * u, b.area.y + 0.75 * u, b.area.width - 1.5 * u, b.area.height - 1.5 * u},
                radius, true);
            setColour(cr, kRule);
            cairo_set_line_width(cr, 1.5 * u);
            cairo_stroke(cr);
        }
        text_.drawLine(
            cr, b.label,
            {.size = 16 * u, .bold = true, .colour = b.primary ? kWhite : accent, .align = TextAlign::Center},
            {b.area.x + b.area.width / 2, b.area.y + b.area.height / 2 + 5.5 * u});
    }
}

void OverlayPainter::paintStore(cairo_t* cr, const Sheet& sheet, const SheetLayout& l, int pressed) {
    const double u = l.unit;
    const Rect p = l.panel;
    const double left = p.x + 20 * u, right = p.right() - 20 * u;

    // Who is selling: the game's icon and name, and that this store takes no money.
    Rect icon{left, p.y + 28 * u, 40 * u, 40 * u};
    roundedRect(cr, icon, 10 * u);
    verticalGradient(cr, icon, Colour::hex(0x2f6b41), Colour::hex(0x173a22));
    cairo_fill(cr);
    text_.drawLine(cr, "V", {.size = 24 * u, .bold = true, .colour = kWhite, .align = TextAlign::Center},
                   {icon.x + icon.width / 2, icon.y + 29 * u});
    text_.drawLine(cr, "Vimble", {.size = 16 * u, .bold = true, .colour = kInk},
                   {icon.right() + 12 * u, p.y + 44 * u});
    text_.drawLine(cr, "Simulated store · no money is taken", {.size = 12 * u, .colour = kGreyInk},
                   {icon.right() + 12 * u, p.y + 62 * u});
    cairo_rectangle(cr, p.x, p.y + 84 * u, p.width, 1 * u);
    setColour(cr, Colour::hex(0xe8eaed));
    cairo_fill(cr);

    // What is bought and what it costs.
    coin(cr, {left + 22 * u, p.y + 124 * u}, 22 * u);
    const OverlayTextStyle price{.size = 18 * u, .bold = true, .colour = kInk, .align = TextAlign::Right};
    const double priceWidth = text_.width(sheet.detail, price);
    const double textLeft = left + 58 * u;
    text_.draw(cr, sheet.title, {.size = 18 * u, .bold = true, .colour = kInk},
               {textLeft, p.y + 102 * u, right - priceWidth - 12 * u - textLeft, 24 * u});
    text_.draw(cr, sheet.note, {.size = 14 * u, .colour = kGreyInk},
               {textLeft, p.y + 130 * u, right - textLeft, 20 * u});
    text_.drawLine(cr, sheet.detail, price, {right, p.y + 120 * u});

    // How it is paid.
    Rect card{left, p.y + 172 * u, 30 * u, 20 * u};
    roundedRect(cr, card, 3 * u);
    verticalGradient(cr, card, Colour::hex(0x4285f4), Colour::hex(0x1a4fb4));
    cairo_fill(cr);
    text_.drawLine(cr, "Test card ···· 4242", {.size = 14 * u, .colour = kInk},
                   {card.right() + 12 * u, p.y + 187 * u});
    paintButtons(cr, l, pressed, kStoreAccent);
}

void OverlayPainter::paintShare(cairo_t* cr, const Sheet& sheet, const SheetLayout& l, int pressed) {
    const double u = l.unit;
    const Rect p = l.panel;
    const double left = p.x + 20 * u, right = p.right() - 20 * u;

    cairo_arc(cr, left + 20 * u, p.y + 48 * u, 20 * u, 0, 2 * std::numbers::pi);
    setColour(cr, kShareAccent);
    cairo_fill(cr);
    shareGlyph(cr, {left + 20 * u, p.y + 48 * u}, 22 * u, kWhite);
    text_.drawLine(cr, sheet.title, {.size = 16 * u, .bold = true, .colour = kInk},
                   {left + 52 * u, p.y + 44 * u});
    text_.drawLine(cr, "Your friends will see this post", {.size = 12 * u, .colour = kGreyInk},
                   {left + 52 * u, p.y + 62 * u});
    cairo_rectangle(cr, p.x, p.y + 84 * u, p.width, 1 * u);
    setColour(cr, Colour::hex(0xe8eaed));
    cairo_fill(cr);

    // The post as it will read: the text, then the page it links to.
    const double buttonsTop = l.buttons.front().area.y;
    Rect post{left, p.y + 100 * u, right - left, buttonsTop - 20 * u - (p.y + 100 * u)};
    fillRounded(cr, post, 12 * u, Colour::hex(0xf0f2f5));
    Rect link{post.x, post.bottom() - 56 * u, post.width, 56 * u};
    cairo_save(cr);
    roundedRect(cr, post, 12 * u);
    cairo_clip(cr);
    cairo_rectangle(cr, link.x, link.y, link.width, link.height);
    setColour(cr, Colour::hex(0xe4e6eb));
    cairo_fill(cr);
    cairo_restore(cr);
    text_.draw(cr, sheet.detail, {.size = 15 * u, .colour = Colour::hex(0x050505), .lineHeight = 1.4},
               {post.x + 14 * u, post.y + 14 * u, post.width - 28 * u, link.y - post.y - 20 * u});
    text_.drawLine(cr, "STORE PAGE", {.size = 11 * u, .bold = true, .colour = Colour::hex(0x65676b)},
                   {link.x + 14 * u, link.y + 22 * u});
    text_.draw(cr, sheet.note, {.size = 13 * u, .colour = Colour::hex(0x65676b)},
               {link.x + 14 * u, link.y + 29 * u, link.width - 28 * u, 18 * u});
    paintButtons(cr, l, pressed, kShareAccent);
}

void OverlayPainter::paintVideo(cairo_t* cr, const SystemOverlay& overlay, const Sheet& sheet,
                                const SheetLayout& l) {
    const double u = l.unit;
    const Rect screen = l.panel;
    verticalGradient(cr, screen, Colour::hex(0x0b1020), Colour::hex(0x1b2744));
    cairo_paint(cr);

    // The advert itself: a sunny landscape behind a play mark, in a 16:9 frame.
    const double width = std::min(screen.width - 32 * u, 560 * u);
    const Rect frame{screen.x + (screen.width - width) / 2, screen.y + screen.height * 0.42 - width * 9 / 32,
                     width, width * 9 / 16};
    cairo_save(cr);
    roundedRect(cr, frame, 12 * u);
    cairo_clip(cr);
    verticalGradient(cr, frame, Colour::hex(0x3a7bd5), Colour::hex(0x9fe2ff));
    cairo_paint(cr);
    cairo_arc(cr, frame.x + frame.width * 0.75, frame.y + frame.height * 0.3, frame.height * 0.12, 0,
              2 * std::numbers::pi);
    setColour(cr, Colour::hex(0xffe27a));
    cairo_fill(cr);
    for (auto [cx, r, colour] : {std::tuple{0.25, 0.55, 0x4caf50}, std::tuple{0.8, 0.5, 0x2e7d32}}) {
        cairo_save(cr);
        cairo_translate(cr, frame.x + frame.width * cx, frame.bottom() + frame.height * 0.25);
        cairo_scale(cr, 1.6, 1);
        cairo_arc(cr, 0, 0, frame.height * r, 0, 2 * std::numbers::pi);
        cairo_restore(cr);
        setColour(cr, Colour::hex(static_cast<std::uint32_t>(colour)));
        cairo_fill(cr);
    }
    const Point mid{frame.x + frame.width / 2, frame.y + frame.height / 2};
    const double play = frame.height * 0.16;
    cairo_arc(cr, mid.x, mid.y, play, 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    cairo_move_to(cr, mid.x - play * 0.35, mid.y - play * 0.5);
    cairo_line_to(cr, mid.x + play * 0.55, mid.y);
    cairo_line_to(cr, mid.x - play * 0.35, mid.y + play * 0.5);
    cairo_close_path(cr);
    setColour(cr, kWhite);
    cairo_fill(cr);
    // How much of the video has played, by whole seconds.
    const double total = std::max<double>(1, static_cast<double>(sheet.duration.count()) / 1000);
    const double played = std::clamp(1 - overlay.secondsLeft() / total, 0.0, 1.0);
    cairo_rectangle(cr, frame.x, frame.bottom() - 4 * u, frame.width, 4 * u);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    cairo_rectangle(cr, frame.x, frame.bottom() - 4 * u, frame.width * played, 4 * u);
    setColour(cr, Colour::hex(0xfbbc04));
    cairo_fill(cr);
    cairo_restore(cr);

    text_.draw(cr, sheet.title,
               {.size = 16 * u, .colour = Colour::hex(0xffffff, 0.85), .align = TextAlign::Center},
               {screen.x + 32 * u, frame.bottom() + 24 * u, screen.width - 64 * u, 48 * u});

    // The countdown, and the close button that gives the reward up.
    const OverlayTextStyle countdown{.size = 14 * u, .bold = true, .colour = kWhite};
    const std::string left = "Reward in " + std::to_string(overlay.secondsLeft()) + " s";
    const Rect pill{screen.x + 12 * u, 12 * u + 6 * u, text_.width(left, countdown) + 28 * u, 32 * u};
    fillRounded(cr, pill, 16 * u, Colour::hex(0x000000, 0.5));
    text_.drawLine(cr, left, countdown, {pill.x + 14 * u, pill.y + 21 * u});
    const SheetButton& close = l.buttons.front();
    const Point c{close.area.x + close.area.width / 2, close.area.y + close.area.height / 2};
    cairo_arc(cr, c.x, c.y, 16 * u, 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 0, 0, 0, overlay.pressedButton() == 0 ? 0.8 : 0.5);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2.2 * u);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, kWhite);
    for (double s : {-1.0, 1.0}) {
        cairo_move_to(cr, c.x - 6 * u, c.y - 6 * u * s);
        cairo_line_to(cr, c.x + 6 * u, c.y + 6 * u * s);
    }
    cairo_stroke(cr);

    Rect badge{screen.x + 16 * u, screen.bottom() - 40 * u, 28 * u, 20 * u};
    fillRounded(cr, badge, 4 * u, Colour::hex(0xfbbc04));
    text_.drawLine(cr, "Ad", {.size = 12 * u, .bold = true, .colour = kInk, .align = TextAlign::Center},
                   {badge.x + badge.width / 2, badge.y + 14.5 * u});
    text_.drawLine(cr, "Sample advertiser · simulated video",
                   {.size = 12 * u, .colour = Colour::hex(0xffffff, 0.7)},
                   {badge.right() + 10 * u, badge.y + 14.5 * u});
}

void OverlayPainter::paintBanner(cairo_t* cr, Rect strip, double u) {
    cairo_rectangle(cr, strip.x, strip.y, strip.width, strip.height);
    setColour(cr, Colour::hex(0xf1f3f4));
    cairo_fill(cr);
    cairo_rectangle(cr, strip.x, strip.y, strip.width, 1 * u);
    setColour(cr, kRule);
    cairo_fill(cr);
    // The standard 320 x 50 banner, centred in the strip.
    const double width = std::min(strip.width - 8 * u, 320 * u),
                 height = std::min(strip.height - 6 * u, 50 * u);
    const Rect ad{strip.x + (strip.width - width) / 2, strip.y + (strip.height - height) / 2 + 0.5 * u, width,
                  height};
    roundedRect(cr, ad, 6 * u);
    cairo_pattern_t* p = cairo_pattern_create_linear(ad.x, 0, ad.right(), 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.98, 0.55, 0.0);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.9, 0.18, 0.44);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Rect badge{ad.x + 8 * u, ad.y + 6 * u, 22 * u, 14 * u};
    fillRounded(cr, badge, 3 * u, Colour::hex(0xfbbc04));
    text_.drawLine(cr, "Ad", {.size = 10 * u, .bold = true, .colour = kInk, .align = TextAlign::Center},
                   {badge.x + badge.width / 2, badge.y + 10.5 * u});
    text_.drawLine(cr, "Sample banner", {.size = 15 * u, .bold = true, .colour = kWhite},
                   {ad.x + 38 * u, ad.y + 22 * u});
    text_.drawLine(cr, "Tap to learn more · simulated",
                   {.size = 11 * u, .colour = Colour::hex(0xffffff, 0.9)}, {ad.x + 38 * u, ad.y + 38 * u});
    cairo_arc(cr, ad.right() - 22 * u, ad.y + ad.height / 2, 12 * u, 0, 2 * std::numbers::pi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2 * u);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, Colour::hex(0xe52e71));
    cairo_move_to(cr, ad.right() - 25 * u, ad.y + ad.height / 2 - 5 * u);
    cairo_line_to(cr, ad.right() - 19 * u, ad.y + ad.height / 2);
    cairo_line_to(cr, ad.right() - 25 * u, ad.y + ad.height / 2 + 5 * u);
    cairo_stroke(cr);
}

const DrawList& OverlayLayer::over(const DrawList& game, const SystemOverlay* overlay) {
    if (!overlay || !overlay->visible()) return game;
    if (!painter_) {
        fonts_ = std::make_unique<FontLibrary>(fontsDir_);
        engine_ = std::make_unique<CairoTextEngine>(*fonts_);
        painter_ = std::make_unique<OverlayPainter>(*fonts_, *engine_);
    }
    combined_ = game;
    const Rect box = pictureBox(*overlay);
    combined_.quads.push_back({painter_->paint(*overlay), Matrix::translate(box.x, box.y)});
    return combined_;
}

}  // namespace vimble
