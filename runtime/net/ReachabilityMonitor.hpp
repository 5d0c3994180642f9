// Watches whether an address answers: a probe request on the HTTP layer, repeated on the runtime's
// clock, with an `available` flag and a status event.
#pragma once

#include <functional>

#include "runtime/motion/Motion.hpp"
#include "runtime/net/HttpClient.hpp"

namespace vimble {

class ReachabilityMonitor {
public:
    // The default poll interval: none, so a monitor probes once each time it is started.
    static constexpr Ms kNoPolling{0};

    // probe is usually HttpRequest::head(address). The client and the motion outlive the monitor
    // (both belong to the runtime).
    ReachabilityMonitor(HttpClient& http, Motion& motion, HttpRequest probe);
    // Stops: no status event runs afterwards.
    ~ReachabilityMonitor();
    ReachabilityMonitor(const ReachabilityMonitor&) = delete;
    ReachabilityMonitor& operator=(const ReachabilityMonitor&) = delete;

    // Time from one probe's result to the start of the next; kNoPolling probes only once.
    void setPollInterval(Ms interval) { pollInterval_ = interval; }
    Ms pollInterval() const { return pollInterval_; }
    // Runs on the game thread with the first result after a start, then whenever `available`
    // changes. It may stop or destroy the monitor.
    void onStatus(std::function<void(bool available)> listener) { listener_ = std::move(listener); }
    // Probes at once. Starting a running monitor does nothing.
    void start();
    // Cancels the probe in flight and the next poll; the last result stays readable.
    void stop();
    bool running() const { return running_; }
    // Any HTTP answer, whatever its status, counts as available; a failure or a time-out does not.
    // False until the first result.
    bool available() const { return available_; }
    bool hasResult() const { return hasResult_; }

private:
    void probe();
    void onResult(const HttpResponse& r);

    HttpClient& http_;
    Motion& motion_;
    HttpRequest request_;
    Ms pollInterval_ = kNoPolling;
    std::function<void(bool)> listener_;
    RequestHandle inFlight_;
    CallHandle nextPoll_;
    bool running_ = false;
    bool available_ = false;
    bool hasResult_ = false;
    bool reported_ = false;  // a status event was raised since the start
};

}  // namespace vimble
