// One manager for everything timed: property tweens, curved-path tweens, delayed calls and repeating
// timers. Targets are held by handle, so an element that is detached simply drops out: no value is
// written to it and no callback of its runs.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/display/Element.hpp"
#include "runtime/motion/Easing.hpp"

namespace vimble {

using Ms = std::chrono::milliseconds;

enum class Prop { X, Y, ScaleX, ScaleY, Alpha, Rotation, Scale /* both scales */ };

struct PropTarget {
    Prop prop;
    double value;
};

struct TweenOptions {
    Ease ease = Ease::Linear;
    Ms delay{0};
    std::function<void()> onComplete;
};

// A point of a curved path, relative to nothing: absolute x and y in the parent's space.
struct PathPoint {
    double x = 0, y = 0, alpha = 1;
};

// Handles are ids that are never reused: a stale handle cancels nothing.
struct TweenHandle {
    std::uint64_t id = 0;
};
struct CallHandle {
    std::uint64_t id = 0;
};
struct TimerHandle {
    std::uint64_t id = 0;
};

class Motion {
public:
    // Tweens the listed properties from their values when the tween starts (after its delay) to
    // the given ones. Starting replaces any running tween of the same property on the same target,
    // and making it drops those properties from a tween of the target still waiting for its delay.
    TweenHandle to(Element& target, Ms duration, std::initializer_list<PropTarget> props,
                   TweenOptions options = {});
    // Moves x, y and alpha along a smooth curve from where the target is through the points in order.
    TweenHandle along(Element& target, Ms duration, std::vector<PathPoint> points, TweenOptions options = {});
    bool isTweening(const Element& target) const;
    // Cancels without running completions.
    void cancel(TweenHandle h);
    void cancelTweensOf(const Element& target);

    // Runs fn after delay. key names the operation, so all its pending calls can be cancelled at
    // once; a target, when given, cancels the call if it is detached first.
    CallHandle delayedCall(Ms delay, std::string key, std::function<void()> fn, Element* target = nullptr);
    void cancel(CallHandle h);
    void cancelCalls(const std::string& key);
    bool hasPendingCall(const std::string& key) const;

    // Ticks every interval; repeatCount 0 ticks for ever. onTick gets the tick number from 1.
    TimerHandle startTimer(Ms interval, int repeatCount, std::function<void(int)> onTick,
                           std::function<void()> onComplete = {});
    void stop(TimerHandle h);
    bool running(TimerHandle h) const;

    // Frame steps, called by the runtime in this order with the clock's current time.
    void tickTimers(Ms now);
    // Three passes: start tweens whose delay is over, advance every tween, then remove the finished
    // ones and run their completions; then the delayed calls that are due, in order of due time.
    void tickTweensAndCalls(Ms now);

    void setNow(Ms now) { now_ = now; }
    Ms now() const { return now_; }
    size_t tweenCount() const;
    size_t callCount() const;
    size_t timerCount() const;

private:
    struct Channel {
        Prop prop;
        double from = 0, to = 0;
        bool active = true;
    };
    struct Tween {
        std::uint64_t id;
        ElementRef target;
        Ms startAt;
        Ms duration;
        Ease ease;
        std::vector<Channel> channels;
        std::vector<PathPoint> path;
        PathPoint pathStart;
        std::function<void()> onComplete;
        bool started = false;
        bool finished = false;
        bool dead = false;
        bool isPath = false;  // moves along path (which may be empty: it then stays where it is)
    };
    struct Call {
        std::uint64_t id;
        Ms due;
        std::string key;
        std::function<void()> fn;
        ElementRef target;
        bool hasTarget;
        bool dead = false;
    };
    struct Timer {
        std::uint64_t id;
        Ms interval;
        Ms next;
        int repeatCount;
        int count = 0;
        std::function<void(int)> onTick;
        std::function<void()> onComplete;
        bool dead = false;
    };

    void start(Tween& t);
    // Sets each target's restingAt from its running tweens of x and y and `scaling` while one scales
    // it, and clears them once none runs.
    void noteRestingPlaces();
    void dropWaitingOverlaps(const Tween& newer);
    // The older tween stops moving what the newer one moves.
    static void giveUpProperties(Tween& older, const Tween& newer);
    void apply(Tween& t, double progress);
    static void write(Element& e, Prop p, double v);
    static double read(const Element& e, Prop p);

    std::vector<Tween> tweens_;
    std::vector<ElementRef> sliding_;  // the targets given a restingAt
    std::vector<ElementRef> scaling_;  // the targets marked scaling
    std::vector<ElementRef> turning_;  // the targets marked turning
    std::vector<Call> calls_;
    std::vector<Timer> timers_;
    std::uint64_t nextId_ = 1;
    Ms now_{0};
};

}  // namespace vimble
