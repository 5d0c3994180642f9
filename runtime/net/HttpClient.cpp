// The game thread's side of HTTP: pending callbacks by id, cancellation, and the frame's hand-over.
#include "runtime/net/HttpClient.hpp"

#include <stdexcept>
#include <utility>

#include "runtime/net/NetworkWorker.hpp"

namespace vimble {

HttpClient::HttpClient(Recorder record, HttpTimeouts timeouts)
    : record_(std::move(record)), timeouts_(timeouts) {}

HttpClient::~HttpClient() {
    shutdown();
}

NetworkWorker& HttpClient::worker() {
    if (!worker_) worker_ = std::make_unique<NetworkWorker>(timeouts_);
    return *worker_;
}

RequestHandle HttpClient::send(HttpRequest request, Callback onDone, std::string key, Element* owner) {
    if (shutDown_) return {};
    std::uint64_t id = nextId_++;
    std::string logUrl = request.logUrl.empty() ? addressWithoutSecrets(request.url) : request.logUrl;
    pending_.emplace(id, Pending{std::move(onDone), std::move(key), ElementRef(owner), owner != nullptr,
                                 request.method, std::move(logUrl)});
    if (offline_) {
        ready_.push_back({id, HttpResponse{false, 0, {}, "offline: this run has no network"}});
        return {id};
    }
    try {
        worker().submit(id, request);
    } catch (const std::runtime_error& e) {
        // Without a network thread the request fails like any other, in the next frame.
        ready_.push_back({id, HttpResponse{false, 0, {}, e.what()}});
    }
    return {id};
}

void HttpClient::drop(std::map<std::uint64_t, Pending>::iterator it) {
    if (worker_) worker_->abort(it->first);
    record(it->second, "cancelled");
    // Destroyed after the erase, so whatever the callback held may cancel requests of its own.
    Pending dropped = std::move(it->second);
    pending_.erase(it);
}

void HttpClient::cancel(RequestHandle h) {
    auto it = pending_.find(h.id);
    if (it != pending_.end()) drop(it);
}

void HttpClient::cancelRequests(const std::string& key) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        auto next = std::next(it);
        if (it->second.key == key) drop(it);
        it = next;
    }
}

bool HttpClient::waitIdle(Ms limit) {
    return !worker_ || worker_->waitIdle(limit);
}

void HttpClient::record(const Pending& p, const nlohmann::json& outcome) const {
    if (record_)
        record_({{"type", "request"}, {"method", p.method}, {"url", p.logUrl}, {"outcome", outcome}});
}

void HttpClient::deliverFinished() {
    if (shutDown_) return;
    if (worker_) {
        for (FinishedRequest& f : worker_->takeFinished()) ready_.push_back(std::move(f));
    }
    while (readyAt_ < ready_.size()) {
        FinishedRequest f = std::move(ready_[readyAt_++]);
        auto it = pending_.find(f.id);
        if (it == pending_.end()) continue;  // cancelled after it finished
        Pending p = std::move(it->second);
        pending_.erase(it);
        const HttpResponse& r = f.response;
        record(p, r.answered ? nlohmann::json(r.status) : nlohmann::json(r.error));
        if (!p.onDone || (p.hasOwner && !p.owner)) continue;
        p.onDone(r);
        if (shutDown_) return;
    }
    ready_.clear();
    readyAt_ = 0;
}

void HttpClient::shutdown() {
    shutDown_ = true;
    worker_.reset();
    auto dropped = std::exchange(pending_, {});
    ready_.clear();
    readyAt_ = 0;
}

}  // namespace vimble
