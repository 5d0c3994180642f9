// The queues between the game thread and the network thread, the same whichever library makes the
// requests (libcurl on the desktop, the browser in the web build).
#include <utility>

#include "runtime/net/NetworkWorker.hpp"

namespace vimble {

std::vector<FinishedRequest> NetworkWorker::takeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
}

bool NetworkWorker::waitIdle(Ms limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return unfinished_.empty(); });
}

void NetworkWorker::post(std::uint64_t id, HttpResponse response) {
    {
        std::lock_guard lock(mutex_);
        if (unfinished_.erase(id) == 0) return;  // aborted while it finished
        finished_.push_back({id, std::move(response)});
    }
    changed_.notify_all();
}

}  // namespace vimble
