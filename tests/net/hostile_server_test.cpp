// Servers that never answer, trickle, reset, talk garbage, send without end or redirect for ever:
// every request ends within its time-out, frames keep running without waiting on the network, and
// the memory held stays bounded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <variant>

#include "backends/headless/HeadlessBackend.hpp"
#include "runtime/net/HttpClient.hpp"
#include "tests/net/HostileServer.hpp"

namespace vimble::test {
namespace {

using WallClock = std::chrono::steady_clock;

constexpr HttpTimeouts kTimeouts{Ms{1000}, Ms{2500}};
constexpr int kRequests = 8;  // at once, to the same server
constexpr Ms kSlack{1500};    // past the total time-out, for a loaded machine
constexpr Ms kSlowestFrame{100};
constexpr long kMostGrowthKib = 32 * 1024;

long residentKib() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct HostileCase {
    const char* name;
    std::optional<Hostility> how;  // none: a server that takes the connection and never answers
    int status;                    // the status of an answer; 0 for a failure
    const char* error;             // a part of the failure's text
};

TEST(HostileServers, EveryRequestEndsInTimeWhileFramesRunAndMemoryStaysBounded) {
    const HostileCase cases[] = {
        {"never answers", std::nullopt, 0, "timed out"},
        {"a byte a second", Hostility::Trickle, 0, "timed out"},
        {"resets", Hostility::Reset, 0, ""},
        {"garbage", Hostility::Garbage, 0, ""},
        {"status not HTTP", Hostility::BadStatus, 0, "no HTTP status"},
        {"huge body", Hostility::HugeBody, 0, "larger than"},
        // Redirects are not followed: the game's services never send one, so a 302 is an answer.
        {"redirect loop", Hostility::RedirectLoop, 302, ""},
    };
    std::printf("%-16s %14s %12s %12s\n", "server", "time to end", "worst frame", "memory");
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::variant<std::monostate, SilentServer, HostileServer> server;
        std::string url;
        if (c.how) {
            url = server.emplace<HostileServer>(*c.how).url("/loop");
        } else {
            url = server.emplace<SilentServer>().url("/");
        }
        RuntimeConfig config;
        config.httpTimeouts = kTimeouts;
        HeadlessBackend backend(config);
        const long before = residentKib();
        long most = before;
        std::vector<HttpResponse> got;
        for (int i = 0; i < kRequests; ++i)
            backend.runtime().http().send(HttpRequest::get(url, {{"n", std::to_string(i)}}),
                                          [&](const HttpResponse& r) { got.push_back(r); });

        const auto start = WallClock::now();
        WallClock::duration slowest{};
        int frames = 0;
        while (got.size() < kRequests && WallClock::now() - start < kTimeouts.total + kSlack) {
            const auto frameStart = WallClock::now();
            backend.step();
            slowest = std::max(slowest, WallClock::now() - frameStart);
            ++frames;
            most = std::max(most, residentKib());
            backend.runtime().http().waitIdle(Ms{5});  // between frames, as a window waits for vsync
        }
        const auto took = std::chrono::duration_cast<Ms>(WallClock::now() - start);
        ASSERT_EQ(got.size(), static_cast<size_t>(kRequests))
            << "every request ended in " << took.count() << " ms";
        for (const HttpResponse& r : got) {
            EXPECT_EQ(r.answered, c.status != 0) << r.error;
            EXPECT_EQ(r.status, c.status);
            if (!r.answered) {
                EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
            }
            EXPECT_LE(r.body.size(), 1u << 20);
        }
        EXPECT_EQ(backend.runtime().http().inFlight(), 0u);
        EXPECT_LT(slowest, kSlowestFrame);
        EXPECT_LT(most - before, kMostGrowthKib);
        const double slowestMs = std::chrono::duration<double, std::milli>(slowest).count();
        std::printf("%-16s %11lld ms %9.2f ms %+9ld KiB (%d frames) %s\n", c.name,
                    static_cast<long long>(took.count()), slowestMs, most - before, frames,
                    got.front().answered ? ("answered " + std::to_string(got.front().status)).c_str()
                                         : got.front().error.c_str());
    }
}

}  // namespace
}  // namespace vimble::test
