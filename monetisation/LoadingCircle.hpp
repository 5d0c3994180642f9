// The loading overlay shown while a rewarded video is asked for: a dimmed stage, a turning circle
// and a line of text, gone after its own time.
#pragma once

#include <cstdint>
#include <string>

#include "shell/GameElement.hpp"

namespace vimble {

class POPUP_circle_loader_screen : public GameElement {
public:
    static constexpr const char* kInstanceName = "popup_circle_loader_screen";
    POPUP_circle_loader_screen(GameRoot& root, std::int32_t seconds, std::string message);

    std::optional<std::string> msg_injected;
    std::int32_t timer_kill = 0;

    void kill_popup_loader_circle();
    void kill() override { kill_popup_loader_circle(); }
    void removeallchild() override;
    // The backdrop over the stage; the circle, twice the ratio, and its text in the middle.
    void layout() override;
    // Where the circle stands, for the overlay and for the copy painted before it shows.
    static void placeCircle(Element& circle, double ratio, const Stage& stage);
    bool isPopup() const override { return true; }

protected:
    void onFirstShown() override;

private:
    void turn();
};

// The loading circle alone, placed as the overlay places it, never shown itself: painted while the
// out-of-stars popup waits for "continue". Unlike the overlay, its set-up starts no clock.
class LoadingCircleAhead : public GameElement {
public:
    explicit LoadingCircleAhead(GameRoot& root) : GameElement(root, "icon_rotate_loading") {}
    void layout() override;
};

}  // namespace vimble
