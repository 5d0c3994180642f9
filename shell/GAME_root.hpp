// GAME_root: the one root object. It owns the record, every element on screen and every top-level
// operation; the operations are defined by subsystem, one source file per area of behaviour.
#pragma once

#include <string>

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

private:
    void playEffect(const char* asset);

    Runtime& runtime_;
};

}  // namespace vimble
