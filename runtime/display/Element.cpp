// Element tree operations, geometry and lifetime.
#include "runtime/display/Element.hpp"

#include <cassert>
#include <stdexcept>

#include "runtime/display/Stage.hpp"

namespace vimble {

ElementRef::ElementRef(Element* e) : element_(e) {
    if (e) token_ = e->token_;
}

Element::Element() : token_(std::make_shared<int>(0)) {}

Element::~Element() = default;

void Element::setMask(Element* m) {
    if (Element* old = mask_.get()) --old->maskUsers_;
    mask_ = ElementRef(m);
    if (m) ++m->maskUsers_;
}

int Element::getChildIndex(const Element& child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == &child) return static_cast<int>(i);
    return -1;
}

Element* Element::getChildByName(std::string_view childName) const {
    for (const auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

Element* Element::findByPath(std::string_view path) {
    Element* cur = this;
    while (cur && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        cur = cur->getChildByName(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur;
}

void Element::attach(std::unique_ptr<Element> child, size_t index) {
    assert(child && !child->parent_);
    if (!child || child->parent_ || !child->alive())
        throw std::logic_error("addChild: element cannot be attached");
    index = std::min(index, children_.size());
    child->parent_ = this;
    Element* raw = child.get();
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    if (Stage* s = stage()) raw->queueFirstShown(*s);
}

void Element::queueFirstShown(Stage& s) {
    if (!shown_) {
        shown_ = true;
        s.firstShown_.push_back(ref());
    }
    for (auto& c : children_) c->queueFirstShown(s);
}

std::unique_ptr<Element> Element::detach(size_t index) {
    std::unique_ptr<Element> child = std::move(children_[index]);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->parent_ = nullptr;
    return child;
}

void Element::endLife() {
    for (auto& c : children_) c->endLife();
    setMask(nullptr);
    token_.reset();
}

void Element::removeChild(Element& child) {
    int index = getChildIndex(child);
    if (index >= 0) removeChildAt(static_cast<size_t>(index));
}

void Element::removeChildAt(size_t index) {
    if (index >= children_.size()) return;
    Stage* s = stage();
    std::unique_ptr<Element> child = detach(index);
    child->endLife();
    // The child's own handler may be running (an element that removes itself on release), so it
    // is kept until the stage sweeps between handlers. Off the stage (a parent that has left
    // already, or one not shown yet) the parent keeps it until the parent itself goes.
    if (s)
        s->graveyard_.push_back(std::move(child));
    else
        endedChildren_.push_back(std::move(child));
}

void Element::removeChildren() {
    while (!children_.empty()) removeChildAt(children_.size() - 1);
}

void Element::setChildIndex(Element& child, size_t index) {
    int from = getChildIndex(child);
    if (from < 0 || children_.empty()) return;
    index = std::min(index, children_.size() - 1);
    std::unique_ptr<Element> moving = std::move(children_[static_cast<size_t>(from)]);
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(moving));
}

void Element::swapChildren(Element& a, Element& b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0) return;
    std::swap(children_[static_cast<size_t>(ia)], children_[static_cast<size_t>(ib)]);
}

Matrix Element::localMatrix() const {
    return Matrix::translate(x, y) * Matrix::rotate(rotation) * Matrix::scale(scaleX, scaleY);
}

Matrix Element::concatenatedMatrix() const {
    Matrix m = localMatrix();
    for (const Element* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Rect Element::contentBounds() const {
    return graphics_.bounds();
}

Rect Element::getBounds(const Element* targetSpace) const {
    // Map from this element's space into targetSpace.
    Matrix toTarget =
        targetSpace ? targetSpace->concatenatedMatrix().inverted() * concatenatedMatrix() : Matrix{};
    BoundsBuilder bb;
    // Walk the subtree, carrying each element's matrix into the target space.
    // Masks inside the subtree are not drawn, so they add nothing; a mask measured by itself is its shape.
    struct Walker {
        BoundsBuilder& bb;
        const Element* measured;
        void walk(const Element& e, const Matrix& m) {
            if (&e == measured || !e.isMask()) {
                Rect own = e.contentBounds();
                if (own.width > 0 || own.height > 0) bb.add(m.transformRect(own));
            }
            for (const auto& c : e.children_) walk(*c, m * c->localMatrix());
        }
    } walker{bb, this};
    walker.walk(*this, toTarget);
    if (!bb.any()) {
        Point o = toTarget.apply({0, 0});
        return {o.x, o.y, 0, 0};
    }
    return bb.rect();
}

// The size as displayed in the parent's space, so an element measured before it is attached (a box
// placed by its tilted width) gets the same answer as after.
double Element::width() const {
    return localMatrix().transformRect(getBounds(nullptr)).width;
}
double Element::height() const {
    return localMatrix().transformRect(getBounds(nullptr)).height;
}

void Element::setWidth(double w) {
    double unscaled = getBounds(nullptr).width;
    if (unscaled > 0) scaleX = w / unscaled;
}

void Element::setHeight(double h) {
    double unscaled = getBounds(nullptr).height;
    if (unscaled > 0) scaleY = h / unscaled;
}

bool Element::hitTestLocal(Point local, bool shapeFlag, bool asMask) const {
    if (const Element* m = mask_.get()) {
        if (!m->maskCovers(concatenatedMatrix().apply(local))) return false;
    }
    if (asMask || !isMask()) {
        if (shapeFlag ? contentContains(local) : contentBounds().contains(local)) return true;
    }
    for (const auto& c : children_) {
        if (!c->visible) continue;
        if (c->hitTestLocal(c->localMatrix().inverted().apply(local), shapeFlag, asMask)) return true;
    }
    return false;
}

bool Element::hitTestPoint(Point stagePoint, bool shapeFlag) const {
    if (shapeFlag) return hitTestLocal(globalToLocal(stagePoint), true);
    const Element* top = this;
    while (top->parent_) top = top->parent_;
    return getBounds(top).contains(stagePoint);
}

Stage* Element::stage() const {
    const Element* top = this;
    while (top->parent_) top = top->parent_;
    return dynamic_cast<Stage*>(const_cast<Element*>(top));
}

}  // namespace vimble
