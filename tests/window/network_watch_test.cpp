// Network-change reports: which routing-socket messages count, and how a burst becomes one notice.
#include <gtest/gtest.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "backends/sdl/NetworkWatch.hpp"

namespace vimble {
namespace {

// Builds a datagram as the kernel lays it out: aligned messages, each a header and its payload.
class Datagram {
public:
    Datagram& message(std::uint16_t type, const std::vector<unsigned char>& payload, int lengthError = 0) {
        nlmsghdr header{};
        header.nlmsg_len =
            static_cast<std::uint32_t>(static_cast<int>(NLMSG_LENGTH(payload.size())) + lengthError);
        header.nlmsg_type = type;
        size_t at = bytes_.size();
        bytes_.resize(at + NLMSG_SPACE(payload.size()));
        std::memcpy(bytes_.data() + at, &header, sizeof header);
        std::memcpy(bytes_.data() + at + NLMSG_HDRLEN, payload.data(), payload.size());
        return *this;
    }
    const std::vector<unsigned char>& bytes() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
};

template <class T>
std::vector<unsigned char> bytesOf(const T& value) {
    std::vector<unsigned char> out(sizeof value);
    std::memcpy(out.data(), &value, sizeof value);
    return out;
}

// A link report carrying one attribute of the given type.
std::vector<unsigned char> link(std::uint16_t attribute) {
    std::vector<unsigned char> payload = bytesOf(ifinfomsg{});
    rtattr a{};
    a.rta_len = RTA_LENGTH(4);
    a.rta_type = attribute;
    std::vector<unsigned char> attr = bytesOf(a);
    attr.resize(RTA_SPACE(4), 0);
    payload.insert(payload.end(), attr.begin(), attr.end());
    return payload;
}

TEST(NetworkWatch, ChangesOfLinksAddressesAndRoutesCountAndNothingElse) {
    struct Case {
        const char* what;
        Datagram datagram;
        bool change;
    };
    const std::vector<Case> cases = {
        {"a new address", Datagram().message(RTM_NEWADDR, bytesOf(ifaddrmsg{})), true},
        {"an address gone", Datagram().message(RTM_DELADDR, bytesOf(ifaddrmsg{})), true},
        {"a new route", Datagram().message(RTM_NEWROUTE, bytesOf(rtmsg{})), true},
        {"a route gone", Datagram().message(RTM_DELROUTE, bytesOf(rtmsg{})), true},
        {"a link up or down", Datagram().message(RTM_NEWLINK, link(IFLA_IFNAME)), true},
        {"a link gone", Datagram().message(RTM_DELLINK, bytesOf(ifinfomsg{})), true},
        {"a wireless scan", Datagram().message(RTM_NEWLINK, link(IFLA_WIRELESS)), false},
        {"a scan, then an address",
         Datagram().message(RTM_NEWLINK, link(IFLA_WIRELESS)).message(RTM_NEWADDR, bytesOf(ifaddrmsg{})),
         true},
        {"end of a dump", Datagram().message(NLMSG_DONE, bytesOf(0)), false},
        {"an error report", Datagram().message(NLMSG_ERROR, bytesOf(nlmsgerr{})), false},
        {"a neighbour entry", Datagram().message(RTM_NEWNEIGH, bytesOf(ndmsg{})), false},
        {"an address report too short for its kind", Datagram().message(RTM_NEWADDR, {1, 2}), false},
        {"a length beyond the datagram", Datagram().message(RTM_NEWADDR, bytesOf(ifaddrmsg{}), 64), false},
        {"a length shorter than a header", Datagram().message(RTM_NEWADDR, bytesOf(ifaddrmsg{}), -16), false},
        {"nothing", Datagram(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<unsigned char>& bytes = c.datagram.bytes();
        EXPECT_EQ(reportsNetworkChange(bytes.data(), bytes.size()), c.change);
    }
}

TEST(NetworkWatch, ABurstOfReportsGivesOneNoticeOnceItSettles) {
    struct Case {
        const char* what;
        std::vector<int> reports;  // ms
        std::vector<int> notices;  // ms, looked at every 100 ms
    };
    std::vector<int> storm;
    for (int t = 0; t <= 3000; t += 300) storm.push_back(t);
    const std::vector<Case> cases = {
        {"one report", {0}, {500}},
        {"a burst", {0, 200, 400}, {900}},
        {"two bursts", {0, 1000}, {500, 1500}},
        {"a storm", storm, {2000, 3500}},
        {"no report", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChangeBurst burst;
        std::vector<int> notices;
        for (int t = 0; t <= 5000; t += 100) {
            if (std::find(c.reports.begin(), c.reports.end(), t) != c.reports.end()) burst.changed(Ms{t});
            if (burst.due(Ms{t})) notices.push_back(t);
        }
        EXPECT_EQ(notices, c.notices);
    }
}

// In a network of its own (a child process in a new namespace, where only lo exists), bringing lo
// up reports a link, addresses and routes: one notice once they settle, and no second one.
enum WatchOutcome { kOneNotice = 0, kNoNotice = 1, kTwoNotices = 2, kNotOpened = 3, kNoNamespace = 77 };

int bringLoopbackUpAndWatch() {
    if (::unshare(CLONE_NEWNET) != 0) return kNoNamespace;
    NetworkWatch watch;
    if (!watch.problem().empty()) return kNotOpened;
    int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request{};
    std::strcpy(request.ifr_name, "lo");
    if (s < 0 || ::ioctl(s, SIOCGIFFLAGS, &request) != 0) return kNoNamespace;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    if (::ioctl(s, SIOCSIFFLAGS, &request) != 0) return kNoNamespace;
    // Polled as the window's frames poll it; after the first notice, long enough to see a second.
    auto start = std::chrono::steady_clock::now();
    int notices = 0;
    Ms until = ChangeBurst::kLongest + Ms{1000};
    for (Ms waited{0}; waited < until; std::this_thread::sleep_for(Ms{10})) {
        waited = std::chrono::duration_cast<Ms>(std::chrono::steady_clock::now() - start);
        if (watch.poll(waited) && ++notices == 1) until = waited + ChangeBurst::kQuiet * 2;
    }
    return notices == 1 ? kOneNotice : notices == 0 ? kNoNotice : kTwoNotices;
}

TEST(NetworkWatch, BringingALinkUpGivesOneNotice) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(bringLoopbackUpAndWatch());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoNamespace) GTEST_SKIP() << "no network namespace can be made here";
    EXPECT_EQ(WEXITSTATUS(status), kOneNotice);
}

}  // namespace
}  // namespace vimble
