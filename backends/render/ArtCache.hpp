// Cached pictures of elements: each element's own content, and masked subtrees, drawn once at the
// scale and rotation they are shown and drawn again only when that or the content changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/render/DrawList.hpp"
#include "backends/render/PaintWorkers.hpp"
#include "backends/render/PictureBatch.hpp"
#include "backends/render/PicturePool.hpp"
#include "backends/render/TextLayout.hpp"
#include "runtime/display/Element.hpp"

namespace vimble {

// What the cache drew anew during a frame.
struct RasterStats {
    int pictures = 0;
    double ms = 0;
    std::vector<std::string> names;  // each drawn element's name (its class when it has none)
    std::size_t droppedBytes = 0;    // pixels of the pictures no longer shown, let go this frame
    // The pixels of the pictures begun and of the rows painted this frame: what a frame painted,
    // counted the same whatever the machine (a new picture painted at once counts twice).
    std::size_t paintedPixels = 0;
};

class ArtCache {
public:
    // paintThreads: how many threads draw new pictures of shapes alone beside the caller's.
    ArtCache(CairoTextEngine& text, unsigned paintThreads) : text_(text), workers_(paintThreads) {}

    // Call around each frame's requests; pictures not asked for during a frame are dropped after it,
    // those of shapes into a pool of `poolBytes` at most, for the same art shown again, as long as
    // the pool and the pictures of the elements still there stay within `picturesBytes`.
    void beginFrame(std::size_t poolBytes, std::size_t picturesBytes);
    // Every picture drawn anew each frame exactly as shown, on this thread: the plain way of
    // drawing, against which the cached pictures are checked.
    void drawEverythingAnew(bool on) { anew_ = on; }
    // Paints the pictures the frame asked for, where `seen` says they show (the rest is painted
    // ahead in the frames that follow), and of the pictures waiting from earlier frames what shows
    // now. After it every quad handed out that is `shown` (composited) has its pixels, right
    // wherever it can be seen.
    void finishPictures(const PictureBatch::Shown& shown, const PictureBatch::SeenRows& seen);
    void endFrame();

    // The quad that shows the element's own content under the stage matrix m, or nothing when it
    // shows nothing on a stage of that size. Alpha and clip are left to the caller.
    // `bounds` is the element's contentBounds(), which the caller has measured already; `restShift`
    // is how far on the stage its sliding still takes it (its picture is drawn at the fraction of
    // a pixel it comes to rest at).
    std::optional<DrawQuad> contentQuad(const Element& e, const Rect& bounds, const Matrix& m,
                                        const Rect& stageRect, Point restShift = {});
    // The element and its subtree drawn into one picture cut by the shape of its mask.
    std::optional<DrawQuad> maskedQuad(const Element& e, const Matrix& m, const Rect& stageRect);

    // Drops the picture of the element's content without keeping it in the pool: it is not shown
    // this frame, nor likely soon (a screen under a whole screen in front).
    void letGo(const Element& e);

    // For a backdrop standing in for pictures: whether the picture has all its pixels; its pixels
    // handed over while it stays current (nothing when it has none); and those pixels painted
    // again (at the next finishPictures).
    bool pixelsReady(const Bitmap& b) const;
    Pixels takePixels(const Bitmap& b);
    void paintAgain(const Bitmap& b);

    // The stage pixels the quad of the element's content surely paints opaque, known before its
    // picture is painted (see contentQuad), when it is placed without scaling or turning.
    std::optional<Rect> opaqueOnStage(const Element& e, const DrawQuad& q) const;

    // Pictures drawn during the current (or last) frame.
    int rasterisedThisFrame() const { return stats_.pictures; }
    const RasterStats& rasterStats() const { return stats_; }

    // The content of one element in the context's current transform.
    void paintContent(cairo_t* cr, const Element& e);

private:
    struct ContentEntry {
        ElementRef owner;
        std::uint64_t version = 0;
        std::shared_ptr<Bitmap> bitmap;
        Matrix raster;         // local space to the picture's device space
        Point origin;          // device point of the picture's pixel (0, 0), whole pixels
        bool clipped = false;  // cut to the area around the stage, so only valid where it was
        Matrix clippedAt;      // the stage matrix it was cut at
        Matrix lastSeen;
        std::uint64_t lastFrame = 0;
        Rect region;                       // the picture's box in raster space
        std::optional<Rect> opaquePixels;  // what it surely shows opaque, in its pixels
        PictureArt drawn;                  // what the picture shows, for the pool (none once averaged)
    };
    // What a masked picture shows, compared by value: the shapes of the subtree and of its mask
    // and where each lies in the picture. Left empty for a subtree with text or masks of its own.
    struct MaskedArt {
        std::vector<double> placing;  // each element's matrix and alpha, and its count of shapes
        std::vector<Shape> shapes;
        bool operator==(const MaskedArt&) const = default;
    };
    struct MaskedEntry {
        ElementRef owner;
        std::uint64_t key = 0;
        std::shared_ptr<Bitmap> bitmap;
        Point origin;
        std::uint64_t lastFrame = 0;
        MaskedArt art;
        std::uint64_t innerKey = 0;  // the subtree and its mask relative to the element itself
        Matrix toPicture;            // from the element's space to the picture's pixels, as painted
    };
    // The frame's new masked pictures, painted at finishPictures on this thread (their subtrees may
    // hold text) while the paint threads draw the frame's shapes.
    struct MaskedLater {
        std::shared_ptr<Bitmap> bitmap;
        const Element* element;
        Matrix m;         // the element's stage matrix
        Matrix toDevice;  // from the stage to the picture's pixels
    };

