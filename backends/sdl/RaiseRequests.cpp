// The FIFO through which a second start asks the running game to show its window.
#include "backends/sdl/RaiseRequests.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace vimble {

namespace {

// Only a FIFO that belongs to this user is ever read or written.
bool isOurFifo(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode) && st.st_uid == geteuid();
}

}  // namespace

std::unique_ptr<RaiseInbox> RaiseInbox::open(const std::filesystem::path& folder, std::string& problem) {
    const std::filesystem::path path = folder / kFileName;
    struct stat st {};
    // The folder lock is ours, so whatever lies here was left by an earlier game or put by hand.
    if (lstat(path.c_str(), &st) == 0 && !(S_ISFIFO(st.st_mode) && st.st_uid == geteuid()))
        unlink(path.c_str());
    if (mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST) {
        problem = "cannot make " + path.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // Read and write: with our own writer open, the FIFO never reads as closed between two asks.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        problem = "cannot open " + path.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (!isOurFifo(fd) || fchmod(fd, 0600) != 0) {
        ::close(fd);
        problem = path.string() + " is not a FIFO of this user";
        return nullptr;
    }
    return std::unique_ptr<RaiseInbox>(new RaiseInbox(path, fd));
}

RaiseInbox::~RaiseInbox() {
    ::close(fd_);
    unlink(path_.c_str());
}

bool RaiseInbox::takeAsks() {
    bool asked = false;
    char bytes[256];
    while (::read(fd_, bytes, sizeof bytes) > 0) asked = true;
    return asked;
}

bool askRunningGameToRaise(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / RaiseInbox::kFileName;
    // Without a reader (no game listens) a FIFO opened this way fails at once, with ENXIO.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool asked = isOurFifo(fd) && ::write(fd, "r", 1) == 1;
    ::close(fd);
    return asked;
}

RaiseListener::RaiseListener(std::unique_ptr<RaiseInbox> inbox, std::function<void()> onAsk)
    : inbox_(std::move(inbox)), onAsk_(std::move(onAsk)) {
    if (pipe2(stop_, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
    thread_ = std::thread([this] { listen(); });
}

RaiseListener::~RaiseListener() {
    const char stop = 's';
    while (::write(stop_[1], &stop, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
    ::close(stop_[0]);
    ::close(stop_[1]);
}

void RaiseListener::listen() {
    for (;;) {
        pollfd fds[2] = {{inbox_->fd(), POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents || (fds[0].revents & (POLLERR | POLLNVAL))) return;
        if ((fds[0].revents & POLLIN) && inbox_->takeAsks()) onAsk_();
    }
}

}  // namespace vimble
