// GAME_root: the one root object. It owns the record, every element on screen and every top-level
// operation; the operations are defined by subsystem, one source file per area of behaviour.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "runtime/core/Runtime.hpp"
#include "shell/GameRecord.hpp"

namespace vimble {

class GAME_root : public Element, public GameRecord {
public:
    explicit GAME_root(Runtime& runtime);

    Runtime& runtime() { return runtime_; }
    Motion& motion() { return runtime_.motion(); }
    Stage& stageRef() { return runtime_.stage(); }

    // --- shared operations (shell/SharedOperations.cpp)
    bool isAND() const;
    bool isIOS() const;
    bool isWin() const;
    double randomRange_inclusive(double min, double max);
    double randomRange(double min, double max);
    static std::string Number_formatter(double value, int decimals, int divisor);
    static std::int32_t TIMESPAN_CALCULATOR(Date from, Date to);

    // --- sound (presentation/Sound.cpp)
    void Play_SONG();
    void Stop_SONG();
    void Song_main_Complete();
    void PlaySoundFX_GOOD_ANSWER();
    void PlaySoundFX_LOOSE_STAR();
    void PlaySoundFX_STARTING_BLOCK();
    void PlaySoundFX_You_fail();
    void PlaySoundFX_Applause();
    void PLAYSOUND_FX_WOOSH();
    void PlaySoundFX_Click_standard();
    void PlaySound_iap_purchased();
    void PLAY_SOUND_CASH_MACHINE();

    // --- start-up (shell/StartUp.cpp)
    void APP_START();

    // --- layout (shell/Layout.cpp)
    static constexpr const char* kZoneGuides[7] = {
        "ZONING_SAFE_ZONE_NOTCH", "ZONING_HUD_AP_FREEBAR",   "ZONING_BOARD",        "ZONING_DECK",
        "ZONING_BOOSTERS_BOTTOM", "ZONING_SAFE_AREA_BOTTOM", "ZONING_VIMBLE_TABLE",
    };
    void RATIO_DEVICE();
    // Steps 1 to 5 of every layout pass: scale, tall-screen rule, zone guides.
    void layoutPass();
    void firstLayoutPass();
    void redrawScreen();
    void REFRESH_POSING_TOP_FREEBAR_INFOS();
    // Scales a full-screen element by DEVICE_RATIO and centres the design frame on the stage.
    void fitDesignFrame(Element& e);
    double zoneY(const char* zoneName);
    double zoneHeight(const char* zoneName);

    // --- composition (shell/Composition.cpp)
    enum class WhenPresent { Nothing, Reorder };
    // Construct-or-reorder: creates the element in front of all others when its name is absent
    // and returns it (its set-up runs after the caller returns); otherwise re-applies the layering
    // order or does nothing, and returns null.
    template <class T, class... Args>
    T* constructNamed(const std::string& instanceName, WhenPresent whenPresent, Args&&... args) {
        if (getChildByName(instanceName)) {
            if (whenPresent == WhenPresent::Reorder) Make_sure_UI_layers_well_ordered();
            return nullptr;
        }
        auto e = std::make_unique<T>(*this, std::forward<Args>(args)...);
        e->name = instanceName;
        return &addChild(std::move(e));
    }
    void Make_sure_UI_layers_well_ordered();
    void REMOVE_ALL_ACTION_PHASE();
    void Bounce_motion_effect(Element& target);
    // kill() of the named game element when present; false when absent.
    bool killNamed(const std::string& instanceName);
    void detachNamed(const std::string& instanceName);

    // --- message band (shell/MessageBand.cpp)
    void Tracing_trigger(const std::string& message);
    void Band_disappear();

private:
    void playEffect(const char* asset);

    Runtime& runtime_;
};

}  // namespace vimble
