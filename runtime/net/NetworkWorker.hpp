// The network thread (private to runtime/net; the game sees HttpClient): one libcurl multi handle running
// every transfer, fed and drained under a lock. The browser links its own implementation, so no
// libcurl type shows here.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

#include "runtime/net/HttpRequest.hpp"

namespace vimble {

struct FinishedRequest {
    std::uint64_t id;
    HttpResponse response;
};

class NetworkWorker {
public:
    // Starts the thread. Throws std::runtime_error when libcurl cannot be set up.
    explicit NetworkWorker(HttpTimeouts timeouts);
    // Stops the thread without waiting for any transfer: those still running are abandoned.
    ~NetworkWorker();
    NetworkWorker(const NetworkWorker&) = delete;
    NetworkWorker& operator=(const NetworkWorker&) = delete;

    // Both return at once; the work happens on the thread.
    void submit(std::uint64_t id, const HttpRequest& request);
    // Abandons a transfer that has not finished yet; nothing of it is reported.
    void abort(std::uint64_t id);
    // The transfers that finished since the last call, in the order they finished.
    std::vector<FinishedRequest> takeFinished();
    // Waits, in wall time up to limit, until every submitted transfer has finished or been abandoned.
    // True when none is left running.
    bool waitIdle(Ms limit);

private:
    struct Transfer;
    struct Job {
        std::uint64_t id;
        HttpRequest request;
    };

    // libcurl's write callback: keeps the answer's body, up to a limit.
    static size_t keepBody(char* data, size_t size, size_t count, void* transfer);
    void run();
    void startTransfer(Job& job);
    void collectDone();
    void post(std::uint64_t id, HttpResponse response);

    const HttpTimeouts timeouts_;
    void* multi_;  // libcurl's CURLM (void by libcurl's definition); the thread's alone, but for
                   // curl_multi_wakeup
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> submitted_;
    std::vector<std::uint64_t> aborted_;
    std::vector<FinishedRequest> finished_;
    std::unordered_set<std::uint64_t> unfinished_;
    bool stopping_ = false;
    // Only the thread touches this.
    std::vector<std::unique_ptr<Transfer>> running_;
    std::thread thread_;  // started once everything above is ready
};

}  // namespace vimble
