// A loopback stand-in for the game's outside services: the analytics endpoint, which keeps every
// upload, and the probe site, which answers at once or, on /slow, after a pause.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "GameHarness.hpp"
#include "tests/net/SilentServer.hpp"

namespace vimble::testing {

struct Upload {
    std::string event;  // the decoded `event` field
    std::string apiKey;
};

class ServiceServer {
public:
    ServiceServer() {
        server_.new_task_queue = [] { return new httplib::ThreadPool(8); };
        server_.set_keep_alive_max_count(1);
        server_.Get("/httpapi", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            uploads_.push_back({req.get_param_value("event"), req.get_param_value("api_key")});
            res.set_content("success", "text/plain");
        });
        server_.Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("ok", "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                ++slowArrived_;
                changed_.notify_all();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            res.set_content("late", "text/plain");
            std::lock_guard lock(mutex_);
            ++slowAnswered_;
            changed_.notify_all();
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~ServiceServer() {
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<Upload> uploads() {
        std::lock_guard lock(mutex_);
        return uploads_;
    }
    // Waits, a few seconds at most, until a request has reached the slow route.
    bool waitSlowArrival() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return slowArrived_ > 0; });
    }
    // Waits, a few seconds at most, until the slow route has answered once more than `seen`.
    bool waitSlowAnswer(int seen) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return slowAnswered_ > seen; });
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Upload> uploads_;
    int slowArrived_ = 0;
    int slowAnswered_ = 0;
};

// The game's services pointed at the server (analytics) and at the given probe addresses.
inline GameOptions onlineWith(ServiceServer& server, std::string probeHttps, std::string probeHttp,
                              GameOptions options = {}) {
    options.online = true;
    options.editSettings = [&server, probeHttps, probeHttp](Settings& s) {
        s.analyticsHost = server.url();
        s.probeHttps = probeHttps;
        s.probeHttp = probeHttp;
    };
    return options;
}

// Every request in flight answered or failed (a few seconds at most), then a frame to hand them over.
inline void settleNetwork(GameHarness& game) {
    game.runtime().http().waitIdle(Ms{8000});
    game.backend().step();
}

}  // namespace vimble::testing
