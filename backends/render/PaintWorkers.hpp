// A few threads that draw a frame's new pictures side by side, so a screen's first frame does not
// wait for dozens of pictures drawn one after another.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vimble {

class PaintWorkers {
public:
    // threads 0: every job runs on the caller's thread.
    explicit PaintWorkers(unsigned threads);
    ~PaintWorkers();
    PaintWorkers(const PaintWorkers&) = delete;
    PaintWorkers& operator=(const PaintWorkers&) = delete;

    // Runs every job, the caller's thread taking its share, and returns when all are done. Jobs
    // must touch nothing but what they were given (each its own picture). `callerFirst` runs on the
    // caller's thread while the others start on the jobs: work that must stay on it (text).
    void run(const std::vector<std::function<void()>>& jobs, const std::function<void()>& callerFirst = {});

    // The threads beside the caller's.
    unsigned threads() const { return static_cast<unsigned>(threads_.size()); }

    // Threads beside the caller's that a renderer or a compositor uses on this machine.
    static unsigned defaultThreads();

private:
    void work();
    // Takes and runs jobs until none are left.
    void drain(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::vector<std::function<void()>>* jobs_ = nullptr;
    std::size_t next_ = 0;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::jthread> threads_;
};

}  // namespace vimble
