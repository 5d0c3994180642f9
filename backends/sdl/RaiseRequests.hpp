// A second start on the same save folder brings the running game's window to the front: it writes
// a byte into a FIFO in the folder, which the running game reads on a thread of its own.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace vimble {

// The running game's end of the FIFO. Only this user can open it (mode 0600, owner checked on
// both sides), and it lives in the save folder, next to the folder lock, nowhere else.
class RaiseInbox {
public:
    static constexpr const char* kFileName = "vimble.raise";

    // Makes the FIFO in `folder`, or takes over the one a killed game left; anything else in its
    // place (a file, a link, another user's FIFO) is replaced. Nothing, with the reason in
    // `problem`, when the folder cannot hold one.
    static std::unique_ptr<RaiseInbox> open(const std::filesystem::path& folder, std::string& problem);
    ~RaiseInbox();
    RaiseInbox(const RaiseInbox&) = delete;
    RaiseInbox& operator=(const RaiseInbox&) = delete;

    int fd() const { return fd_; }
    // Whether anything was asked since the last call; never blocks. What was written is only
    // counted, never read as a command.
    bool takeAsks();

private:
    RaiseInbox(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    std::filesystem::path path_;
    int fd_ = -1;
};

// The second start's side: true when a running game on `folder` was asked to come to the front.
// Never follows a link and writes to nothing but a FIFO of this user.
bool askRunningGameToRaise(const std::filesystem::path& folder);

// Waits for asks on its own thread and runs `onAsk` there, once for each round of them: the call
// must be safe from any thread (the window's pushes an event to its loop).
class RaiseListener {
public:
    RaiseListener(std::unique_ptr<RaiseInbox> inbox, std::function<void()> onAsk);
    ~RaiseListener();
    RaiseListener(const RaiseListener&) = delete;
    RaiseListener& operator=(const RaiseListener&) = delete;

private:
    void listen();
    std::unique_ptr<RaiseInbox> inbox_;
    std::function<void()> onAsk_;
    int stop_[2] = {-1, -1};  // a pipe whose write end ends the wait
    std::thread thread_;
};

}  // namespace vimble
