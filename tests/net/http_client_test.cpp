// HTTP against real loopback servers: answers and failures, the query as the server reads it, many
// requests at once, time-outs that never hold a frame, cancelling, and shutting down mid-request.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "backends/headless/HeadlessBackend.hpp"
#include "runtime/net/HttpClient.hpp"
#include "tests/net/LoopbackServers.hpp"

namespace vimble::test {
namespace {

using nlohmann::json;
using WallClock = std::chrono::steady_clock;

constexpr Ms kWait{5000};  // the longest any test waits on a loopback server

class HttpTest : public ::testing::Test {
protected:
    std::vector<json> records;
    // Long enough for a connection the server's short backlog turned away once: the retry comes a
    // second later.
    HttpClient http{[this](json e) { records.push_back(std::move(e)); }, HttpTimeouts{Ms{4000}, Ms{4000}}};

    // Sends one request and hands its outcome over as a frame would.
    HttpResponse fetch(HttpRequest request) {
        std::optional<HttpResponse> got;
        http.send(std::move(request), [&](const HttpResponse& r) { got = r; });
        EXPECT_TRUE(http.waitIdle(kWait));
        http.deliverFinished();
        EXPECT_TRUE(got.has_value());
        return got.value_or(HttpResponse{});
    }
};

TEST_F(HttpTest, AnswersOfAnyStatusAndFailuresReachTheCallbackAndTheRecord) {
    LoopbackServer server;
    struct Case {
        const char* name;
        HttpRequest request;
        bool answered;
        int status;
        const char* bodyOrError;  // the body of an answer, or a part of the error text of a failure
    };
    const std::vector<Case> cases = {
        {"get", {"GET", server.url("/echo"), ""}, true, 200, "{}"},
        {"head", HttpRequest::head(server.url("/echo")), true, 200, ""},
        {"server error", {"GET", server.url("/status/500"), ""}, true, 500, ""},
        {"not found", HttpRequest::head(server.url("/status/404")), true, 404, ""},
        {"closed port", {"GET", closedPortUrl(), ""}, false, 0, "could not connect"},
        {"other protocol", {"GET", "file:///etc/passwd", ""}, false, 0, "the address is not http or https"},
        {"other method", {"POST", server.url("/echo"), ""}, false, 0, "the method \"POST\" is not supported"},
        {"answer too large", {"GET", server.url("/big"), ""}, false, 0, "larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        records.clear();
        HttpResponse r = fetch(c.request);
        EXPECT_EQ(r.answered, c.answered) << r.error;
        EXPECT_EQ(r.status, c.status);
        if (c.answered) {
            EXPECT_EQ(r.error, "");
            EXPECT_EQ(r.body, c.bodyOrError);
        } else {
            EXPECT_NE(r.error.find(c.bodyOrError), std::string::npos) << r.error;
            // The kind of failure alone: no host or port reaches the event log.
            EXPECT_EQ(r.error.find("127.0.0.1"), std::string::npos) << r.error;
            EXPECT_EQ(r.error.find(" port "), std::string::npos) << r.error;
        }
        json outcome = c.answered ? json(c.status) : json(r.error);
        EXPECT_EQ(records, (std::vector<json>{{{"type", "request"},
                                               {"method", c.request.method},
                                               {"url", addressWithoutSecrets(c.request.url)},
                                               {"outcome", outcome}}}));
    }
}

TEST_F(HttpTest, AQueryArrivesDecodedAsSentAndSecretsStayOutOfTheRecord) {
    LoopbackServer server;
    const std::string event = R"([{"country":"fr_FR","text":"é &=+?/#%\n"}])";
    const std::string key = "00112233445566778899aabbccddeeff";
    HttpResponse r = fetch(HttpRequest::get(server.url("/echo"), {{"event", event}, {"api_key", key, true}}));
    ASSERT_TRUE(r.answered) << r.error;
    EXPECT_EQ(json::parse(r.body), (json{{"event", event}, {"api_key", key}}));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["url"], server.url("/echo") + "?event=" + urlEncode(event) + "&api_key=***");

    // Without a logUrl, the query and any user information are left out of the record.
    std::string withUser = server.url("/echo?api_key=" + key);
    withUser.insert(withUser.find("127."), "player:" + key + "@");
    records.clear();
    EXPECT_TRUE(fetch({"GET", withUser, ""}).answered);
    EXPECT_EQ(records.at(0)["url"], server.url("/echo"));
}

TEST_F(HttpTest, ManyRequestsAreInFlightAtOnce) {
    LoopbackServer server;
    constexpr int kRequests = 20;
    std::vector<int> statuses;
    for (int i = 0; i < kRequests; ++i)
        http.send({"GET", server.url("/gather/" + std::to_string(kRequests)), ""},
                  [&](const HttpResponse& r) { statuses.push_back(r.status); });
    EXPECT_EQ(http.inFlight(), static_cast<size_t>(kRequests));
    ASSERT_TRUE(http.waitIdle(kWait));
    http.deliverFinished();
    // The server answers 504 to any request it held without seeing all of them together.
    EXPECT_EQ(statuses, std::vector<int>(kRequests, 200));
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST(HttpFrames, AServerThatNeverAnswersFailsAtTheTimeOutWhileEveryFrameRunsOn) {
    SilentServer silent;
    RuntimeConfig config;
    config.httpTimeouts = {Ms{500}, Ms{800}};
    HeadlessBackend backend(config);
    std::optional<HttpResponse> got;
    backend.runtime().http().send(HttpRequest::head(silent.url()), [&](const HttpResponse& r) { got = r; });

    auto start = WallClock::now();
    WallClock::duration slowest{};
    int frames = 0;
    while (!got && WallClock::now() - start < kWait) {
        auto before = WallClock::now();
        backend.step();
        slowest = std::max(slowest, WallClock::now() - before);
        ++frames;
        backend.runtime().http().waitIdle(Ms{5});  // between frames, as a window waits for vsync
    }
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->answered);
    EXPECT_NE(got->error.find("timed out"), std::string::npos) << got->error;
    // The request's clock started at the send, a moment before this one.
    EXPECT_GE(WallClock::now() - start, Ms{750});
    // Frames kept coming the whole time, and none of them waited on the network.
    EXPECT_GE(frames, 40);
    EXPECT_LT(slowest, Ms{100});
}

TEST_F(HttpTest, CancellingRunsNoCallback) {
    LoopbackServer server;
    SilentServer silent;
    struct Case {
        const char* name;
        std::function<void(HttpClient&, RequestHandle)> cancel;  // called while the request is out
        bool afterItFinished;
    };
    const std::vector<Case> cases = {
        {"by handle", [](HttpClient& h, RequestHandle r) { h.cancel(r); }, false},
        {"by key", [](HttpClient& h, RequestHandle) { h.cancelRequests("test.op"); }, false},
        {"by handle after it finished", [](HttpClient& h, RequestHandle r) { h.cancel(r); }, true},
        {"by key after it finished", [](HttpClient& h, RequestHandle) { h.cancelRequests("test.op"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        records.clear();
        std::vector<std::string> ran;
        auto note = [&](const char* what) {
            return [&ran, what](const HttpResponse&) { ran.push_back(what); };
        };
        std::string url = c.afterItFinished ? server.url("/echo") : silent.url();
        RequestHandle target = http.send({"GET", url, ""}, note("cancelled one"), "test.op");
        http.send({"GET", server.url("/echo"), ""}, note("other"), "test.other");
        if (c.afterItFinished) {
            ASSERT_TRUE(http.waitIdle(kWait));
        }
        c.cancel(http, target);
        http.cancel(target);  // a second cancel does nothing
        ASSERT_TRUE(http.waitIdle(kWait));
        http.deliverFinished();
        EXPECT_EQ(ran, std::vector<std::string>{"other"});
        EXPECT_EQ(http.inFlight(), 0u);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0]["outcome"], "cancelled");
        EXPECT_EQ(records[1]["outcome"], 200);
    }
}

TEST_F(HttpTest, ACallbackMayCancelARequestThatFinishedInTheSameFrame) {
    LoopbackServer server;
    std::vector<std::string> ran;
    RequestHandle second;
    http.send({"GET", server.url("/echo"), ""}, [&](const HttpResponse&) {
        ran.push_back("first");
        http.cancel(second);
    });
    ASSERT_TRUE(http.waitIdle(kWait));
    second =
        http.send({"GET", server.url("/echo"), ""}, [&](const HttpResponse&) { ran.push_back("second"); });
    ASSERT_TRUE(http.waitIdle(kWait));
    http.deliverFinished();
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
}

TEST_F(HttpTest, ARequestOfADetachedOwnerRunsNoCallback) {
    LoopbackServer server;
    auto owner = std::make_unique<Element>();
    auto kept = std::make_unique<Element>();
    std::vector<std::string> ran;
    http.send(
        {"GET", server.url("/echo"), ""}, [&](const HttpResponse&) { ran.push_back("gone"); }, "",
        owner.get());
    http.send(
        {"GET", server.url("/echo"), ""}, [&](const HttpResponse&) { ran.push_back("kept"); }, "",
        kept.get());
    owner.reset();
    ASSERT_TRUE(http.waitIdle(kWait));
    http.deliverFinished();
    EXPECT_EQ(ran, std::vector<std::string>{"kept"});
    EXPECT_EQ(records.size(), 2u);  // both requests did end
}

// Shutting down never waits for the network, and nothing that finished, before or after, is handed
// over: the game the callbacks would touch may already be gone.
TEST(HttpShutdown, ReturnsAtOnceWithRequestsOutAndRunsNoCallback) {
    LoopbackServer server;
    SilentServer silent;
    struct Case {
        const char* name;
        bool wholeRuntime;   // else the client alone
        bool answerWaiting;  // one request has finished, not yet handed over
    };
    for (const Case& c : {Case{"client", false, false}, Case{"client, an answer waiting", false, true},
                          Case{"runtime", true, false}, Case{"runtime, an answer waiting", true, true}}) {
        SCOPED_TRACE(c.name);
        int callbacks = 0;
        auto count = [&](const HttpResponse&) { ++callbacks; };
        RuntimeConfig config;
        config.httpTimeouts = {Ms{20000}, Ms{20000}};
        auto backend = std::make_unique<HeadlessBackend>(config);
        auto client = std::make_unique<HttpClient>(nullptr, config.httpTimeouts);
        HttpClient& http = c.wholeRuntime ? backend->runtime().http() : *client;
        if (c.answerWaiting) {
            http.send(HttpRequest::head(server.url("/echo")), count);
            ASSERT_TRUE(http.waitIdle(kWait));
        }
        for (int i = 0; i < 5; ++i) http.send(HttpRequest::head(silent.url()), count);
        auto start = WallClock::now();
        if (c.wholeRuntime) {
            backend.reset();
        } else {
            client->shutdown();
            client->deliverFinished();
            EXPECT_EQ(client->send(HttpRequest::head(server.url("/echo")), count).id, 0u);
            client.reset();
        }
        EXPECT_LT(WallClock::now() - start, Ms{2000});
        EXPECT_EQ(callbacks, 0);
    }
}

}  // namespace
}  // namespace vimble::test
