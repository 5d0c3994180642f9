// The root as every subsystem sees it: the layout fields, the runtime, typed element lookups and
// the subsystems' faces. A face is reached through its accessor and callable only where its header is
// included, so a file's includes name every subsystem it talks to.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "runtime/core/Runtime.hpp"
#include "shell/ShellRecord.hpp"

namespace vimble {

class Shell;
class Challenge;
class Data;
class Monetisation;
class Services;
class Presentation;

enum class WhenPresent { Nothing, Reorder };

class GameRoot : public Element, public LayoutRecord {
public:
    explicit GameRoot(Runtime& runtime) : runtime_(runtime) {}

    Runtime& runtime() { return runtime_; }
    const Runtime& runtime() const { return runtime_; }
    Motion& motion() { return runtime_.motion(); }
    Stage& stageRef() { return runtime_.stage(); }

    virtual Shell& shell() = 0;
    virtual Challenge& challenge() = 0;
    virtual Data& data() = 0;
    virtual Monetisation& monetisation() = 0;
    virtual Services& services() = 0;
    virtual Presentation& presentation() = 0;

    // The element of kind T on the root (by the instance name its class gives), or null.
    template <class T>
    T* find() {
        return dynamic_cast<T*>(getChildByName(T::kInstanceName));
    }
    // Kinds shown several times at once (the boxes of the cross) name each instance by index.
    template <class T>
    T* find(int index) {
        return dynamic_cast<T*>(getChildByName(T::instanceName(index)));
    }
    // For steps that cannot go on without it: a missing element is a fault that names it.
    template <class T>
    T& require() {
        if (T* e = find<T>()) return *e;
        throw std::logic_error(std::string("GAME_root: no element \"") + T::kInstanceName + "\"");
    }

    // Construct-or-reorder: when no element of T's instance name is on the root, builds one in
    // front of all others and returns it (its set-up runs after the caller returns); otherwise
    // re-applies the layering order or does nothing, and returns null.
    template <class T, class... Args>
    T* constructNamed(WhenPresent whenPresent, Args&&... args) {
        if (getChildByName(T::kInstanceName)) {
            if (whenPresent == WhenPresent::Reorder) reapplyLayeringOrder();
            return nullptr;
        }
        return &addNamed(std::make_unique<T>(*this, std::forward<Args>(args)...), T::kInstanceName);
    }

    // Puts a named element in front of all others and lays it out once.
    template <class T>
    T& addNamed(std::unique_ptr<T> e, std::string instanceName) {
        e->name = std::move(instanceName);
        T& placed = addChild(std::move(e));
        layOutOne(placed);
        return placed;
    }
    // Puts a play element (a box, a shadow) behind every popup on the root, so a popup that is up or
    // coming up always covers what the challenge builds under it.
    Element& addBehindPopups(std::unique_ptr<Element> e);

protected:
    // Lays out one element by its rule (shell/Layout.cpp).
    void layOutOne(Element& e);

private:
    void reapplyLayeringOrder();  // shell/Composition.cpp

    Runtime& runtime_;
};

}  // namespace vimble
