// The keys a desktop player tries first, turned into the pointer presses a phone player makes.
#include "shell/GameElement.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {

// The frontmost element that speaks for the keyboard: one with a button for the key, or a popup,
// which keeps the keys from what lies under it even when it has no such button.
GameElement* frontmostFor(Element& root, bool cancel) {
    for (size_t i = root.numChildren(); i-- > 0;) {
        auto* e = dynamic_cast<GameElement*>(root.getChildAt(i));
        if (!e || e->leaving() || !e->visible) continue;
        if ((cancel ? e->cancelButton() : e->defaultButton()) || e->isPopup()) return e;
    }
    return nullptr;
}

void pressButton(Shell& shell, GameElement& owner, const char* path) {
    Element* button = *path ? owner.findByPath(path) : &owner;
    if (button && button->visible) shell.tapByPointer(*button);
}

}  // namespace

void Shell::addKeyHandler(const std::string& key, std::function<bool(Key)> handler) {
    for (auto& [k, h] : keyHandlers_)
        if (k == key) {
            h = std::move(handler);
            return;
        }
    keyHandlers_.emplace_back(key, std::move(handler));
}

void Shell::onKeyDown(Key key) {
    auto handlers = keyHandlers_;  // a handler may register another
    for (auto h = handlers.rbegin(); h != handlers.rend(); ++h)
        if (h->second(key)) return;
    switch (key) {
        case Key::Enter:
        case Key::Space:
            if (GameElement* e = frontmostFor(*this, false); e && e->defaultButton())
                pressButton(*this, *e, e->defaultButton());
            return;
        case Key::Escape:
            if (GameElement* e = frontmostFor(*this, true); e && e->cancelButton())
                pressButton(*this, *e, e->cancelButton());
            return;
        default:
            return;  // the window itself answers full screen and mute
    }
}

void Shell::tapByPointer(Element& target) {
    const Rect b = target.getBounds(&stageRef());
    const Point centre{b.x + b.width / 2, b.y + b.height / 2};
    runtime().queuePointer(PointerAction::Press, centre);
    runtime().queuePointer(PointerAction::Release, centre);
}

}  // namespace vimble
