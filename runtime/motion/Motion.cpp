// Tweens, curved paths, delayed calls and timers, advanced once per frame.
#include "runtime/motion/Motion.hpp"

#include <algorithm>
#include <cmath>

namespace vimble {

namespace {

// Catmull-Rom between b and c, with a and d as the neighbours.
double catmull(double a, double b, double c, double d, double u) {
    return 0.5 * ((2 * b) + (-a + c) * u + (2 * a - 5 * b + 4 * c - d) * u * u +
                  (-a + 3 * b - 3 * c + d) * u * u * u);
}

}  // namespace

TweenHandle Motion::to(Element& target, Ms duration, std::initializer_list<PropTarget> props,
                       TweenOptions options) {
    Tween t{nextId_++, ElementRef(&target),          now_ + options.delay, duration, options.ease, {}, {},
            {},        std::move(options.onComplete)};
    for (const PropTarget& p : props) {
        if (p.prop == Prop::Scale) {
            t.channels.push_back({Prop::ScaleX, 0, p.value});
            t.channels.push_back({Prop::ScaleY, 0, p.value});
        } else {
            t.channels.push_back({p.prop, 0, p.value});
        }
    }
    dropWaitingOverlaps(t);
    tweens_.push_back(std::move(t));
    if (options.delay <= Ms{0}) start(tweens_.back());
    return {tweens_.back().id};
}

void Motion::dropWaitingOverlaps(const Tween& newer) {
    // The newest tween of a property wins: one still waiting for its delay would otherwise start
    // later and undo it (a slide-in outliving the exit that followed it).
    for (Tween& older : tweens_)
        if (!older.started && !older.dead && older.target == newer.target) giveUpProperties(older, newer);
}

void Motion::giveUpProperties(Tween& older, const Tween& newer) {
    bool anyLeft = false;
    for (Channel& oc : older.channels) {
        for (const Channel& c : newer.channels)
            if (oc.prop == c.prop) oc.active = false;
        anyLeft = anyLeft || oc.active;
    }
    // A tween left with nothing to move is gone, and its completion never runs.
    if (!anyLeft) older.dead = true;
}

TweenHandle Motion::along(Element& target, Ms duration, std::vector<PathPoint> points, TweenOptions options) {
    Tween t{nextId_++,
            ElementRef(&target),
            now_ + options.delay,
            duration,
            options.ease,
            {},
            std::move(points),
            {},
            std::move(options.onComplete)};
    t.isPath = true;
    // The path owns x, y and alpha, so it replaces tweens of those like any other tween would.
    t.channels = {{Prop::X, 0, 0}, {Prop::Y, 0, 0}, {Prop::Alpha, 0, 0}};
    dropWaitingOverlaps(t);
    tweens_.push_back(std::move(t));
    if (options.delay <= Ms{0}) start(tweens_.back());
    return {tweens_.back().id};
}

void Motion::start(Tween& t) {
    Element* e = t.target.get();
    if (!e) {
        t.dead = true;
        return;
    }
    t.started = true;
    for (Channel& c : t.channels) c.from = read(*e, c.prop);
    if (t.isPath) t.pathStart = {e->x, e->y, e->alpha};
    // Replace the same properties in other running tweens of this target.
    for (Tween& other : tweens_) {
        if (&other == &t || !other.started || other.dead || other.finished || !(other.target == t.target))
            continue;
        giveUpProperties(other, t);
    }
}

double Motion::read(const Element& e, Prop p) {
    switch (p) {
        case Prop::X:
            return e.x;
        case Prop::Y:
            return e.y;
        case Prop::ScaleX:
            return e.scaleX;
        case Prop::ScaleY:
            return e.scaleY;
        case Prop::Alpha:
            return e.alpha;
        case Prop::Rotation:
            return e.rotation;
        case Prop::Scale:
            return e.scaleX;
    }
    return 0;
}

void Motion::write(Element& e, Prop p, double v) {
    switch (p) {
        case Prop::X:
            e.x = v;
            break;
        case Prop::Y:
            e.y = v;
            break;
        case Prop::ScaleX:
            e.scaleX = v;
            break;
        case Prop::ScaleY:
            e.scaleY = v;
            break;
        case Prop::Alpha:
            e.alpha = v;
            break;
        case Prop::Rotation:
            e.rotation = v;
            break;
        case Prop::Scale:
            e.scaleX = e.scaleY = v;
            break;
    }
}

void Motion::apply(Tween& t, double progress) {
    Element* e = t.target.get();
    if (!e) return;
    double k = ease(t.ease, progress);
    if (!t.isPath) {
        for (const Channel& c : t.channels)
            if (c.active) write(*e, c.prop, progress >= 1 ? c.to : c.from + (c.to - c.from) * k);
        return;
    }
    std::vector<PathPoint> pts;
    pts.reserve(t.path.size() + 1);
    pts.push_back(t.pathStart);
    pts.insert(pts.end(), t.path.begin(), t.path.end());
    const int segments = static_cast<int>(pts.size()) - 1;
    PathPoint out = pts.back();
    if (progress < 1) {
        double s = std::clamp(k, 0.0, 1.0) * segments;
        int i = std::min(static_cast<int>(s), segments - 1);
        double u = s - i;
        auto at = [&](int j) { return pts[static_cast<size_t>(std::clamp(j, 0, segments))]; };
        PathPoint a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
        out = {catmull(a.x, b.x, c.x, d.x, u), catmull(a.y, b.y, c.y, d.y, u),
               b.alpha + (c.alpha - b.alpha) * u};
    }
    const bool ownsX = t.channels[0].active, ownsY = t.channels[1].active, ownsAlpha = t.channels[2].active;
    if (ownsX) e->x = out.x;
    if (ownsY) e->y = out.y;
    if (ownsAlpha) e->alpha = out.alpha;
}

bool Motion::isTweening(const Element& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Tween& t) { return !t.dead && !t.finished && t.target.get() == &target; });
}

