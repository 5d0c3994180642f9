// Loopback addresses that never answer, for tests and benchmarks of the network layer: a server that
// takes connections and reads nothing, and a port where nothing listens.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace vimble::test {

// A loopback socket bound to a free port; listening, the kernel completes connections to it.
class BoundSocket {
public:
    explicit BoundSocket(bool listening) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        auto* raw = reinterpret_cast<sockaddr*>(&address);
        if (fd_ < 0 || ::bind(fd_, raw, length) != 0 || (listening && ::listen(fd_, 128) != 0) ||
            ::getsockname(fd_, raw, &length) != 0)
            throw std::runtime_error("cannot bind a loopback socket");
        port_ = ntohs(address.sin_port);
    }
    ~BoundSocket() { close(); }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd() const { return fd_; }
    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    int fd_;
    int port_ = 0;
};

// Takes connections and reads nothing, so every request to it waits for its time-out.
class SilentServer : public BoundSocket {
public:
    SilentServer() : BoundSocket(true) {}
};

// An address where nothing listens: a connection to it is refused at once.
inline std::string closedPortUrl(const std::string& path = "/") {
    return BoundSocket(false).url(path);
}

}  // namespace vimble::test
