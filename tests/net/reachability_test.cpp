// The reachability monitor on real loopback servers: what counts as available, one status for the
// first result, polls on the runtime's clock, and handlers that stop or destroy their monitor.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "backends/headless/HeadlessBackend.hpp"
#include "runtime/net/ReachabilityMonitor.hpp"
#include "tests/net/LoopbackServers.hpp"

namespace vimble::test {
namespace {

constexpr Ms kWait{5000};

RuntimeConfig shortTimeouts() {
    RuntimeConfig config;
    config.httpTimeouts = {Ms{300}, Ms{300}};
    return config;
}

class ReachabilityTest : public ::testing::Test {
protected:
    HeadlessBackend backend{shortTimeouts()};
    Runtime& runtime = backend.runtime();
    std::vector<bool> statuses;

    std::unique_ptr<ReachabilityMonitor> monitor(const std::string& url) {
        auto m =
            std::make_unique<ReachabilityMonitor>(runtime.http(), runtime.motion(), HttpRequest::head(url));
        m->onStatus([this](bool available) { statuses.push_back(available); });
        return m;
    }
    // Lets the probe out finish, then runs the frame that hands its result over.
    void settle() {
        EXPECT_TRUE(runtime.http().waitIdle(kWait));
        backend.step();
    }
};

TEST_F(ReachabilityTest, AnyAnswerIsAvailableAndAFailureIsNot) {
    LoopbackServer server;
    SilentServer silent;
    struct Case {
        const char* name;
        std::string url;
        bool available;
    };
    const std::vector<Case> cases = {
        {"live server", server.url("/echo"), true},
        {"server error", server.url("/status/500"), true},
        {"closed port", closedPortUrl(), false},
        {"no answer before the time-out", silent.url(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statuses.clear();
        auto m = monitor(c.url);
        EXPECT_FALSE(m->hasResult());
        m->start();
        settle();
        EXPECT_EQ(statuses, std::vector<bool>{c.available});
        EXPECT_EQ(m->available(), c.available);
        // Without a poll interval that was the only probe.
        backend.advance(Ms{2000});
        EXPECT_EQ(runtime.http().inFlight(), 0u);
        EXPECT_EQ(statuses.size(), 1u);
    }
}

TEST_F(ReachabilityTest, PollsAtItsIntervalOnTheRuntimeClockAndReportsOnlyChanges) {
    LoopbackServer server;
    auto m = monitor(server.url("/echo"));
    m->setPollInterval(Ms{500});
    m->start();
    settle();
    ASSERT_EQ(statuses, std::vector<bool>{true});

    for (int poll = 1; poll <= 2; ++poll) {
        SCOPED_TRACE(poll);
        Ms due = runtime.now() + Ms{500};
        while (runtime.now() < due) {
            EXPECT_EQ(runtime.http().inFlight(), 0u) << "at " << runtime.now().count();
            backend.step();
        }
        EXPECT_EQ(runtime.http().inFlight(), 1u);  // sent by the frame that reached the interval
        settle();
        EXPECT_EQ(server.requests(), poll + 1);
    }
    EXPECT_EQ(statuses, std::vector<bool>{true});  // the same answer raises nothing

    server.stop();
    backend.advance(Ms{500});
    settle();
    EXPECT_EQ(statuses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(m->available());
}

TEST_F(ReachabilityTest, AStatusHandlerMayStopOrDestroyItsMonitor) {
    LoopbackServer server;
    struct Case {
        const char* name;
        bool destroy;  // else stop
    };
    for (const Case& c : {Case{"stop", false}, Case{"destroy", true}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ReachabilityMonitor> m = monitor(server.url("/echo"));
        m->setPollInterval(Ms{100});
        int seen = 0;
        m->onStatus([&](bool) {
            ++seen;
            if (c.destroy)
                m.reset();
            else
                m->stop();
        });
        m->start();
        settle();
        backend.advance(Ms{1000});
        EXPECT_EQ(seen, 1);
        EXPECT_EQ(runtime.http().inFlight(), 0u);
        EXPECT_EQ(runtime.motion().callCount(), 0u);
        EXPECT_EQ(m == nullptr, c.destroy);
    }
}

TEST_F(ReachabilityTest, AMonitorStoppedOrDestroyedWhileProbingReportsNothing) {
    SilentServer silent;
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "stopped");
        statuses.clear();
        auto m = monitor(silent.url());
        m->start();
        backend.step();
        if (destroy)
            m.reset();
        else
            m->stop();
        EXPECT_EQ(runtime.http().inFlight(), 0u);
        backend.advance(Ms{1000});
        EXPECT_TRUE(statuses.empty());
    }
}

}  // namespace
}  // namespace vimble::test