void Motion::cancel(TweenHandle h) {
    for (Tween& t : tweens_)
        if (t.id == h.id) t.dead = true;
}

void Motion::cancelTweensOf(const Element& target) {
    for (Tween& t : tweens_)
        if (t.target.get() == &target) t.dead = true;
}

CallHandle Motion::delayedCall(Ms delay, std::string key, std::function<void()> fn, Element* target) {
    calls_.push_back(
        {nextId_++, now_ + delay, std::move(key), std::move(fn), ElementRef(target), target != nullptr});
    return {calls_.back().id};
}

void Motion::cancel(CallHandle h) {
    for (Call& c : calls_)
        if (c.id == h.id) c.dead = true;
}

void Motion::cancelCalls(const std::string& key) {
    for (Call& c : calls_)
        if (c.key == key) c.dead = true;
}

bool Motion::hasPendingCall(const std::string& key) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return !c.dead && c.key == key; });
}

TimerHandle Motion::startTimer(Ms interval, int repeatCount, std::function<void(int)> onTick,
                               std::function<void()> onComplete) {
    interval = std::max(interval, Ms{1});
    timers_.push_back(
        {nextId_++, interval, now_ + interval, repeatCount, 0, std::move(onTick), std::move(onComplete)});
    return {timers_.back().id};
}

void Motion::stop(TimerHandle h) {
    for (Timer& t : timers_)
        if (t.id == h.id) t.dead = true;
}

bool Motion::running(TimerHandle h) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.id == h.id && !t.dead; });
}

void Motion::tickTimers(Ms now) {
    now_ = now;
    // Index loop: a tick may start or stop timers.
    for (size_t i = 0; i < timers_.size(); ++i) {
        while (!timers_[i].dead && timers_[i].next <= now) {
            Timer& t = timers_[i];
            int count = ++t.count;
            t.next += t.interval;
            bool last = t.repeatCount > 0 && count >= t.repeatCount;
            auto onTick = t.onTick;
            if (onTick) onTick(count);
            // Stopped from inside its tick: cancelled, so no completion even on the last tick.
            if (timers_[i].dead || !last) continue;
            timers_[i].dead = true;
            if (auto onComplete = timers_[i].onComplete) onComplete();
        }
    }
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
}

