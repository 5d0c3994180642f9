// Listeners of one kind of extension answer or event, identified by a key the game chooses.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vimble {

// Adding a key that is already listening does nothing, so registering twice is harmless. A listener
// may add or remove listeners while it runs: one removed during a delivery is not called after that,
// one added during a delivery first hears the next one.
template <class... Args>
class KeyedListeners {
public:
    using Fn = std::function<void(Args...)>;

    bool add(std::string key, Fn fn) {
        if (has(key)) return false;
        entries_.push_back({nextId_++, std::move(key), std::move(fn)});
        return true;
    }
    bool remove(const std::string& key) {
        return std::erase_if(entries_, [&](const Entry& e) { return e.key == key; }) > 0;
    }
    bool has(const std::string& key) const {
        return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    }
    bool empty() const { return entries_.empty(); }

    void dispatch(Args... args) {
        std::vector<std::uint64_t> ids;
        for (const Entry& e : entries_) ids.push_back(e.id);
        for (std::uint64_t id : ids) {
            auto it =
                std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
            if (it == entries_.end()) continue;
            Fn fn = it->fn;  // the listener may remove itself
            fn(args...);
        }
    }

private:
    struct Entry {
        std::uint64_t id;
        std::string key;
        Fn fn;
    };
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
};

}  // namespace vimble
