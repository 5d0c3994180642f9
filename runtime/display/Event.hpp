// Events that elements and the stage listen to, and the keyed listener list they are kept in.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/display/Geometry.hpp"
#include "runtime/input/Keys.hpp"

namespace vimble {

class Element;

// KeyDown goes to the stage's listeners: a key has no element under it.
enum class EventType { Press, Move, Release, Click, EnterFrame, Resize, KeyDown };

struct Event {
    EventType type = EventType::EnterFrame;
    Point stage;                       // pointer position in stage pixels (pointer events)
    Key key = Key::Enter;              // the key pressed (KeyDown)
    Element* target = nullptr;         // the element the pointer hit (the stage when none)
    Element* currentTarget = nullptr;  // the element whose listener runs now
    bool propagationStopped = false;
    void stopPropagation() { propagationStopped = true; }
};

using Listener = std::function<void(Event&)>;

// Listeners are identified by a key the caller chooses ("box.mouseup"), never by comparing functions.
// Adding a key that is already listening for that type does nothing, so registering twice is harmless.
// Adding or removing during a dispatch is safe: removals are marked and swept after it.
class ListenerList {
public:
    bool add(EventType type, std::string key, Listener fn);
    bool remove(EventType type, const std::string& key);
    bool has(EventType type, const std::string& key) const;
    void clear();
    bool any(EventType type) const;
    // Listeners present, of every type (for leak checks).
    size_t size() const;
    // Runs every listener of the event's type that was present when the dispatch began.
    void dispatch(Event& e);

private:
    struct Entry {
        EventType type;
        std::string key;
        Listener fn;
        bool removed = false;
    };
    std::vector<Entry> entries_;
    int dispatching_ = 0;
};

}  // namespace vimble