    // The element as a flat rectangle with whole-pixel edges on the stage, when it is one: a quad
    // without a picture, so a dimmed backdrop costs no bitmap of the stage's size.
    std::optional<DrawQuad> flatQuad(const Element& e, const Matrix& m, const Rect& stageRect) const;
    // Shapes alone are drawn on the workers at finishPictures; text on this thread meanwhile (the
    // text engine keeps its layouts and fonts for one thread).
    void paintLater(std::shared_ptr<Bitmap> bitmap, const Element& e, Matrix toDevice);
    void paintText(Bitmap& bitmap, const TextField& field, const Matrix& toDevice);
    // A picture shrinking past what resampling it shows well, averaged down to half its size until it
    // fits, rather than drawn again; false when it does not fit that way (then it is drawn again).
    bool halveToFit(ContentEntry& entry, const Element& e, double sx, double sy);
    // A newly shown element's picture taken from the pool as drawn at the step of scale of an
    // animation or, while it scales, at any scale it can be resampled from (turning, at any angle
    // too), resampled to where it is shown; false when the pool holds none. The picture it
    // replaces goes to the pool.
    bool takeScaledFromPool(ContentEntry& entry, const Element& e, const Rect& bounds, const Matrix& m,
                            const Rect& stageRect, bool scaling);
    void rasterise(ContentEntry& entry, const Element& e, const Rect& bounds, const Matrix& raster,
                   const Matrix& m, const Rect& stageRect);
    void paintMasked(const MaskedLater& later);
    // The painted masked picture of exactly that art that another element not asked for this
    // frame holds (a popup's copy painted ahead, dropped as the popup is built), taken from it.
    std::shared_ptr<Bitmap> takeSameMasked(const MaskedArt& art, const Element& e);
    // Whether a masked picture may be resampled rather than painted again under the stage's new
    // place for it (stageToPicture: from the stage to the picture painted earlier): while the
    // element or its popup scales, and not stretched past what resampling shows well.
    static bool resamplesWhileScaling(const Element& e, const Matrix& stageToPicture);
    // The subtree under toDevice cut by the mask under maskToDevice, as its picture shows it.
    static MaskedArt describeMasked(const Element& e, const Matrix& toDevice, const Element& mask,
                                    const Matrix& maskToDevice);
    void paintTree(cairo_t* cr, const Element& e, const Matrix& toDevice, bool isRoot);
    // A picture of that size counted in the frame's stats, its pixels not allocated yet.
    std::shared_ptr<Bitmap> newBitmap(int width, int height, const Element& e);
    // The picture another element shows of exactly the entry's shapes, raster and region, painted
    // or to be painted (the shop's cells of one column), or null. None of a picture as wide as the
    // stage, whose pixels a backdrop may take.
    std::shared_ptr<Bitmap> samePictureShown(const ContentEntry& entry, const Rect& stageRect) const;
    void pool(ContentEntry& entry);
    // The pictures not asked for this frame, to the pool or away.
    void letGoOfUnasked();
    // Trims the heap once the frame let go of enough.
    void returnDroppedMemory();

    CairoTextEngine& text_;
    std::map<const Element*, ContentEntry> content_;
    std::map<const Element*, MaskedEntry> masked_;
    std::uint64_t frame_ = 1;
    std::size_t picturesBytes_ = 0;  // see beginFrame
    std::size_t replacedBytes_ = 0;  // pixels of the pictures drawn anew in their place this frame
    std::uint64_t bitmapVersion_ = 0;
    RasterStats stats_;
    PicturePool pool_;
    PaintWorkers workers_;
    PictureBatch pictures_;
    // The frame's new pictures of text, painted at finishPictures.
    struct TextLater {
        std::shared_ptr<Bitmap> bitmap;
        const TextField* field;
        Matrix toDevice;
    };
    std::vector<TextLater> textLater_;
    std::vector<MaskedLater> maskedLater_;
    bool anew_ = false;
};

// The rectangle a path outlines when it is one axis-aligned rectangle of straight lines.
std::optional<Rect> axisRectangle(const std::vector<PathOp>& ops);

// True when the element draws anything of its own.
bool hasContent(const Element& e);

}  // namespace vimble
