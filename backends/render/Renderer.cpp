// Flattening the display tree: visibility, alpha, masks as clips, and each element's picture.
#include "backends/render/Renderer.hpp"

#include <algorithm>

namespace vimble {

namespace {

constexpr double kAxisTolerance = 1e-9;
// Pictures of art no longer shown are kept up to this many stages' worth of pixels: enough for the
// splash's backdrop, which each screen of the start builds again.
constexpr double kPoolStages = 1.5;

// The stage rectangle a mask covers when it is one axis-aligned rectangle on screen.
std::optional<Rect> rectangleOnStage(const Element& mask) {
    if (mask.numChildren() != 0 || mask.graphics().shapes().size() != 1) return std::nullopt;
    Matrix m = mask.concatenatedMatrix();
    if (std::abs(m.b) > kAxisTolerance || std::abs(m.c) > kAxisTolerance) return std::nullopt;
    auto r = axisRectangle(mask.graphics().shapes()[0].ops);
    if (!r) return std::nullopt;
    return m.transformRect(*r);
}

}  // namespace

Renderer::Renderer(const std::filesystem::path& artDir)
    : fonts_(artDir / "fonts"), text_(fonts_), cache_(text_, PaintWorkers::defaultThreads()) {}

const DrawList& Renderer::build(Stage& stage) {
    list_.width = stage.stageWidth();
    list_.height = stage.stageHeight();
    list_.background = Colour::hex(0x000000);
    list_.quads.clear();
    stageRect_ = {0, 0, double(list_.width), double(list_.height)};
    cache_.beginFrame(static_cast<std::size_t>(kPoolStages * 4 * list_.width * list_.height));
    walk(stage, Matrix{}, 1.0, std::nullopt);
    cache_.finishPictures();
    cache_.endFrame();
    dropHiddenQuads();
    return list_;
}

void Renderer::dropHiddenQuads() {
    // Full-screen backdrops stack up (the splash under the challenge's plank wall under the table):
    // drawing what a later opaque picture covers only costs time.
    std::vector<Rect> covers;  // opaque rects of the quads in front, walking from the front
    std::vector<bool> hidden(list_.quads.size(), false);
    for (size_t i = list_.quads.size(); i-- > 0;) {
        const DrawQuad& q = list_.quads[i];
        Rect r = placedArea(q);
        for (const Rect& c : covers)
            if (r.x >= c.x && r.y >= c.y && r.right() <= c.right() && r.bottom() <= c.bottom())
                hidden[i] = true;
        if (hidden[i]) continue;
        if (auto area = opaqueArea(q)) covers.push_back(*area);
    }
    size_t kept = 0;
    for (size_t i = 0; i < list_.quads.size(); ++i)
        if (!hidden[i]) list_.quads[kept++] = std::move(list_.quads[i]);
    list_.quads.resize(kept);
}

void Renderer::walk(const Element& e, const Matrix& parent, double parentAlpha, std::optional<Rect> clip) {
    if (!e.visible || e.isMask()) return;
    double alpha = parentAlpha * std::clamp(e.alpha, 0.0, 1.0);
    if (alpha <= 0) return;
    Matrix m = parent * e.localMatrix();
    if (const Element* mask = e.mask()) {
        if (auto r = rectangleOnStage(*mask)) {
            clip = clip ? intersect(*clip, *r) : *r;
            if (clip->empty()) return;
        } else {
            if (auto q = cache_.maskedQuad(e, m, stageRect_)) {
                q->alpha = alpha;
                q->clip = clip;
                list_.quads.push_back(std::move(*q));
            }
            return;
        }
    }
    if (auto q = cache_.contentQuad(e, m, stageRect_)) {
        q->alpha = alpha;
        q->clip = clip;
        list_.quads.push_back(std::move(*q));
    }
    for (size_t i = 0; i < e.numChildren(); ++i) walk(*e.getChildAt(i), m, alpha, clip);
}

}  // namespace vimble
