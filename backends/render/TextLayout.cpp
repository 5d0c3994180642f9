// Line breaking, alignment, glyph placement, drawing and link lookup of text fields.
#include "backends/render/TextLayout.hpp"

#include <algorithm>

#include "runtime/display/RichText.hpp"

namespace vimble {

namespace {

// Space between the box and the text, as editors leave it.
constexpr double kGutter = 2;

struct Token {
    enum class Kind { Word, Space, Break } kind;
    std::string text;
    const RichRun* run;
};

std::vector<Token> tokenize(const RichParagraph& paragraph) {
    std::vector<Token> tokens;
    for (const RichRun& run : paragraph.runs) {
        const std::string& t = run.text;
        size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                tokens.push_back({Token::Kind::Break, "", &run});
                ++i;
                continue;
            }
            bool space = t[i] == ' ';
            size_t j = i;
            while (j < t.size() && t[j] != '\n' && (t[j] == ' ') == space) ++j;
            tokens.push_back({space ? Token::Kind::Space : Token::Kind::Word, t.substr(i, j - i), &run});
            i = j;
        }
    }
    return tokens;
}

}  // namespace

CairoTextEngine::CairoTextEngine(const FontLibrary& fonts)
    : fonts_(fonts), options_(cairo_font_options_create()) {
    cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options_, CAIRO_ANTIALIAS_GRAY);
}

CairoTextEngine::~CairoTextEngine() {
    for (auto& [key, font] : scaledFonts_) cairo_scaled_font_destroy(font);
    cairo_font_options_destroy(options_);
}

cairo_scaled_font_t* CairoTextEngine::measuringFont(cairo_font_face_t* face, double size) {
    auto key = std::make_pair(face, size);
    if (auto it = scaledFonts_.find(key); it != scaledFonts_.end()) return it->second;
    cairo_matrix_t fontMatrix, identity;
    cairo_matrix_init_scale(&fontMatrix, size, size);
    cairo_matrix_init_identity(&identity);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face, &fontMatrix, &identity, options_);
    scaledFonts_[key] = font;
    return font;
}

const TextLayout& CairoTextEngine::layout(const TextField& field) {
    Cached& c = layouts_[&field];
    // A stale entry may belong to a field that ended at the same address.
    if (c.owner.get() != &field || c.version != field.contentVersion()) {
        c.owner = ElementRef(const_cast<TextField*>(&field));
        c.version = field.contentVersion();
        c.layout = lay(field);
    }
    c.used = true;
    return c.layout;
}

void CairoTextEngine::dropUnused() {
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        if (std::exchange(it->second.used, false)) {
            ++it;
        } else {
            it = layouts_.erase(it);
        }
    }
}

