// The routing socket, the parsing of its reports, and the gathering of bursts.
#include "backends/sdl/NetworkWatch.hpp"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vimble {

namespace {

constexpr unsigned kGroups =
    RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;

// The message is long enough for the fixed part of its kind.
template <class Payload>
bool fits(const nlmsghdr* header) {
    return header->nlmsg_len >= NLMSG_LENGTH(sizeof(Payload));
}

bool isWirelessEvent(const nlmsghdr* header) {
    const auto* link = static_cast<const ifinfomsg*>(NLMSG_DATA(header));
    int length = static_cast<int>(IFLA_PAYLOAD(header));
    for (const rtattr* a = IFLA_RTA(link); RTA_OK(a, length); a = RTA_NEXT(a, length))
        if (a->rta_type == IFLA_WIRELESS) return true;
    return false;
}

}  // namespace

bool reportsNetworkChange(const void* data, size_t size) {
    if (size == 0) return false;
    // The kernel aligns its messages; a copy keeps the header reads aligned whatever the buffer.
    alignas(nlmsghdr) unsigned char buffer[8192];
    int length = static_cast<int>(std::min(size, sizeof buffer));
    std::memcpy(buffer, data, static_cast<size_t>(length));
    for (auto* h = reinterpret_cast<const nlmsghdr*>(buffer); NLMSG_OK(h, length);
         h = NLMSG_NEXT(h, length)) {
        switch (h->nlmsg_type) {
            case RTM_NEWLINK:
                if (fits<ifinfomsg>(h) && !isWirelessEvent(h)) return true;
                break;
            case RTM_DELLINK:
                if (fits<ifinfomsg>(h)) return true;
                break;
            case RTM_NEWADDR:
            case RTM_DELADDR:
                if (fits<ifaddrmsg>(h)) return true;
                break;
            case RTM_NEWROUTE:
            case RTM_DELROUTE:
                if (fits<rtmsg>(h)) return true;
                break;
            default:
                break;
        }
    }
    return false;
}

void ChangeBurst::changed(Ms now) {
    if (!pending_) first_ = now;
    pending_ = true;
    last_ = now;
}

bool ChangeBurst::due(Ms now) {
    if (!pending_ || (now - last_ < kQuiet && now - first_ < kLongest)) return false;
    pending_ = false;
    return true;
}

NetworkWatch::NetworkWatch() {
    fd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = kGroups;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return;
    problem_ = std::string("network changes are not watched: ") + std::strerror(errno);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

NetworkWatch::~NetworkWatch() {
    if (fd_ >= 0) ::close(fd_);
}

bool NetworkWatch::poll(Ms now) {
    if (fd_ < 0) return false;
    alignas(nlmsghdr) unsigned char buffer[8192];
    for (;;) {
        sockaddr_nl sender{};
        socklen_t senderLength = sizeof sender;
        ssize_t got =
            ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&sender), &senderLength);
        if (got < 0) {
            // Reports were lost because they came faster than frames: something did change.
            if (errno == ENOBUFS) burst_.changed(now);
            if (errno == EINTR || errno == ENOBUFS) continue;
            break;  // EAGAIN: nothing more waiting
        }
        // Only the kernel's own reports count, not a message another program sent to the socket.
        if (sender.nl_pid != 0) continue;
        if (reportsNetworkChange(buffer, static_cast<size_t>(got))) burst_.changed(now);
    }
    return burst_.due(now);
}

}  // namespace vimble
