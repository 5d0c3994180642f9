// Firefly clusters: emitted once a second for the whole run, each gone once its slowest ball fades.
#include "presentation/Fireflies.hpp"

#include <cmath>

#include "presentation/Presentation.hpp"
#include "runtime/art/ArtLibrary.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {
constexpr const char* kGlowArt[] = {"globall_sprite", "globall_sprite2", "globall_sprite3"};
}  // namespace

void Presentation::START_EMITION_FIREFLY() {
    const double atX = shell().randomRange_inclusive(0, stageRef().stageWidth());
    const double atY = shell().randomRange_inclusive(0, stageRef().stageHeight());
    // -1 or 0, each half of the time.
    const auto direction = static_cast<std::int32_t>(runtime().random().next() * 2) - 1;
    EMIT_RANDOMN_FLY_PARTICLES(atX, atY, direction);
    motion().delayedCall(Ms{1000}, "START_EMITION_FIREFLY", [this] { START_EMITION_FIREFLY(); });
}

void Presentation::EMIT_RANDOMN_FLY_PARTICLES(double atX, double atY, std::int32_t direction) {
    auto emitter = std::make_unique<Particle_flying_rand>(*this);
    emitter->name = Particle_flying_rand::kInstanceName;
    emitter->x = atX;
    emitter->y = atY;
    emitter->Direction = direction;
    addChild(std::move(emitter));
}

Particle_flying_rand::Particle_flying_rand(GameRoot& root) : root_(root) {
    className = "Particle_flying_rand";
    // A decoration: presses go through to what lies under it.
    mouseEnabled = false;
    mouseChildren = false;
}

void Particle_flying_rand::onFirstShown() {
    num_glow_balll = 3;
    counter = 0;
    D_R = root_.DEVICE_RATIO;
    GenerateParticle();
}

void Particle_flying_rand::GenerateParticle() {
    for (int i = 0; i < num_glow_balll; ++i) create_glowballs(i, 0, 0);
}

void Particle_flying_rand::create_glowballs(int index, double startX, double startY) {
    const double s = getRandom(0.5, 1.5);
    const auto duration = Ms{static_cast<std::int64_t>(std::lround(getRandom(0.5, 1.5) * 1000))};
    const int art = static_cast<int>(randomRange_inclusive(1, 3));
    auto ball = root_.runtime().art().build(kGlowArt[art - 1]);
    ball->x = startX;
    ball->y = startY;
    ball->alpha = 1;
    ball->scaleX = ball->scaleY = s * root_.DEVICE_RATIO;
    const std::string ballName = "fball" + std::to_string(index);
    ball->name = ballName;
    Element& placed = addChild(std::move(ball));

    // The lower bound of dx is -200 itself, not scaled; both are cut toward zero before the sign.
    const double dx = std::trunc(getRandom(-200, 200 * D_R)) * Direction;
    const double dy = std::trunc(getRandom(-50 * D_R, 50 * D_R)) * Direction;
    root_.motion().along(
        placed, duration,
        {{startX + dx / 4, startY + dx / 4, 1},
         {startX + dx / 3, startY + dy / 3, 1},
         {startX + dx + dy, startY + dy, 0}},
        {.ease = Ease::CubicOut, .onComplete = [this, ballName, index] { kill_ball(ballName, index); }});
}

void Particle_flying_rand::kill_ball(const std::string& ballName, int /*index*/) {
    if (Element* ball = getChildByName(ballName)) removeChild(*ball);
    if (++counter > 2) kill();
}

void Particle_flying_rand::removeallchild() {
    while (numChildren() > 0) removeChildAt(numChildren() - 1);
    if (Element* p = parent()) p->removeChild(*this);
}

double Particle_flying_rand::randomRange_inclusive(double a, double b) {
    return root_.shell().randomRange_inclusive(a, b);
}

double Particle_flying_rand::getRandom(double a, double b) {
    return a + root_.runtime().random().next() * (b - a);
}

}  // namespace vimble
