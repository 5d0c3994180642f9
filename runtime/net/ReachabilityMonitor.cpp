// Probe, result, status event, next poll.
#include "runtime/net/ReachabilityMonitor.hpp"

namespace vimble {

ReachabilityMonitor::ReachabilityMonitor(HttpClient& http, Motion& motion, HttpRequest probe)
    : http_(http), motion_(motion), request_(std::move(probe)) {}

ReachabilityMonitor::~ReachabilityMonitor() {
    stop();
}

void ReachabilityMonitor::start() {
    if (running_) return;
    running_ = true;
    reported_ = false;
    probe();
}

void ReachabilityMonitor::stop() {
    running_ = false;
    http_.cancel(inFlight_);
    motion_.cancel(nextPoll_);
    inFlight_ = {};
    nextPoll_ = {};
}

void ReachabilityMonitor::probe() {
    nextPoll_ = {};
    inFlight_ = http_.send(request_, [this](const HttpResponse& r) { onResult(r); });
}

void ReachabilityMonitor::onResult(const HttpResponse& r) {
    inFlight_ = {};
    bool changed = !hasResult_ || r.answered != available_;
    available_ = r.answered;
    hasResult_ = true;
    if (pollInterval_ > Ms{0})
        nextPoll_ = motion_.delayedCall(pollInterval_, "reachability poll", [this] { probe(); });
    if (reported_ && !changed) return;
    reported_ = true;
    // The listener may destroy this monitor: nothing of it is touched after the call.
    if (auto listener = listener_) listener(available_);
}

}  // namespace vimble
