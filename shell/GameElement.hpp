// The base of every game element: built from its art class, knows the root, and leaves through
// kill (start the exit) and removeallchild (finish it).
#pragma once

#include <string>
#include <vector>

#include "runtime/display/Element.hpp"

namespace vimble {

class GAME_root;
class Stage;

class GameElement : public Element {
public:
    // Fills the element from the art class of that name; the class name is also its className.
    GameElement(GAME_root& root, const std::string& artClass);
    ~GameElement() override;

    // Starts the exit; elements with an animated exit override it. The default leaves at once.
    virtual void kill() { removeallchild(); }
    // Finishes the exit: listeners off, own tweens cancelled, children detached front to back,
    // then the element detaches itself (and is destroyed once the running handler returns).
    virtual void removeallchild();

    GAME_root& root() { return root_; }

protected:
    // A required editor-placed part; a missing one is an art error naming class and part.
    Element& part(std::string_view path);
    template <class T>
    T& partAs(std::string_view path) {
        auto* p = dynamic_cast<T*>(&part(path));
        if (!p)
            throw std::runtime_error(className + ": part \"" + std::string(path) + "\" has the wrong kind");
        return *p;
    }
    // Listeners this element puts on the stage, removed again by removeallchild.
    void listenOnStage(EventType type, const std::string& what, Listener fn);
    void stopListeningOnStage(EventType type, const std::string& what);
    bool listeningOnStage(EventType type, const std::string& what) const;

    GAME_root& root_;

private:
    // The stage outlives every element, the root included: listeners are removed through it even
    // while the root itself is being taken down.
    Stage& stage_;
    std::string stageKey(const std::string& what) const;
    struct StageListener {
        EventType type;
        std::string key;
    };
    std::vector<StageListener> stageListeners_;
};

}  // namespace vimble
