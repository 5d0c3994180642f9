// New pictures of shapes, painted on the paint threads: each allocates its pixels there, a large
// one is cut into bands of rows that several threads paint side by side, and the bands no one can
// see yet (under an opaque picture, off the stage) are painted ahead in later frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "backends/render/DrawList.hpp"
#include "backends/render/PaintWorkers.hpp"
#include "runtime/display/Graphics.hpp"

namespace vimble {

// The pixels [x0, x1) of a row that are opaque without a break through its middle column (none
// when that one is not).
struct OpaqueRun {
    int x0 = 0, x1 = 0;
};

class PictureBatch {
public:
    // A picture of at least twice this many pixels is painted in bands of whole rows of at most
    // this many: a full-screen backdrop no longer keeps one thread busy while the others wait.
    static constexpr std::size_t kBandPixels = std::size_t{1} << 16;
    // Rows of pictures no one can see yet painted in a frame, beside what the frame itself paints:
    // four bands, one for each of the game's thread and three paint threads, so a frame that paints
    // ahead costs one band's time (60 rows of a full-HD backdrop), and a coming screen is ready
    // within a dozen frames. Counted in pixels, so every machine paints the same rows in the same
    // frames, whatever its threads.
    static constexpr std::size_t kAheadPixels = 4 * kBandPixels;

    // Whether the bitmap is composited in the frame being drawn (it needs its pixels then), and
    // whether its rows [y0, y1) show anywhere in it.
    using Shown = std::function<bool(const Bitmap&)>;
    using SeenRows = std::function<bool(const Bitmap&, int y0, int y1)>;

    // The bitmap (see bitmapWithoutPixels) is painted with the shapes under toDevice at the next
    // paint(); the shapes must stay as they are until then.
    void add(std::shared_ptr<Bitmap> bitmap, const Graphics& graphics, const Matrix& toDevice);
    // Allocates the pictures shown and paints every band that is seen, then bands not seen yet,
    // oldest first, while the pixels painted stay within aheadPixels. The cut into bands and the
    // choice of what is painted depend on the pictures and the frame alone, never on the thread
    // timing. `onThisThread` runs on the caller's thread beside the painting (the frame's text).
    // Returns the pictures whose pixels changed.
    std::vector<Bitmap*> paint(PaintWorkers& workers, const Shown& shown, const SeenRows& seen,
                               std::size_t aheadPixels, const std::function<void()>& onThisThread = {});
    // Whether some rows of the picture are still to be painted (they are clear until then, and a
    // picture never shown has no pixels yet).
    bool unfinished(const Bitmap& b) const;
    // The pixels of the rows the last paint() painted.
    std::size_t paintedPixels() const { return paintedPixels_; }

private:
    struct Band {
        int y0 = 0, y1 = 0;
        bool painted = false;
        bool chosen = false;  // to be painted in this frame
    };
    struct Picture {
        std::shared_ptr<Bitmap> bitmap;
        const Graphics* graphics = nullptr;
        std::unique_ptr<Graphics> kept;  // a copy, once the picture waits past its frame
        Matrix toDevice;
        std::vector<Band> bands;
        std::vector<OpaqueRun> runs;  // each row's, as its band is painted
        bool allocated = false;
    };
    // Every thread paints bands of its own: many when there are threads to share them.
    static void cutIntoBands(Picture& p, bool threads);
    static void noteRuns(Picture& p, int y0, int y1);

    std::vector<Picture> pictures_;
    std::size_t paintedPixels_ = 0;
};

// The opaque run through the middle row, grown up and down while every row stays opaque across
// it: for backdrops and panels (opaque but for soft edges, round corners or a margin) most of them.
Rect opaquePart(const Bitmap& b);

// Paints the shapes into rows [y0, y1) of the bitmap alone, as the whole picture would show them there.
void paintRows(Bitmap& bitmap, const Graphics& graphics, const Matrix& toDevice, int y0, int y1);

}  // namespace vimble
