// Plain text for the device's own screens: wrapped lines in the game's fonts, with characters the
// regular face lacks (the mathematical bold letters of a shared score) taken from the bold face.
#pragma once

#include <cairo.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "backends/render/FontLibrary.hpp"
#include "backends/render/TextLayout.hpp"
#include "runtime/display/Geometry.hpp"
#include "runtime/display/Graphics.hpp"
#include "runtime/display/TextField.hpp"

namespace vimble {

struct OverlayTextStyle {
    double size = 16;
    bool bold = false;
    Colour colour = Colour::hex(0x202124);
    TextAlign align = TextAlign::Left;
    double lineHeight = 1.3;  // times the size
};

class OverlayText {
public:
    // Measures with the engine's fonts, so the overlay's text matches the game's.
    OverlayText(const FontLibrary& fonts, CairoTextEngine& engine) : fonts_(fonts), engine_(engine) {}

    // Draws the text in the box, broken at spaces and line breaks, as many lines as fit; a line cut
    // short (too long a word, or more lines than fit) ends in "…". Returns the height the lines took.
    double draw(cairo_t* cr, const std::string& text, const OverlayTextStyle& style, Rect box);
    // One line, not broken; `at` is the start of its baseline (its middle or end for other aligns).
    void drawLine(cairo_t* cr, const std::string& text, const OverlayTextStyle& style, Point at);
    double width(const std::string& text, const OverlayTextStyle& style);

private:
    struct Run {
        cairo_font_face_t* face;
        std::string text;
    };
    std::vector<Run> runs(const std::string& text, bool bold);
    bool covers(cairo_font_face_t* face, const std::string& character);
    std::vector<std::string> wrap(const std::string& text, const OverlayTextStyle& style, double width);

    const FontLibrary& fonts_;
    CairoTextEngine& engine_;
    std::map<std::pair<cairo_font_face_t*, std::string>, bool> covered_;
};

}  // namespace vimble
