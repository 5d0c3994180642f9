// Element lifetimes: detaching cancels tweens and calls of the element and its children, and
// anything may be removed or cancelled from inside a callback while a frame is being handled.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/runtime/HeadlessFixture.hpp"

namespace vimble::test {
namespace {

using Log = std::vector<std::string>;

// An element that writes its end into a log, with the values it had when it was destroyed.
class Probe : public Element {
public:
    Probe(std::shared_ptr<Log> log, std::string probeName) : log_(std::move(log)) {
        name = std::move(probeName);
        graphics().beginFill(0x336699);
        graphics().drawRect(0, 0, 100, 100);
        graphics().endFill();
    }
    ~Probe() override { log_->push_back("destroyed " + name); }

private:
    std::shared_ptr<Log> log_;
};

class LifetimeFixture : public HeadlessFixture {
public:
    std::shared_ptr<Log> log = std::make_shared<Log>();

    Probe& probe(std::string probeName, Element* parent = nullptr) {
        return (parent ? *parent : stage).addChild(std::make_unique<Probe>(log, std::move(probeName)));
    }
    std::function<void()> note(std::string line) {
        return [log = log, line] { log->push_back(line); };
    }
};

struct DetachCase {
    std::string name;
    bool detachParent;  // else only the child
};

class DetachingCancels : public LifetimeFixture, public ::testing::TestWithParam<DetachCase> {};

TEST_P(DetachingCancels, TweensAndCallsOfTheElementAndItsChildrenRunNoCallback) {
    const DetachCase& c = GetParam();
    Probe& popup = probe("popup");
    Probe& star = probe("star", &popup);
    motion.to(popup, Ms{200}, {{Prop::X, 100}}, {Ease::QuartOut, Ms{0}, note("popup tween done")});
    motion.to(star, Ms{200}, {{Prop::Alpha, 0}}, {Ease::Linear, Ms{0}, note("star tween done")});
    motion.to(star, Ms{200}, {{Prop::Scale, 2}}, {Ease::Linear, Ms{150}, note("star delayed tween done")});
    motion.along(star, Ms{200}, {{10, 10, 1}, {20, 0, 0}}, {Ease::CubicOut, Ms{0}, note("star path done")});
    motion.delayedCall(Ms{150}, "popup call", note("popup call"), &popup);
    motion.delayedCall(Ms{150}, "star call", note("star call"), &star);
    motion.delayedCall(Ms{300}, "unbound", note("unbound call"));
    frames(6);
    if (c.detachParent)
        stage.removeChild(popup);
    else
        popup.removeChild(star);
    frames(30);
    Log expected = c.detachParent ? Log{"destroyed popup", "destroyed star", "unbound call"}
                                  : Log{"destroyed star", "popup call", "popup tween done", "unbound call"};
    EXPECT_EQ(*log, expected);
    EXPECT_EQ(motion.tweenCount(), 0u);
    EXPECT_EQ(motion.callCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DetachingCancels,
                         ::testing::Values(DetachCase{"theParent", true}, DetachCase{"theChildOnly", false}),
                         CaseName{});

// One table for every kind of removal from inside a callback during a frame.
struct CallbackCase {
    std::string name;
    std::function<void(LifetimeFixture&)> arrange;
    int frames;
    Log expected;
};

class RemovalInsideCallbacks : public LifetimeFixture, public ::testing::TestWithParam<CallbackCase> {};

TEST_P(RemovalInsideCallbacks, IsSafeAndTakesEffectAtOnce) {
    const CallbackCase& c = GetParam();
    c.arrange(*this);
    frames(c.frames);
    EXPECT_EQ(*log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemovalInsideCallbacks,
    ::testing::Values(
        CallbackCase{"tweenCompletionDetachesItsOwnTarget",
                     [](LifetimeFixture& f) {
                         Probe& anim = f.probe("anim");
                         f.motion.to(anim, Ms{100}, {{Prop::Alpha, 0}},
                                     {Ease::QuartOut, Ms{0}, [&f, &anim] {
                                          f.stage.removeChild(anim);
                                          f.log->push_back("completion still sees " + anim.name);
                                      }});
                     },
                     10,
                     {"completion still sees anim", "destroyed anim"}},
        CallbackCase{"tweenCompletionDetachesAnElementWhoseTweenEndsTheSameFrame",
                     [](LifetimeFixture& f) {
                         Probe& a = f.probe("a");
                         Probe& b = f.probe("b");
                         f.motion.to(a, Ms{100}, {{Prop::X, 10}}, {Ease::Linear, Ms{0}, [&f, &b] {
                                                                       f.log->push_back("a done");
                                                                       f.stage.removeChild(b);
                                                                   }});
                         f.motion.to(b, Ms{100}, {{Prop::X, 10}}, {Ease::Linear, Ms{0}, f.note("b done")});
                     },
                     10,
                     {"a done", "destroyed b"}},
        CallbackCase{
            "tweenCompletionCancelsATweenEndingTheSameFrame",
            [](LifetimeFixture& f) {
                Probe& a = f.probe("a");
                Probe& b = f.probe("b");
                auto hb = std::make_shared<TweenHandle>();
                f.motion.to(a, Ms{100}, {{Prop::X, 10}}, {Ease::Linear, Ms{0}, [&f, hb] {
                                                              f.log->push_back("a done");
                                                              f.motion.cancel(*hb);
                                                          }});
                *hb = f.motion.to(b, Ms{100}, {{Prop::X, 10}}, {Ease::Linear, Ms{0}, f.note("b done")});
            },
            10,
            {"a done"}},
        CallbackCase{"listenerRemovesItself",
                     [](LifetimeFixture& f) {
                         f.stage.addEventListener(EventType::EnterFrame, "once", [&f](Event&) {
                             f.log->push_back("once");
                             f.stage.removeEventListener(EventType::EnterFrame, "once");
                         });
                         f.stage.addEventListener(EventType::EnterFrame, "every",
                                                  [&f](Event&) { f.log->push_back("every"); });
                     },
                     3,
                     {"once", "every", "every", "every"}},
        CallbackCase{"listenerRemovesALaterListenerOfTheSameDispatch",
                     [](LifetimeFixture& f) {
                         f.stage.addEventListener(EventType::EnterFrame, "first", [&f](Event&) {
                             f.log->push_back("first");
                             f.stage.removeEventListener(EventType::EnterFrame, "second");
                         });
                         f.stage.addEventListener(EventType::EnterFrame, "second",
                                                  [&f](Event&) { f.log->push_back("second"); });
                     },
                     2,
                     {"first", "first"}},
        CallbackCase{"pressListenerRemovesTheElementItListensOn",
                     [](LifetimeFixture& f) {
                         Probe& box = f.probe("box");
                         box.addEventListener(EventType::Press, "mousedown", [&f, &box](Event&) {
                             f.stage.removeChild(box);
                             f.log->push_back("handler still sees " + box.name);
                         });
                         f.stage.addEventListener(EventType::Press, "stage", [&f](Event& e) {
                             f.log->push_back(std::string("stage gets it, target ") +
                                              (e.target ? "set" : "null"));
                         });
                         f.runtime.queuePointer(PointerAction::Press, {50, 50});
                     },
                     1,
                     {"handler still sees box", "stage gets it, target set", "destroyed box"}},
        // An exit run from a button: the popup leaves first, then its parts are detached from it.
        CallbackCase{"childHandlerDetachesItsParentThenItself",
                     [](LifetimeFixture& f) {
                         Probe& popup = f.probe("popup");
                         Probe& button = f.probe("button", &popup);
                         button.addEventListener(EventType::Click, "ok", [&f, &popup, &button](Event&) {
                             f.stage.removeChild(popup);
                             popup.removeChild(button);
                             f.log->push_back("handler still sees " + button.name);
                         });
                         f.runtime.queuePointer(PointerAction::Press, {50, 50});
                         f.runtime.queuePointer(PointerAction::Release, {50, 50});
                     },
                     1,
                     {"handler still sees button", "destroyed popup", "destroyed button"}},
        CallbackCase{"delayedCallDetachesAnElementWhoseCallIsDueTheSameFrame",
                     [](LifetimeFixture& f) {
                         Probe& p = f.probe("p");
                         f.motion.delayedCall(Ms{10}, "first", [&f, &p] {
                             f.log->push_back("first");
                             f.stage.removeChild(p);
                         });
                         f.motion.delayedCall(Ms{12}, "second", f.note("second"), &p);
                     },
                     2,
                     {"first", "destroyed p"}},
        CallbackCase{"delayedCallCancelsAnotherOfTheSameFrame",
                     [](LifetimeFixture& f) {
                         auto second = std::make_shared<CallHandle>();
                         f.motion.delayedCall(Ms{10}, "first", [&f, second] {
                             f.log->push_back("first");
                             f.motion.cancel(*second);
                         });
                         *second = f.motion.delayedCall(Ms{12}, "second", f.note("second"));
                     },
                     2,
                     {"first"}}),
    CaseName{});

}  // namespace
}  // namespace vimble::test
