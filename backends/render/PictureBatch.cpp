// Cutting a frame's new pictures into paint jobs and running them on the paint threads.
#include "backends/render/PictureBatch.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "backends/render/CairoPaint.hpp"

namespace vimble {

namespace {

struct Job {
    std::size_t pixels = 0;  // what it costs, roughly
    std::function<void()> run;
};

bool opaque(std::uint32_t pixel) {
    return (pixel >> 24) == 0xFF;
}

void runLargestFirst(PaintWorkers& workers, std::vector<Job>& jobs,
                     const std::function<void()>& callerFirst = {}) {
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const Job& x, const Job& y) { return x.pixels > y.pixels; });
    std::vector<std::function<void()>> runs;
    runs.reserve(jobs.size());
    for (Job& j : jobs) runs.push_back(std::move(j.run));
    workers.run(runs, callerFirst);
}

}  // namespace

OpaqueRun opaqueRunThroughMiddle(const Bitmap& b, int y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(b.pixels.data() + static_cast<size_t>(y) * b.stride);
    const int cx = b.width / 2;
    if (!opaque(row[cx])) return {cx, cx};
    int x0 = cx, x1 = cx + 1;
    while (x0 > 0 && opaque(row[x0 - 1])) --x0;
    while (x1 < b.width && opaque(row[x1])) ++x1;
    return {x0, x1};
}

Rect opaquePartOfRuns(const std::vector<OpaqueRun>& runs, int width, int height) {
    if (width < 3 || height < 3) return {};
    const int cy = height / 2;
    const OpaqueRun middle = runs[static_cast<size_t>(cy)];
    if (middle.x1 <= middle.x0) return {};
    auto across = [&](int y) {
        const OpaqueRun& r = runs[static_cast<size_t>(y)];
        return r.x0 <= middle.x0 && r.x1 >= middle.x1;
    };
    int y0 = cy, y1 = cy + 1;
    while (y0 > 0 && across(y0 - 1)) --y0;
    while (y1 < height && across(y1)) ++y1;
    return {double(middle.x0), double(y0), double(middle.x1 - middle.x0), double(y1 - y0)};
}

Rect opaquePart(const Bitmap& b) {
    if (b.width < 3 || b.height < 3) return {};
    std::vector<OpaqueRun> runs(static_cast<size_t>(b.height));
    for (int y = 0; y < b.height; ++y) runs[static_cast<size_t>(y)] = opaqueRunThroughMiddle(b, y);
    return opaquePartOfRuns(runs, b.width, b.height);
}

void paintRows(Bitmap& bitmap, const Graphics& graphics, const Matrix& toDevice, int y0, int y1) {
    // A surface over these rows alone: the band cannot touch the rows another thread paints.
    SurfacePtr surface(
        cairo_image_surface_create_for_data(bitmap.pixels.data() + static_cast<size_t>(y0) * bitmap.stride,
                                            CAIRO_FORMAT_ARGB32, bitmap.width, y1 - y0, bitmap.stride));
    ContextPtr cr(cairo_create(surface.get()));
    cairo_matrix_t cm = toCairo(Matrix::translate(0, -y0) * toDevice);
    cairo_set_matrix(cr.get(), &cm);
    paintGraphics(cr.get(), graphics);
    cr.reset();
    cairo_surface_flush(surface.get());
}

void PictureBatch::add(std::shared_ptr<Bitmap> bitmap, const Graphics& graphics, const Matrix& toDevice) {
    pictures_.push_back({std::move(bitmap), &graphics, nullptr, toDevice, {}, {}, false});
}

bool PictureBatch::unfinished(const Bitmap& b) const {
    return std::any_of(pictures_.begin(), pictures_.end(),
                       [&](const Picture& p) { return p.bitmap.get() == &b; });
}

