// Asynchronous HTTP for the game: requests run on a network thread, and their completions and
// failures are handed back on the game thread, in the runtime's frame, never inside a call.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "runtime/display/Element.hpp"
#include "runtime/net/HttpRequest.hpp"

namespace vimble {

class NetworkWorker;
struct FinishedRequest;

// Ids are never reused: a stale handle cancels nothing.
struct RequestHandle {
    std::uint64_t id = 0;
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    // Where each finished request is reported for outside observers (the platform's event log).
    using Recorder = std::function<void(nlohmann::json)>;

    explicit HttpClient(Recorder record, HttpTimeouts timeouts = {});
    // Shuts down (see shutdown).
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the request and returns at once. onDone runs once, on the game thread, in a later
    // frame: with the answer, or with the failure. key names the caller's operation so that all its
    // requests can be cancelled at once; an owner, when given, cancels the request if it is
    // detached first. After shutdown nothing is sent and the handle is idle.
    RequestHandle send(HttpRequest request, Callback onDone, std::string key = {}, Element* owner = nullptr);
    // Cancels without running the callback; the transfer is abandoned.
    void cancel(RequestHandle h);
    void cancelRequests(const std::string& key);
    // Requests whose callback has neither run nor been cancelled.
    size_t inFlight() const { return pending_.size(); }
    // Waits, in wall time up to limit, until every request in flight has an answer or a failure
    // waiting for the next frame. Only for the automation driver: the game never waits. True when
    // nothing is left on the network.
    bool waitIdle(Ms limit);

    // The frame's network phase: runs the callbacks of the requests that finished, in the order
    // they finished, and records each.
    void deliverFinished();
    // Offline, every request fails in the next frame without touching the network: a run whose
    // outcome must not depend on what the machine can reach (tests, the driver's --offline).
    void setOffline(bool offline) { offline_ = offline; }

    // Stops the network thread without waiting for any transfer. From then on no callback ever
    // runs (the objects they would touch may already be gone), and sending does nothing.
    void shutdown();

private:
    struct Pending {
        Callback onDone;
        std::string key;
        ElementRef owner;
        bool hasOwner = false;
        std::string method;
        std::string logUrl;
    };
    void record(const Pending& p, const nlohmann::json& outcome) const;
    void drop(std::map<std::uint64_t, Pending>::iterator it);
    NetworkWorker& worker();

    Recorder record_;
    HttpTimeouts timeouts_;
    bool offline_ = false;
    std::map<std::uint64_t, Pending> pending_;
    // Finished requests taken from the network thread; those from readyAt_ on are not handed over yet
    // (a callback that throws leaves the rest for the next frame).
    std::vector<FinishedRequest> ready_;
    size_t readyAt_ = 0;
    std::uint64_t nextId_ = 1;
    bool shutDown_ = false;
    // Started on the first request, so runtimes that never go online run no thread.
    std::unique_ptr<NetworkWorker> worker_;
};

}  // namespace vimble
