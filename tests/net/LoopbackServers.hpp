// A real HTTP server on loopback for the network tests, beside the silent one and the closed port.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>

#include "tests/net/SilentServer.hpp"

namespace vimble::test {

// An HTTP server on its own threads. Routes:
//   /echo          answers the decoded query fields as a JSON object
//   /status/N      answers status N
//   /big           answers two MiB
//   /gather/N      holds each request until N of them are in the server at once (a few seconds at
//                  most), then answers them all: it only passes when the client really runs N at once
class LoopbackServer {
public:
    static constexpr int kThreads = 32;

    LoopbackServer() {
        // The library owns the queue it asks for.
        server_.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
        // One request per connection, so stopping never waits on an idle keep-alive connection.
        server_.set_keep_alive_max_count(1);
        server_.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            count();
            nlohmann::json fields = nlohmann::json::object();
            for (const auto& [name, value] : req.params) fields[name] = value;
            res.set_content(fields.dump(), "application/json");
        });
        server_.Get(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            count();
            res.status = std::stoi(req.matches[1]);
        });
        server_.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            count();
            res.set_content(std::string(2 << 20, 'x'), "text/plain");
        });
        server_.Get(R"(/gather/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            int wanted = std::stoi(req.matches[1]);
            std::unique_lock lock(mutex_);
            ++requests_;
            ++gathered_;
            gatheredChanged_.notify_all();
            bool all =
                gatheredChanged_.wait_for(lock, std::chrono::seconds(5), [&] { return gathered_ >= wanted; });
            res.status = all ? 200 : 504;
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot start a loopback HTTP server");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Stopping a server that has not started its loop yet would leave the loop running.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Closes the port: later requests are refused.
    void stop() {
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void count() {
        std::lock_guard lock(mutex_);
        ++requests_;
    }

    httplib::Server server_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable gatheredChanged_;
    int requests_ = 0;
    int gathered_ = 0;
    std::thread thread_;
};

}  // namespace vimble::test
