// The display element: transform, vector content, an owned stack of children, listeners and a lifetime.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/Event.hpp"
#include "runtime/display/Geometry.hpp"
#include "runtime/display/Graphics.hpp"

namespace vimble {

class Element;
class Stage;

// A handle that knows when its element has ended: get() is null once the element was detached.
class ElementRef {
public:
    ElementRef() = default;
    ElementRef(Element* e);  // NOLINT: a raw element converts to its handle
    Element* get() const { return token_.expired() ? nullptr : element_; }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ElementRef& o) const { return get() == o.get(); }

private:
    Element* element_ = nullptr;
    std::weak_ptr<void> token_;
};

class Element {
public:
    Element();
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    // Transform relative to the parent: scale, then rotation (degrees, clockwise), then translation.
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double rotation = 0;
    double alpha = 1;
    bool visible = true;
    // A screen that may show next: while this element is hidden or covered, the renderer still
    // paints the pictures of its subtree in the frames' spare time and keeps them, so showing it
    // (or a copy built in its place from the same art) costs no drawing then.
    bool paintAhead = false;
    // Under paintAhead, its text fields are painted ahead too: all of them in the frame they are
    // first asked for, on the game's thread, so for a few words (the countdown's), not a screen's.
    bool paintTextAhead = false;
    // Where the running tweens of x and y take it, set by the motion manager: a sliding element's
    // pictures are drawn at the fraction of a pixel it comes to rest at, so they need no drawing
    // again when it stops, nor when it slides in the same way again.
    std::optional<Point> restingAt;
    // Whether a running tween scales it, set by the motion manager: newly shown while it scales (a
    // lost star's circle popping in at a scale that depends on where its first frame falls), it may
    // start from a picture of the same shapes drawn at a nearby scale.
    bool scaling = false;
    // Whether a running tween turns it, set likewise: newly shown while it turns (the loading
    // circle's arc), it may start from a picture of the same shapes drawn at another angle, as a
    // turning picture is resampled from the one it was drawn at anyway.
    bool turning = false;
    std::string name;
    // The art class it was built from, for tools and the automation driver.
    std::string className = "Element";
    // mouseEnabled: the element itself can be hit; mouseChildren: its children can be hit.
    bool mouseEnabled = true;
    bool mouseChildren = true;

    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }

    // A mask is another element (usually a sibling); only what lies inside its drawn shape is shown
    // and hit. An element used as a mask is not drawn itself.
    void setMask(Element* mask);
    Element* mask() const { return mask_.get(); }
    bool isMask() const { return maskUsers_ > 0; }

    // Children, back to front.
    Element* parent() const { return parent_; }
    size_t numChildren() const { return children_.size(); }
    Element* getChildAt(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    int getChildIndex(const Element& child) const;
    // The backmost child of that name, or null.
    Element* getChildByName(std::string_view childName) const;
    // Follows names separated by '/': "popup/panel/ok_button".
    Element* findByPath(std::string_view path);

    template <class T>
    T& addChild(std::unique_ptr<T> child) {
        T& ref = *child;
        attach(std::move(child), children_.size());
        return ref;
    }
    template <class T>
    T& addChildAt(std::unique_ptr<T> child, size_t index) {
        T& ref = *child;
        attach(std::move(child), index);
        return ref;
    }
    // Detaching ends the element's life: its handles go null, tweens and calls on it and its
    // children are dropped, and it is destroyed once the running handler has returned.
    void removeChild(Element& child);
    void removeChildAt(size_t index);
    void removeChildren();
    void setChildIndex(Element& child, size_t index);
    void bringToFront(Element& child) { setChildIndex(child, children_.size() - 1); }
    void swapChildren(Element& a, Element& b);

    // Geometry. Local bounds cover own content and children, in the element's own space.
    Matrix localMatrix() const;
    // From this element's space to the stage's (or the topmost ancestor's).
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
    Point globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }
    // Bounds in the space of targetSpace (null: this element's own space).
    Rect getBounds(const Element* targetSpace) const;
    // Own content only: vector shapes and, for text fields, the text box.
    virtual Rect contentBounds() const;
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);

    // Point in stage pixels. With shapeFlag the drawn shapes decide; without, the bounding box.
    bool hitTestPoint(Point stagePoint, bool shapeFlag = true) const;
    // Whether a stage point lies on the drawn shape of this element used as a mask (a mask is not
    // drawn, but its shape still decides what of the masked element is shown and hit).
    bool maskCovers(Point stagePoint) const { return hitTestLocal(globalToLocal(stagePoint), true, true); }
    // Own content under a point in local space.
    virtual bool contentContains(Point local) const { return graphics_.contains(local); }

    // Listeners on this element (pointer events bubble here from the element hit and its children).
    bool addEventListener(EventType type, std::string key, Listener fn) {
        return listeners_.add(type, std::move(key), std::move(fn));
    }
    bool removeEventListener(EventType type, const std::string& key) { return listeners_.remove(type, key); }
    bool hasEventListener(EventType type, const std::string& key) const { return listeners_.has(type, key); }
    void dispatchEvent(Event& e) { listeners_.dispatch(e); }
    size_t listenerCount() const { return listeners_.size(); }

    bool alive() const { return static_cast<bool>(token_); }
    ElementRef ref() { return ElementRef(this); }
    // The stage this element is shown on, or null when it is not on one.
    Stage* stage() const;
    // Bumped when anything a renderer caches (content, text) changes.
    virtual std::uint64_t contentVersion() const { return graphics_.version(); }

protected:
    // Runs once, after the operation that put the element on a stage has returned ("when first shown").
    virtual void onFirstShown() {}

private:
    friend class ElementRef;
    friend class Stage;
    void attach(std::unique_ptr<Element> child, size_t index);
    std::unique_ptr<Element> detach(size_t index);
    void endLife();
    void queueFirstShown(Stage& s);
    bool hitTestLocal(Point local, bool shapeFlag, bool asMask = false) const;

    Element* parent_ = nullptr;
    std::vector<std::unique_ptr<Element>> children_;
    // Children detached after this element had ended; they go when it goes.
    std::vector<std::unique_ptr<Element>> endedChildren_;
    Graphics graphics_;
    ListenerList listeners_;
    ElementRef mask_;
    int maskUsers_ = 0;
    bool shown_ = false;
    std::shared_ptr<int> token_;
};

}  // namespace vimble
