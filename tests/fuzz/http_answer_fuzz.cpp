// Whatever bytes a server answers, as the analytics upload and the connectivity probe meet them: a
// loopback server writes the input as its whole answer and closes. Each request ends within its
// time-outs with an answer or a failure that says what went wrong, a body never passes its cap,
// the analytics key stays out of the record, and the probe counts as reachable exactly when an
// answer came.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include "backends/headless/HeadlessBackend.hpp"
#include "runtime/net/ReachabilityMonitor.hpp"
#include "tests/fuzz/FuzzSupport.hpp"
#include "tests/net/SilentServer.hpp"

namespace {

using namespace std::chrono_literals;
using vimble::HttpResponse;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
constexpr size_t kMaxBody = 1 << 20;

// Answers every connection with the bytes of the current input, once its request has been read.
class RawServer : public vimble::test::BoundSocket {
public:
    RawServer() : BoundSocket(true) {
        thread_ = std::thread([this] { run(); });
    }
    ~RawServer() {
        stop_ = true;
        thread_.join();
    }
    void setAnswer(std::string_view bytes) {
        std::lock_guard lock(mutex_);
        answer_ = bytes;
    }

private:
    void run() {
        while (!stop_) {
            pollfd p{fd(), POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int client = ::accept(fd(), nullptr, nullptr);
            if (client < 0) continue;
            std::string seen;
            char buffer[4096];
            pollfd c{client, POLLIN, 0};
            while (seen.find("\r\n\r\n") == std::string::npos && ::poll(&c, 1, 1000) > 0) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                seen.append(buffer, static_cast<size_t>(n));
            }
            std::string answer;
            {
                std::lock_guard lock(mutex_);
                answer = answer_;
            }
            for (size_t sent = 0; sent < answer.size();) {
                const ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(client);
        }
    }

    std::mutex mutex_;
    std::string answer_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

struct Harness {
    RawServer server;
    vimble::HeadlessBackend backend{config()};

    static vimble::RuntimeConfig config() {
        vimble::RuntimeConfig c;
        c.httpTimeouts = {500ms, 1000ms};
        return c;
    }

    void check(const std::optional<HttpResponse>& got, const char* what) {
        vimble::fuzz::expect(got.has_value(), std::string(what) + " ends within its time-outs");
        if (got->answered) {
            vimble::fuzz::expect(got->status >= 100 && got->status <= 999,
                                 std::string(what) + " has a status", std::to_string(got->status));
            vimble::fuzz::expect(got->body.size() <= kMaxBody,
                                 std::string(what) + "'s body stays under its cap");
        } else {
            vimble::fuzz::expect(!got->error.empty(), std::string(what) + "'s failure says why");
        }
    }

    void serve(std::string_view bytes) {
        server.setAnswer(bytes);
        vimble::Runtime& runtime = backend.runtime();
        std::optional<HttpResponse> upload;
        runtime.http().send(
            vimble::HttpRequest::get(server.url("/httpapi"), {{"event", "session"}, {"api_key", kKey, true}}),
            [&](const HttpResponse& r) { upload = r; });
        vimble::ReachabilityMonitor probe(runtime.http(), runtime.motion(),
                                          vimble::HttpRequest::head(server.url()));
        std::optional<bool> reachable;
        probe.onStatus([&](bool available) { reachable = available; });
        probe.start();
        runtime.http().waitIdle(3000ms);
        backend.step();
        check(upload, "the upload");
        vimble::fuzz::expect(reachable.has_value(), "the probe ends within its time-outs");
        vimble::fuzz::expect(*reachable == probe.available(), "the probe's status is what it reports");
        for (const nlohmann::json& event : backend.platform().takeEvents())
            vimble::fuzz::expect(event.dump().find(kKey) == std::string::npos,
                                 "the key stays out of the record", event.dump());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    harness.serve(vimble::fuzz::asText(data, size));
    return 0;
}
