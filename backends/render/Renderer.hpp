// The renderer shared by the window and the headless backend: fonts, text layout, and the display
// tree flattened into a draw list of cached pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "backends/render/ArtCache.hpp"
#include "backends/render/Backdrop.hpp"
#include "backends/render/DrawList.hpp"
#include "backends/render/FontLibrary.hpp"
#include "backends/render/RenderError.hpp"
#include "backends/render/TextLayout.hpp"
#include "runtime/display/Stage.hpp"

namespace vimble {

class Renderer {
public:
    // Loads the fonts of artDir/fonts; throws RenderError naming a missing or unreadable font file.
    explicit Renderer(const std::filesystem::path& artDir);

    // Text measurement and link lookup, to hand to Stage::setTextEngine.
    TextEngine& textEngine() { return text_; }
    // The visible tree, back to front; pictures are drawn only where content, scale or rotation changed.
    const DrawList& build(Stage& stage);
    // Draws every picture anew each frame, exactly as shown (the check of the cached drawing).
    void drawEverythingAnew(bool on) { cache_.drawEverythingAnew(on); }
    // Pictures drawn by the last build: what a frame cost beyond compositing.
    int rasterisedLastBuild() const { return cache_.rasterisedThisFrame(); }
    // What the pictures drawn by the last build were and how long they took.
    const RasterStats& rasterStatsLastBuild() const { return cache_.rasterStats(); }

private:
    // An element the walk found shown (or to be painted ahead): its content, or its subtree cut by
    // its mask.
    struct Visit {
        const Element* element;
        Matrix matrix;
        double alpha;
        std::optional<Rect> clip;
        bool masked;
        bool shown;       // false: hidden under paintAhead, its picture painted but not drawn
        bool keptReady;   // under paintAhead: kept even while covered
        Point restShift;  // from where it is on the stage to where its sliding comes to rest
    };
    // How the walk reaches an element: shown or only painted ahead, and whether under paintAhead.
    struct Reach {
        bool shown = true;
        bool keptReady = false;
        bool textAhead = false;  // under paintTextAhead
        Point restShift;
    };
    void walk(const Element& e, const Matrix& parent, double parentAlpha, std::optional<Rect> clip,
              Reach reach);
    // An element wholly under an opaque picture, and since which frame.
    struct Covered {
        ElementRef owner;
        std::uint64_t since = 0, lastFrame = 0;
    };
    // Asks the cache for the quads of the visits, leaving out those under an opaque one in front
    // for more than kCoveredFrames.
    void askFrontToBack();
    // Whether an element wholly under an opaque picture is left out this frame, its picture let go;
    // `askedBytes`: the pixels of the pictures asked for in front of it.
    bool letsGoCovered(const Element& e, std::size_t askedBytes);
    // Keeps the quad of what is only painted ahead, as it would be drawn, for the backdrop.
    void noteAhead(DrawQuad q, const Visit& v);
    // Counts this frame for a covered element: the frames it has been covered, this one included.
    std::uint64_t coveredFrames(const Element& e);
    // The stage area the i-th quad surely paints opaque, if any.
    std::optional<Rect> opaqueArea(size_t i) const;
    // The same for a quad, with the area its shapes promise before it is painted.
    static std::optional<Rect> opaqueArea(const DrawQuad& q, const std::optional<Rect>& promisedArea);
    // Which quads an opaque one in front covers whole; notes the covers of those shown.
    std::vector<bool> hiddenQuads();
    // Whether rows [y0, y1) of the picture show on the stage, not covered by an opaque quad in front.
    bool seen(const std::vector<bool>& hidden, const Bitmap& b, int y0, int y1) const;
    void dropHiddenQuads();

    FontLibrary fonts_;
    CairoTextEngine text_;
    ArtCache cache_;
    Backdrop backdrop_;
    DrawList list_;
    DrawList ahead_;  // the quads of what is only painted ahead, back to front, never drawn
    std::vector<Visit> visits_;
    std::map<const Element*, Covered> covered_;
    std::uint64_t frame_ = 0;
    std::vector<std::optional<Rect>> opaqueAreas_;  // beside each quad: see ArtCache::opaqueOnStage
    std::vector<std::pair<size_t, Rect>> covers_;   // the last hiddenQuads(): quad, opaque area
    Rect stageRect_;
};

}  // namespace vimble
