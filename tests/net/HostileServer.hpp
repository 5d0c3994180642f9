// Loopback servers that misbehave on purpose, one way each, for the network layer's tests: each
// connection gets its own thread, and every wait is on a socket or on the stop signal, so the
// server ends as soon as it is destroyed.
#pragma once

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/net/SilentServer.hpp"

namespace vimble::test {

enum class Hostility {
    Trickle,       // a status line, then one byte a second for ever
    Reset,         // reads the request, then resets the connection
    Garbage,       // answers bytes that are not HTTP, then closes
    BadStatus,     // a status line libcurl takes, with a status that is not three digits
    HugeBody,      // a 200 whose body never ends, sent as fast as the client takes it
    RedirectLoop,  // a 302 back to the same address, every time
};

class HostileServer : public BoundSocket {
public:
    explicit HostileServer(Hostility how) : BoundSocket(true), how_(how), stop_(::eventfd(0, EFD_NONBLOCK)) {
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~HostileServer() {
        const std::uint64_t one = 1;
        (void)!::write(stop_, &one, sizeof one);
        acceptor_.join();
        for (std::thread& t : connections_) t.join();
        ::close(stop_);
    }
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

private:
    // Waits until fd is ready for `events` (true) or the server stops or `ms` pass (false).
    bool waitFor(int fd, short events, int ms) const {
        pollfd fds[2] = {{fd, events, 0}, {stop_, POLLIN, 0}};
        if (::poll(fds, 2, ms) <= 0) return false;
        return fds[1].revents == 0 && (fds[0].revents & events) != 0;
    }
    bool stopped() const {
        pollfd p{stop_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }

    void acceptLoop() {
        while (waitFor(fd(), POLLIN, -1)) {
            int client = ::accept(fd(), nullptr, nullptr);
            if (client >= 0) connections_.emplace_back([this, client] { serve(client); });
        }
    }

    // Reads until the end of the request's header (or the client goes).
    bool readRequest(int client) const {
        std::string seen;
        char buffer[4096];
        while (seen.find("\r\n\r\n") == std::string::npos) {
            if (!waitFor(client, POLLIN, -1)) return false;
            ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return false;
            seen.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }
    bool sendAll(int client, const std::string& bytes) const {
        for (size_t sent = 0; sent < bytes.size();) {
            if (!waitFor(client, POLLOUT, -1)) return false;
            ssize_t n = ::send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    void serve(int client) const {
        if (readRequest(client)) {
            switch (how_) {
                case Hostility::Trickle:
                    if (sendAll(client, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n"))
                        while (!waitFor(client, 0, 1000) && !stopped() && sendAll(client, "x")) {
                        }
                    break;
                case Hostility::Reset: {
                    const linger abort{1, 0};  // closing with a zero linger sends RST
                    ::setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
                    break;
                }
                case Hostility::Garbage: {
                    static constexpr char kGarbage[] =
                        "\x16\x03\x01\x00\xff garbage, not HTTP \x00\x7f\r\n\r\n";
                    sendAll(client, std::string(kGarbage, sizeof kGarbage - 1));
                    break;
                }
                case Hostility::BadStatus:
                    sendAll(client,
                            "HTTP/2-2\xff\xff\xff\xff\xff\xff\xff"
                            "b00\r\n\r\n");
                    break;
                case Hostility::HugeBody:
                    if (sendAll(client, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n")) {
                        const std::string block(64 * 1024, 'z');
                        while (sendAll(client, block)) {
                        }
                    }
                    break;
                case Hostility::RedirectLoop:
                    sendAll(client, "HTTP/1.1 302 Found\r\nLocation: " + url("/loop") +
                                        "\r\nContent-Length: 0\r\n\r\n");
                    break;
            }
        }
        ::close(client);
    }

    Hostility how_;
    int stop_;
    std::thread acceptor_;
    std::vector<std::thread> connections_;  // only the acceptor adds, and it is joined first
};

}  // namespace vimble::test
