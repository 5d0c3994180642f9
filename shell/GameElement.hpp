// The base of every game element: built from its art class, knows the root, has one layout rule, and
// leaves through kill (start the exit) and removeallchild (finish it).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/display/Element.hpp"
#include "shell/Layers.hpp"

namespace vimble {

class GameRoot;
class Stage;

class GameElement : public Element {
public:
    // Fills the element from the art class of that name; the class name is also its className.
    GameElement(GameRoot& root, const std::string& artClass, Layer layer = Layer::None);
    ~GameElement() override;

    // Starts the exit; elements with an animated exit override it. The default leaves at once.
    virtual void kill() { removeallchild(); }
    // Finishes the exit: listeners off, own tweens cancelled, children detached front to back,
    // then the element detaches itself (and is destroyed once the running handler returns).
    virtual void removeallchild();

    // Places and scales the element from the stage (size, DEVICE_RATIO, zone guides). Runs when the
    // element is built and again in every layout pass, so a resize lays the screen out anew.
    virtual void layout() {}
    // Elements others are placed from (the coin block, the blackboard, the boxes) are laid out first.
    virtual bool anchorsOthers() const { return false; }
    // A popup covers the play under it: nothing the challenge builds may come in front of it.
    virtual bool isPopup() const { return false; }
    // The keyboard's buttons while this is the frontmost element that has any: the part that Enter
    // or Space presses, and the one Esc presses to close ("" is the element itself; null: none).
    virtual const char* defaultButton() const { return nullptr; }
    virtual const char* cancelButton() const { return nullptr; }

    Layer layer() const { return layer_; }
    // Once its exit has started an element keeps where it is until it is gone.
    bool leaving() const { return leaving_; }
    GameRoot& root() { return root_; }

    // A required editor-placed part; a missing one is an art error naming class and part.
    Element& part(std::string_view path);
    template <class T>
    T& partAs(std::string_view path) {
        auto* p = dynamic_cast<T*>(&part(path));
        if (!p)
            throw std::runtime_error(className + ": part \"" + std::string(path) + "\" has the wrong kind");
        return *p;
    }

protected:
    // Stretches a part over the whole stage, whatever this element's place and scale: the dimmed
    // backdrops that take the presses meant for what lies beneath.
    void coverStage(Element& backdrop);
    // Animated exits call this first: no more layout, no second press on the way out.
    void beginExit();
    // Listeners this element puts on the stage, removed again by removeallchild.
    void listenOnStage(EventType type, const std::string& what, Listener fn);
    void stopListeningOnStage(EventType type, const std::string& what);
    bool listeningOnStage(EventType type, const std::string& what) const;

    GameRoot& root_;

private:
    // The stage outlives every element, the root included: listeners are removed through it even
    // while the root itself is being taken down.
    Stage& stage_;
    Layer layer_;
    bool leaving_ = false;
    std::string stageKey(const std::string& what) const;
    struct StageListener {
        EventType type;
        std::string key;
    };
    std::vector<StageListener> stageListeners_;
};

}  // namespace vimble