void Motion::tickTweensAndCalls(Ms now) {
    now_ = now;
    const size_t count = tweens_.size();  // tweens made by completions wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        Tween& t = tweens_[i];
        if (!t.dead && !t.target) t.dead = true;
        if (!t.dead && !t.started && t.startAt <= now) start(tweens_[i]);
    }
    for (size_t i = 0; i < count; ++i) {
        Tween& t = tweens_[i];
        if (t.dead || !t.started) continue;
        double progress =
            t.duration.count() <= 0 ? 1.0 : double((now - t.startAt).count()) / double(t.duration.count());
        progress = std::min(progress, 1.0);
        apply(t, progress);
        if (progress >= 1) t.finished = true;
    }
    // Completions run in start order. The finished tweens stay listed until all have run, so a
    // completion that cancels another finished tween, or detaches its target, stops its completion.
    for (size_t i = 0; i < count; ++i) {
        Tween& t = tweens_[i];
        if (!t.finished || t.dead) continue;
        t.dead = true;
        if (!t.target || !t.onComplete) continue;
        auto fn = std::move(t.onComplete);  // t may move: a completion can start tweens
        fn();
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.dead || t.finished; });

    // Due calls in order of due time, then of scheduling; calls scheduled now wait for a later frame.
    // They stay in the list while others run, so a call can still cancel a later one of this frame.
    std::vector<std::pair<Ms, std::uint64_t>> due;
    for (Call& c : calls_) {
        if (!c.dead && c.hasTarget && !c.target) c.dead = true;
        if (!c.dead && c.due <= now) due.emplace_back(c.due, c.id);
    }
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, id] : due) {
        auto it = std::find_if(calls_.begin(), calls_.end(), [id = id](const Call& c) { return c.id == id; });
        if (it == calls_.end() || it->dead || (it->hasTarget && !it->target)) continue;
        it->dead = true;
        auto fn = std::move(it->fn);
        // Inside the call, time is when it was due, not the frame that ran it: a call that
        // schedules itself again (the timer's seconds) keeps its beat instead of drifting a frame
        // late each time.
        now_ = at;
        fn();
    }
    now_ = now;
    std::erase_if(calls_, [](const Call& c) { return c.dead; });
    noteRestingPlaces();
}

void Motion::noteRestingPlaces() {
    for (const ElementRef& e : sliding_)
        if (Element* element = e.get()) element->restingAt.reset();
    sliding_.clear();
    for (const ElementRef& e : scaling_)
        if (Element* element = e.get()) element->scaling = false;
    scaling_.clear();
    for (const ElementRef& e : turning_)
        if (Element* element = e.get()) element->turning = false;
    turning_.clear();
    for (const Tween& t : tweens_) {
        Element* e = t.target.get();
        if (!e || !t.started || t.dead || t.finished || t.isPath) continue;
        for (const Channel& c : t.channels) {
            if (!c.active) continue;
            if (c.prop == Prop::Scale || c.prop == Prop::ScaleX || c.prop == Prop::ScaleY) {
                if (!e->scaling) scaling_.push_back(e);
                e->scaling = true;
            }
            if (c.prop == Prop::Rotation) {
                if (!e->turning) turning_.push_back(e);
                e->turning = true;
            }
            if (c.prop != Prop::X && c.prop != Prop::Y) continue;
            if (!e->restingAt) sliding_.push_back(e);
            Point rest = e->restingAt.value_or(Point{e->x, e->y});
            (c.prop == Prop::X ? rest.x : rest.y) = c.to;
            e->restingAt = rest;
        }
    }
}

size_t Motion::tweenCount() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.dead; }));
}

size_t Motion::timerCount() const {
    return static_cast<size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.dead; }));
}

size_t Motion::callCount() const {
    return static_cast<size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.dead; }));
}

}  // namespace vimble
