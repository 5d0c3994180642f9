// The firefly decoration: every second a cluster of three glow balls drifts off a random point and fades.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/display/Element.hpp"

namespace vimble {

class GameRoot;

class Particle_flying_rand : public Element {
public:
    // Many emitters share this name at once; nobody looks one up.
    static constexpr const char* kInstanceName = "particle_flying_rand";
    explicit Particle_flying_rand(GameRoot& root);

    std::int32_t Direction = 0;  // multiplies every displacement; set before the emitter is shown
    std::int32_t num_glow_balll = 0;
    std::int32_t counter = 0;
    double D_R = 0;

    void GenerateParticle();
    void create_glowballs(int index, double startX, double startY);
    void kill_ball(const std::string& ballName, int index);
    void kill() { removeallchild(); }
    // Its balls first, front to back, then the emitter itself.
    void removeallchild();
    double randomRange_inclusive(double a, double b);
    double getRandom(double a, double b);

protected:
    void onFirstShown() override;

private:
    GameRoot& root_;
};

}  // namespace vimble
