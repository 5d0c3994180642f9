// The large back layers of a screen (the challenge's plank wall, table and top bar) flattened into
// one picture of the stage's size once they stay put, their own pictures' pixels let go meanwhile.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "backends/render/DrawList.hpp"

namespace vimble {

class ArtCache;

class Backdrop {
public:
    // Layers stay put this long (a second) before they are flattened...
    static constexpr int kSteadyFrames = 20;
    // ...and only pictures of at least this share of the stage's pixels are layers.
    static constexpr double kLayerShare = 1.0 / 8;

    // Call once the frame's pictures are asked for, before they are painted, with the quads an
    // opaque one in front hides: when the list no longer starts with the flattened layers as they
    // were, the backdrop goes, and the layers it let go of that the list still shows are painted
    // again by the cache in this frame.
    void check(const DrawList& list, const std::vector<bool>& hidden, ArtCache& cache);
    // Call once the list is final: the backdrop takes the place of its layers. Otherwise, in a
    // frame that painted little (`quiet`), layers that stayed put long enough are flattened and
    // their pixels let go.
    void apply(DrawList& list, ArtCache& cache, bool quiet);

private:
    struct Layer {
        std::weak_ptr<const Bitmap> bitmap;  // a new picture at a freed one's address is not it
        std::uint64_t version = 0;
        Matrix transform;
        double alpha = 1;
        std::optional<Rect> clip;
        int steadyFrames = 0;
    };
    static Layer layerOf(const DrawQuad& q);
    static bool same(const Layer& layer, const DrawQuad& q);
    // Counts how long the list's leading layers have stayed as they were.
    void track(const DrawList& list);
    // How many leading layers to flatten now, 0 for none.
    std::size_t flattenable(const DrawList& list, const ArtCache& cache) const;
    void flatten(DrawList& list, ArtCache& cache, std::size_t count);
    void substitute(DrawList& list) const;
    void forget();

    std::vector<Layer> layers_;     // the list's leading layers, as they were last frame
    std::vector<Layer> flattened_;  // what the backdrop shows, back to front
    std::shared_ptr<Bitmap> picture_;
    std::vector<std::weak_ptr<const Bitmap>> released_;  // pixels let go, not painted again yet
    std::uint64_t version_ = 0;
};

}  // namespace vimble
