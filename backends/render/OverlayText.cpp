// Measuring, wrapping and drawing the overlay's text with a per-character fallback face.
#include "backends/render/OverlayText.hpp"

#include <sstream>

namespace vimble {

namespace {

// The length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t n = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// Drops the last whole character, never half of one.
void popCharacter(std::string& text) {
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty()) text.pop_back();
}

}  // namespace

bool OverlayText::covers(cairo_font_face_t* face, const std::string& character) {
    auto key = std::make_pair(face, character);
    if (auto it = covered_.find(key); it != covered_.end()) return it->second;
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    cairo_status_t status = cairo_scaled_font_text_to_glyphs(
        engine_.measuringFont(face, 16), 0, 0, character.c_str(), static_cast<int>(character.size()), &glyphs,
        &count, nullptr, nullptr, nullptr);
    // Glyph 0 is the font's "missing character" box.
    bool has = status == CAIRO_STATUS_SUCCESS && count > 0 && glyphs[0].index != 0;
    cairo_glyph_free(glyphs);
    return covered_[key] = has;
}

std::vector<OverlayText::Run> OverlayText::runs(const std::string& text, bool bold) {
    cairo_font_face_t* main = fonts_.face("body", bold);
    cairo_font_face_t* fallback = fonts_.face("body", !bold);
    std::vector<Run> out;
    for (const std::string& c : characters(text)) {
        cairo_font_face_t* face = covers(main, c) || !covers(fallback, c) ? main : fallback;
        if (out.empty() || out.back().face != face) out.push_back({face, ""});
        out.back().text += c;
    }
    return out;
}

double OverlayText::width(const std::string& text, const OverlayTextStyle& style) {
    double total = 0;
    for (const Run& run : runs(text, style.bold)) {
        cairo_text_extents_t e;
        cairo_scaled_font_text_extents(engine_.measuringFont(run.face, style.size), run.text.c_str(), &e);
        total += e.x_advance;
    }
    return total;
}

void OverlayText::drawLine(cairo_t* cr, const std::string& text, const OverlayTextStyle& style, Point at) {
    double x = at.x;
    if (style.align != TextAlign::Left) x -= width(text, style) / (style.align == TextAlign::Center ? 2 : 1);
    cairo_save(cr);
    cairo_set_source_rgba(cr, style.colour.r, style.colour.g, style.colour.b, style.colour.a);
    for (const Run& run : runs(text, style.bold)) {
        cairo_set_scaled_font(cr, engine_.measuringFont(run.face, style.size));
        cairo_move_to(cr, x, at.y);
        cairo_show_text(cr, run.text.c_str());
        cairo_text_extents_t e;
        cairo_text_extents(cr, run.text.c_str(), &e);
        x += e.x_advance;
    }
    cairo_restore(cr);
}

std::vector<std::string> OverlayText::wrap(const std::string& text, const OverlayTextStyle& style,
                                           double limit) {
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        std::istringstream words(paragraph);
        std::string line;
        for (std::string word; words >> word;) {
            std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && width(longer, style) > limit) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

double OverlayText::draw(cairo_t* cr, const std::string& text, const OverlayTextStyle& style, Rect box) {
    const double step = style.size * style.lineHeight;
    std::vector<std::string> lines = wrap(text, style, box.width);
    auto fit = static_cast<size_t>(std::max(1.0, std::floor(box.height / step)));
    const bool cut = lines.size() > fit;
    if (cut) lines.resize(fit);
    // A line that runs past the box (a long address), or the last one when more would follow, ends in "…".
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string& line = lines[i];
        if (!(cut && i + 1 == lines.size()) && width(line, style) <= box.width) continue;
        while (!line.empty() && width(line + "…", style) > box.width) popCharacter(line);
        line += "…";
    }
    double x = box.x;
    if (style.align == TextAlign::Center) x = box.x + box.width / 2;
    if (style.align == TextAlign::Right) x = box.right();
    cairo_save(cr);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);
    // The first baseline sits about one ascent below the top.
    double baseline = box.y + style.size * 0.95;
    for (const std::string& line : lines) {
        drawLine(cr, line, style, {x, baseline});
        baseline += step;
    }
    cairo_restore(cr);
    return static_cast<double>(lines.size()) * step;
}

}  // namespace vimble