TextLayout CairoTextEngine::lay(const TextField& field) {
    const Rect box = field.box();
    const TextFormat& base = field.format();
    auto paragraphs =
        field.isHtml() ? parseRichText(field.htmlText(), base) : plainParagraphs(field.text(), base);
    const double maxWidth = box.width - 2 * kGutter;

    TextLayout out;
    double y = box.y + kGutter;
    for (const RichParagraph& paragraph : paragraphs) {
        TextLine line;
        double x = 0;
        double lastBaseFont = base.size;
        auto finishLine = [&] {
            // Trailing spaces take no room for alignment.
            while (!line.pieces.empty() && line.pieces.back().space) line.pieces.pop_back();
            double ascent = 0, descent = 0, width = 0;
            for (const TextPiece& p : line.pieces) {
                cairo_font_extents_t fe;
                cairo_scaled_font_extents(measuringFont(p.face, p.size), &fe);
                ascent = std::max(ascent, fe.ascent);
                descent = std::max(descent, fe.descent);
                width = std::max(width, p.x + p.width);
            }
            if (line.pieces.empty()) {
                cairo_font_extents_t fe;
                cairo_scaled_font_extents(measuringFont(fonts_.face(base.font, base.bold), lastBaseFont),
                                          &fe);
                ascent = fe.ascent;
                descent = fe.descent;
            }
            double shift = box.x + kGutter;
            if (paragraph.align == TextAlign::Center) shift += (maxWidth - width) / 2;
            if (paragraph.align == TextAlign::Right) shift += maxWidth - width;
            line.top = y;
            line.baseline = y + ascent;
            line.height = ascent + descent;
            for (TextPiece& p : line.pieces) {
                p.x += shift;
                for (cairo_glyph_t& g : p.glyphs) {
                    g.x += shift;
                    g.y += line.baseline;
                }
            }
            y += line.height;
            out.lines.push_back(std::move(line));
            line = {};
            x = 0;
        };

        for (const Token& token : tokenize(paragraph)) {
            const TextFormat& f = token.run->format;
            lastBaseFont = f.size;
            if (token.kind == Token::Kind::Break) {
                finishLine();
                continue;
            }
            cairo_font_face_t* face = fonts_.face(f.font, f.bold);
            cairo_scaled_font_t* font = measuringFont(face, f.size);
            cairo_text_extents_t te;
            cairo_scaled_font_text_extents(font, token.text.c_str(), &te);
            bool isSpace = token.kind == Token::Kind::Space;
            // Lines break before a word that would overflow; the spaces before it end the old line.
            if (!isSpace && field.wordWrap() && !line.pieces.empty() && x + te.x_advance > maxWidth)
                finishLine();
            TextPiece piece{face, f.size, f.colour, token.run->href, x, te.x_advance, isSpace, {}};
            if (!isSpace) {
                cairo_glyph_t* glyphs = nullptr;
                int count = 0;
                if (cairo_scaled_font_text_to_glyphs(font, x, 0, token.text.c_str(),
                                                     static_cast<int>(token.text.size()), &glyphs, &count,
                                                     nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
                    piece.glyphs.assign(glyphs, glyphs + count);
                }
                cairo_glyph_free(glyphs);
            }
            x += te.x_advance;
            line.pieces.push_back(std::move(piece));
        }
        finishLine();
    }
    return out;
}

std::string CairoTextEngine::linkAt(const TextField& field, Point local) {
    for (const TextLine& line : layout(field).lines) {
        if (local.y < line.top || local.y > line.top + line.height) continue;
        for (const TextPiece& p : line.pieces)
            if (!p.href.empty() && local.x >= p.x && local.x <= p.x + p.width) return p.href;
    }
    return {};
}

void CairoTextEngine::draw(cairo_t* cr, const TextField& field) {
    const TextLayout& l = layout(field);
    Rect box = field.box();
    cairo_save(cr);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);
    cairo_font_options_t* drawing = cairo_font_options_copy(options_);
    // Slight hinting sharpens the outlines without moving the glyphs laid out above.
    cairo_font_options_set_hint_style(drawing, CAIRO_HINT_STYLE_SLIGHT);
    cairo_set_font_options(cr, drawing);
    cairo_font_options_destroy(drawing);
    for (const TextLine& line : l.lines) {
        for (const TextPiece& p : line.pieces) {
            cairo_set_source_rgba(cr, p.colour.r, p.colour.g, p.colour.b, p.colour.a);
            if (!p.glyphs.empty()) {
                cairo_set_font_face(cr, p.face);
                cairo_set_font_size(cr, p.size);
                cairo_show_glyphs(cr, p.glyphs.data(), static_cast<int>(p.glyphs.size()));
            }
            if (!p.href.empty()) {
                // Links are underlined, a little below the baseline.
                double thickness = std::max(1.0, p.size / 14);
                cairo_rectangle(cr, p.x, line.baseline + p.size * 0.12, p.width, thickness);
                cairo_fill(cr);
            }
        }
    }
    cairo_restore(cr);
}

}  // namespace vimble
