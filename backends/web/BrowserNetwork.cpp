// The browser build's network thread, for now without a network: every request fails at once as an
// input/output error, as a phone without a connection answers, so the game shows its offline paths.
#include <utility>

#include "runtime/net/NetworkWorker.hpp"

namespace vimble {

// Nothing is ever on the wire.
struct NetworkWorker::Transfer {};

NetworkWorker::NetworkWorker(HttpTimeouts timeouts) : timeouts_(timeouts), multi_(nullptr) {}

NetworkWorker::~NetworkWorker() = default;

void NetworkWorker::submit(std::uint64_t id, const HttpRequest&) {
    HttpResponse failed;
    failed.error = "no network in the browser build";
    std::lock_guard lock(mutex_);
    finished_.push_back({id, std::move(failed)});
}

void NetworkWorker::abort(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(finished_, [id](const FinishedRequest& f) { return f.id == id; });
}

std::vector<FinishedRequest> NetworkWorker::takeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

bool NetworkWorker::waitIdle(Ms) {
    return true;
}

}  // namespace vimble
