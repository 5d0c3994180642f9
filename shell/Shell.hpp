// The application shell's face, the ground every subsystem stands on: the shared operations, the
// loading screens, layout, composition, the coming screens, the keyboard and the message band.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell/GameRoot.hpp"
#include "shell/ShellRecord.hpp"

namespace vimble {

class ComingScreen;

class Shell : public virtual GameRoot, public ShellRecord {
public:
    // --- shared operations (shell/SharedOperations.cpp)
    bool isAND() const;
    bool isIOS() const;
    bool isWin() const;
    double randomRange_inclusive(double min, double max);
    double randomRange(double min, double max);
    static std::string Number_formatter(double value, int decimals, int divisor);
    static std::int32_t TIMESPAN_CALCULATOR(Date from, Date to);

    // --- start-up: the loading screens (shell/LoadingScreens.cpp); the first-run decision, which
    // the composition makes (game/StartUp.cpp), and which the terms screen hands back to once accepted.
    void Launch_Main_loading_screen();
    void Launch_Branding_screen();
    void Kill_Main_loading_screen();
    void Kill_Branding_screen();
    virtual void CHECK_FIRSTUX() = 0;
    // The first-run step reached (3: the terms screen is done).
    void setTutoStep(std::int32_t step) { GLB_Tutostep_number = step; }

    // --- layout (shell/Layout.cpp)
    void RATIO_DEVICE();
    // Steps 1 to 5 of every layout pass: scale, tall-screen rule, zone guides.
    void layoutPass();
    void firstLayoutPass();
    // The resize pass: the zone guides, then every element on the root by its own layout rule.
    void redrawScreen();
    void REFRESH_POSING_TOP_FREEBAR_INFOS();
    // Scales a full-screen element by DEVICE_RATIO and centres the design frame on the stage.
    void fitDesignFrame(Element& e);
    enum class Zone { Notch, TopBar, Board, Deck, BoostersBottom, SafeAreaBottom, Table };
    double zoneY(Zone zone);
    double zoneHeight(Zone zone);
    double zoneBottom(Zone zone) { return zoneY(zone) + zoneHeight(zone); }

    // --- composition (shell/Composition.cpp)
    void Make_sure_UI_layers_well_ordered();
    void Bounce_motion_effect(Element& target);

    // --- coming screens (shell/ComingScreen.cpp): hidden copies of the screens the main menu may
    // open (see ComingScreen), one of each name on the root.
    ComingScreen& comingScreen(const std::string& screenName);
    void dropComingScreen(const std::string& screenName);
    // On the main menu: the shop and the challenge prepared (again). Called once a popup that holds
    // many pictures over the menu (the finish, a purchase's confirmation) has gone, not under it.
    // The composition answers it (game/ComingScreens.cpp): it knows both screens.
    virtual void prepareComingScreens() = 0;

    // --- keyboard (shell/Keyboard.cpp): keys act through the pointer, so every rule of the game
    // applies to them unchanged. Enter and Space press the frontmost default button (PLAY, a popup's
    // first choice) or lift a keyboard finger; Esc presses the frontmost popup's close or "No
    // thanks"; the arrows are a finger on the boxes of the cross.
    void onKeyDown(Key key);
    // A subsystem's own keys: each key goes first to the handlers, the latest first; one that takes
    // it answers true. A handler under a key already registered replaces it.
    void addKeyHandler(const std::string& key, std::function<bool(Key)> handler);
    // A press and release at the middle of an element, queued like the pointer's own.
    void tapByPointer(Element& target);

    // --- message band (shell/MessageBand.cpp)
    void Tracing_trigger(const std::string& message);
    // The sound of a message coming in, which the composition takes from the game's sounds.
    virtual void bandWoosh() = 0;
    void Band_disappear();

protected:
    // The root's editor-placed children (shell/EditorPlaced.cpp).
    void buildEditorPlacedChildren();
    // The band's place: centred, at 150 × DEVICE_RATIO while shown, above the top edge while hidden.
    void layOutMessageBand();
    // The hidden debug holder: at 1.5 times, at the right edge, 200 pixels down.
    void layOutDebugHolder();

private:
    std::vector<std::pair<std::string, std::function<bool(Key)>>> keyHandlers_;
};

}  // namespace vimble
