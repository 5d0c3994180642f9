// Keyed listener list with removal that is safe during a dispatch.
#include "runtime/display/Event.hpp"

#include <algorithm>

namespace vimble {

bool ListenerList::add(EventType type, std::string key, Listener fn) {
    if (has(type, key)) return false;
    entries_.push_back({type, std::move(key), std::move(fn)});
    return true;
}

bool ListenerList::remove(EventType type, const std::string& key) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.removed || e.type != type || e.key != key) continue;
        if (dispatching_ > 0)
            e.removed = true;
        else
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

bool ListenerList::has(EventType type, const std::string& key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.removed && e.type == type && e.key == key; });
}

void ListenerList::clear() {
    if (dispatching_ > 0) {
        for (Entry& e : entries_) e.removed = true;
    } else {
        entries_.clear();
    }
}

size_t ListenerList::size() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; }));
}

bool ListenerList::any(EventType type) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return !e.removed && e.type == type; });
}

void ListenerList::dispatch(Event& ev) {
    ++dispatching_;
    size_t count = entries_.size();  // listeners added during the dispatch wait for the next one
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || entries_[i].type != ev.type) continue;
        Listener fn = entries_[i].fn;  // a copy: the handler may remove itself
        fn(ev);
    }
    if (--dispatching_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

}  // namespace vimble
