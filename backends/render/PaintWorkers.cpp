// The picture-drawing threads: one batch at a time, handed out job by job.
#include "backends/render/PaintWorkers.hpp"

#include <algorithm>

#include "backends/render/FreedMemory.hpp"

namespace vimble {

PaintWorkers::PaintWorkers(unsigned threads) {
    if (threads > 0) shareOneHeap();
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

PaintWorkers::~PaintWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    threads_.clear();  // joins
}

unsigned PaintWorkers::defaultThreads() {
    unsigned cores = std::thread::hardware_concurrency();
#ifdef __EMSCRIPTEN__
    // A browser's threads come from a pool made before main, sized for three paint threads: one
    // asked for beyond it would start only once main returned.
    return cores > 1 ? std::min(3u, cores - 1) : 0;
#else
    // Half the cores: a phone's big ones, leaving the rest to the game, the sound and the system.
    // Past five the first draws of the screens gain nothing more (measured on 15 cores), while each
    // thread holds its stack.
    constexpr unsigned kMaxThreads = 5;
    return std::min(kMaxThreads, cores / 2);
#endif
}

void PaintWorkers::drain(std::unique_lock<std::mutex>& lock) {
    while (jobs_ && next_ < jobs_->size()) {
        const std::function<void()>& job = (*jobs_)[next_++];
        ++running_;
        lock.unlock();
        job();
        lock.lock();
        --running_;
    }
}

void PaintWorkers::run(const std::vector<std::function<void()>>& jobs,
                       const std::function<void()>& callerFirst) {
    if (jobs.empty()) {
        if (callerFirst) callerFirst();
        return;
    }
    std::unique_lock lock(mutex_);
    jobs_ = &jobs;
    next_ = 0;
    if (jobs.size() > 1 || callerFirst) wake_.notify_all();
    if (callerFirst) {
        lock.unlock();
        callerFirst();
        lock.lock();
    }
    drain(lock);
    done_.wait(lock, [&] { return running_ == 0; });
    jobs_ = nullptr;
}

void PaintWorkers::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || (jobs_ && next_ < jobs_->size()); });
        if (stopping_) return;
        drain(lock);
        if (running_ == 0) done_.notify_all();
    }
}

}  // namespace vimble