std::vector<Bitmap*> PictureBatch::paint(PaintWorkers& workers, const Shown& shown, const SeenRows& seen,
                                         std::size_t aheadPixels, const std::function<void()>& onThisThread) {
    // A picture put off whose element has gone, or was drawn anew, is not worth finishing.
    std::erase_if(pictures_, [](const Picture& p) { return p.bitmap.use_count() == 1; });
    auto pixelsOf = [](const Picture& p, const Band& b) {
        return static_cast<std::size_t>(b.y1 - b.y0) * static_cast<std::size_t>(p.bitmap->width);
    };
    std::vector<std::pair<Picture*, Band*>> chosen;
    std::size_t seenPixels = 0;
    for (Picture& p : pictures_) {
        if (p.bands.empty()) cutIntoBands(p, workers.threads() > 0);
        for (Band& band : p.bands) {
            if (band.painted || !seen(*p.bitmap, band.y0, band.y1)) continue;
            band.chosen = true;
            chosen.push_back({&p, &band});
            seenPixels += pixelsOf(p, band);
        }
    }
    // Then what is not seen yet, oldest first, within what the frame left of the budget.
    std::size_t budget = aheadPixels > seenPixels ? aheadPixels - seenPixels : 0;
    for (Picture& p : pictures_) {
        for (Band& band : p.bands) {
            if (band.painted || band.chosen) continue;
            if (pixelsOf(p, band) > budget) {
                budget = 0;
                break;
            }
            budget -= pixelsOf(p, band);
            band.chosen = true;
            chosen.push_back({&p, &band});
        }
    }

    // Pixels first, then the bands. A picture of one band is cleared and painted in one job beside
    // the bands, not before them: a small picture with a soft shadow (the branding's logo) would
    // hold up every band of the frame. A picture not shown at all gets its pixels when its first
    // band is painted.
    std::vector<Job> allocations, bands;
    for (Picture& p : pictures_) {
        if (p.allocated) continue;
        if (!shown(*p.bitmap) &&
            std::none_of(p.bands.begin(), p.bands.end(), [](const Band& b) { return b.chosen; }))
            continue;
        p.allocated = true;
        Bitmap& b = *p.bitmap;
        Band& first = p.bands.front();
        if (p.bands.size() == 1 && first.chosen) {
            first.chosen = false;  // painted here
            first.painted = true;
            bands.push_back({pixelsOf(p, first), [&p, &b] {
                                 allocatePixels(b);
                                 paintRows(b, *p.graphics, p.toDevice, 0, b.height);
                                 noteRuns(p, 0, b.height);
                             }});
        } else {
            // Each band clears its own rows as it is painted, so the picture's memory is touched
            // on the threads that paint it, a band at a time: one thread clearing a full-HD
            // backdrop took 4-8 ms of a screen's first frame while the others waited, and as much
            // of the first frame that paints it ahead. Rows not painted yet are seen by no frame.
            allocations.push_back({pixelsOf(p, first), [&b] { allocateUnclearedPixels(b); }});
        }
    }
    for (const auto& choice : chosen) {
        // Named, not bound: clang before 16 cannot capture a structured binding.
        Picture* p = choice.first;
        Band* band = choice.second;
        if (!band->chosen) continue;
        band->chosen = false;
        band->painted = true;
        bands.push_back({pixelsOf(*p, *band), [p, band] {
                             clearRows(*p->bitmap, band->y0, band->y1);
                             paintRows(*p->bitmap, *p->graphics, p->toDevice, band->y0, band->y1);
                             noteRuns(*p, band->y0, band->y1);
                         }});
    }
    // The caller's own work goes beside the larger run.
    auto pixelsOfAll = [](const std::vector<Job>& jobs) {
        std::size_t n = 0;
        for (const Job& j : jobs) n += j.pixels;
        return n;
    };
    const bool besideBands = pixelsOfAll(bands) > pixelsOfAll(allocations);
    runLargestFirst(workers, allocations, besideBands ? std::function<void()>{} : onThisThread);
    runLargestFirst(workers, bands, besideBands ? onThisThread : std::function<void()>{});

    paintedPixels_ = 0;
    for (auto [p, band] : chosen) paintedPixels_ += pixelsOf(*p, *band);
    std::vector<Bitmap*> changed;
    for (auto [p, band] : chosen)
        if (changed.empty() || changed.back() != p->bitmap.get()) changed.push_back(p->bitmap.get());
    auto finished = [](const Picture& p) {
        return std::all_of(p.bands.begin(), p.bands.end(), [](const Band& b) { return b.painted; });
    };
    for (Picture& p : pictures_) {
        if (!finished(p)) continue;
        Bitmap& b = *p.bitmap;
        b.opaquePart = opaquePartOfRuns(p.runs, b.width, b.height);
    }
    std::erase_if(pictures_, finished);
    // What waits for a later frame keeps its own copy of the shapes: the element may change or go.
    for (Picture& p : pictures_) {
        if (p.kept) continue;
        p.kept = std::make_unique<Graphics>(*p.graphics);
        p.graphics = p.kept.get();
    }
    return changed;
}

void PictureBatch::noteRuns(Picture& p, int y0, int y1) {
    // Each band notes its own rows; the opaque part is found once all are in.
    if (p.bitmap->width < 3) return;
    for (int y = y0; y < y1; ++y) p.runs[static_cast<size_t>(y)] = opaqueRunThroughMiddle(*p.bitmap, y);
}

void PictureBatch::cutIntoBands(Picture& p, bool threads) {
    const Bitmap& b = *p.bitmap;
    p.runs.resize(static_cast<size_t>(b.height));
    const std::size_t width = std::max<std::size_t>(1, static_cast<std::size_t>(b.width));
    if (!threads || width * static_cast<std::size_t>(b.height) < 2 * kBandPixels) {
        p.bands.push_back({0, b.height});
        return;
    }
    // Never over a band's pixels: bands a row over it left most of the frame's budget to paint
    // ahead unused, and the one band it took to a single thread.
    const int rows = static_cast<int>(std::max<std::size_t>(1, kBandPixels / width));
    for (int y = 0; y < b.height; y += rows) p.bands.push_back({y, std::min(b.height, y + rows)});
}

}  // namespace vimble
