// Text laid out in a field's own units: lines of positioned glyph pieces, drawn and hit-tested alike.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "backends/render/FontLibrary.hpp"
#include "runtime/display/TextField.hpp"

namespace vimble {

// Words and spaces in one style, placed on a line.
struct TextPiece {
    cairo_font_face_t* face = nullptr;
    double size = 0;
    Colour colour;
    std::string href;
    double x = 0, width = 0;
    bool space = false;
    std::vector<cairo_glyph_t> glyphs;  // positioned in the field's own space
};

struct TextLine {
    double top = 0, baseline = 0, height = 0;
    std::vector<TextPiece> pieces;
};

struct TextLayout {
    std::vector<TextLine> lines;
};

// Lays text out with unhinted metrics, so a field measures the same at every scale and in every
// backend; keeps the latest layout of each field until its content changes.
class CairoTextEngine : public TextEngine {
public:
    explicit CairoTextEngine(const FontLibrary& fonts);
    ~CairoTextEngine() override;
    CairoTextEngine(const CairoTextEngine&) = delete;
    CairoTextEngine& operator=(const CairoTextEngine&) = delete;

    std::string linkAt(const TextField& field, Point local) override;
    const TextLayout& layout(const TextField& field);
    // Draws the field's text, clipped to its box, in the context's current transform.
    void draw(cairo_t* cr, const TextField& field);
    // Forgets the layouts of fields not asked for since the last call.
    void dropUnused();
    // The face at that size with unhinted metrics, kept for the engine's life: what text measures with.
    cairo_scaled_font_t* measuringFont(cairo_font_face_t* face, double size);

private:
    struct Cached {
        ElementRef owner;
        std::uint64_t version = 0;
        bool used = true;
        TextLayout layout;
    };
    TextLayout lay(const TextField& field);

    const FontLibrary& fonts_;
    cairo_font_options_t* options_;
    std::map<std::pair<cairo_font_face_t*, double>, cairo_scaled_font_t*> scaledFonts_;
    std::map<const TextField*, Cached> layouts_;
};

}  // namespace vimble
