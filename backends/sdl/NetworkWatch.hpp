// Linux's reports of network changes (rtnetlink: links, addresses, routes), read without blocking
// and gathered so that one burst of them becomes one network-change notice.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace vimble {

using Ms = std::chrono::milliseconds;

// True when a datagram from the routing socket reports a link, address or route that came or went.
// Wireless scan reports (links carrying wireless events) change nothing and do not count. Malformed
// or truncated messages are ignored.
bool reportsNetworkChange(const void* data, size_t size);

// Plugging in a cable or joining a network sends a burst of reports over a second or two: the notice
// comes once the reports have been quiet for kQuiet, or kLongest after the first of a burst that
// keeps going.
class ChangeBurst {
public:
    static constexpr Ms kQuiet{500};
    static constexpr Ms kLongest{2000};

    void changed(Ms now);
    // True once per burst, when its notice is due.
    bool due(Ms now);

private:
    bool pending_ = false;
    Ms first_{0};
    Ms last_{0};
};

class NetworkWatch {
public:
    // Opens the routing socket; when it cannot, problem() says why and the watch stays quiet.
    NetworkWatch();
    ~NetworkWatch();
    NetworkWatch(const NetworkWatch&) = delete;
    NetworkWatch& operator=(const NetworkWatch&) = delete;

    const std::string& problem() const { return problem_; }
    // Reads every report waiting, without blocking; true when a network-change notice is due.
    // now is any steady millisecond count.
    bool poll(Ms now);

private:
    int fd_ = -1;
    std::string problem_;
    ChangeBurst burst_;
};

}  // namespace vimble
