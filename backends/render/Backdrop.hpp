// The large back layers of a screen (the challenge's plank wall and table) flattened into one
// picture, the first one's, once they stay put, the others' pixels let go meanwhile;
// also while the screen is only painted ahead, hidden, so it is flattened when it shows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "backends/render/DrawList.hpp"
#include "backends/render/PicturePool.hpp"

namespace vimble {

class ArtCache;

class Backdrop {
public:
    // Layers stay put this long (a third of a second) before they are flattened...
    static constexpr int kSteadyFrames = 20;
    // ...and only pictures across the stage's whole width, of at least this share of its pixels,
    // are layers.
    static constexpr double kLayerShare = 1.0 / 8;
    // A backdrop whose layers neither the list nor what is painted ahead holds waits for them as
    // long as the pool keeps their pictures (without pixels), for the same art built again in the
    // same place: the challenge's copy under the menu taking the torn-down challenge's pictures.
    static constexpr int kDormantFrames = int(PicturePool::kKeptFrames);

    // Call once the frame's pictures are asked for, before they are painted, with the quads an
    // opaque one in front hides, and the quads of what is only painted ahead: when neither the
    // list nor those quads hold the flattened layers as they were (the list starting with them),
    // the backdrop goes, and the layers it let go of are painted again by the cache.
    void check(const DrawList& list, const std::vector<bool>& hidden, const DrawList& ahead, ArtCache& cache);
    // Call once the list is final: the backdrop takes the place of its layers in it. Otherwise, in
    // a frame that painted little (`quiet`), layers that stayed put long enough are flattened
    // (first those the list starts with, else a run of those painted ahead) and their pixels let go.
    void apply(DrawList& list, const DrawList& ahead, ArtCache& cache, bool quiet);

private:
    struct Layer {
        std::weak_ptr<const Bitmap> bitmap;  // a new picture at a freed one's address is not it
        std::uint64_t version = 0;
        Matrix transform;
        double alpha = 1;
        std::optional<Rect> clip;
        int steadyFrames = 0;  // 0: the quad is no layer
    };
    static bool same(const Layer& layer, const DrawQuad& q);
    static bool isLayer(const DrawQuad& q, int width, int height);
    // Where the flattened layers stand in the list, one after another from `first`, or nothing.
    std::optional<std::size_t> runIn(const DrawList& list, const std::vector<bool>* hidden) const;
    // Beside each quad of the list, how long it has stayed as it was (0 for no layer).
    static std::vector<Layer> track(const DrawList& list, const std::vector<Layer>& before);
    // The first run of at least two layers ready to flatten, starting at the list's start when
    // `atStart`: its first quad and length, or a length of 0.
    std::pair<std::size_t, std::size_t> flattenable(const DrawList& list, const std::vector<Layer>& layers,
                                                    bool atStart, const ArtCache& cache) const;
    // Whether it could: the first layer must be opaque over the whole stage.
    bool flatten(const DrawList& list, const std::vector<Layer>& layers, std::size_t first, std::size_t count,
                 ArtCache& cache);
    void substitute(DrawList& list) const;
    void forget();

    std::vector<Layer> shownLayers_, aheadLayers_;  // beside last frame's quads
    std::vector<Layer> flattened_;                  // what the backdrop shows, back to front
    bool standsInForList_ = false;     // the list starts with the layers (else they are painted ahead)
    int dormantFrames_ = 0;            // frames the layers have been nowhere, 0 while they are found
    std::shared_ptr<Bitmap> picture_;  // the first layer's pixels with the others over them
    Matrix place_;                     // where it is drawn: the first layer's place
    std::vector<std::weak_ptr<const Bitmap>> released_;  // pixels let go, not painted again yet
    std::uint64_t version_ = 0;
};

}  // namespace vimble
