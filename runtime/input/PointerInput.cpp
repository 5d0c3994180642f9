// Finding the element under the pointer and bubbling events up to the stage.
#include "runtime/input/PointerInput.hpp"

#include <vector>

namespace vimble {

namespace {

// Frontmost hit inside e (local is the point in e's space), honouring visibility, input flags and masks.
Element* hitIn(Element& e, Point local) {
    if (!e.visible || e.isMask()) return nullptr;
    if (Element* m = e.mask()) {
        if (!m->maskCovers(e.localToGlobal(local))) return nullptr;
    }
    for (size_t i = e.numChildren(); i-- > 0;) {
        Element* c = e.getChildAt(i);
        if (!c->visible) continue;
        if (Element* hit = hitIn(*c, c->localMatrix().inverted().apply(local))) {
            // A parent that keeps its children from input takes their hits itself.
            return e.mouseChildren ? hit : (e.mouseEnabled ? &e : nullptr);
        }
    }
    if (e.mouseEnabled && e.contentContains(local)) return &e;
    return nullptr;
}

}  // namespace

Element* PointerInput::targetAt(Point p) const {
    for (size_t i = stage_.numChildren(); i-- > 0;) {
        Element* c = stage_.getChildAt(i);
        if (!stage_.mouseChildren) break;
        if (Element* hit = hitIn(*c, c->localMatrix().inverted().apply(p))) return hit;
    }
    return &stage_;
}

void PointerInput::bubble(EventType type, Element& target, Point p) {
    // Handles first: a handler may detach any element of the chain.
    std::vector<ElementRef> chain;
    for (Element* e = &target; e; e = e->parent()) chain.emplace_back(e);
    Event ev;
    ev.type = type;
    ev.stage = p;
    ev.target = &target;
    for (ElementRef& r : chain) {
        Element* e = r.get();
        if (!e) continue;
        ev.currentTarget = e;
        e->dispatchEvent(ev);
        if (ev.propagationStopped) break;
    }
}

void PointerInput::dispatch(PointerAction action, Point p) {
    stage_.setPointer(p);
    Element* target = targetAt(p);
    ElementRef targetRef(target);
    switch (action) {
        case PointerAction::Press:
            pressed_ = true;
            pressTarget_ = targetRef;
            bubble(EventType::Press, *target, p);
            break;
        case PointerAction::Move:
            bubble(EventType::Move, *target, p);
            break;
        case PointerAction::Release: {
            pressed_ = false;
            ElementRef pressed = pressTarget_;
            pressTarget_ = {};
            bubble(EventType::Release, *target, p);
            if (Element* still = targetRef.get(); still && pressed.get() == still)
                bubble(EventType::Click, *still, p);
            break;
        }
    }
}

}  // namespace vimble
