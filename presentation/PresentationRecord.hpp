// Presentation's part of the record: the sound switches and channels.
#pragma once

#include "shell/RecordFields.hpp"

#define VIMBLE_PRESENTATION_FIELDS(X)       \
    X(bool, SOUNDFX_ON, true)               \
    X(bool, SONG_ON, true)                  \
    X(Playback, mySongChannel, Playback{})  \
    X(Playback, mySoundChannel, Playback{}) \
    X(OptionalText, TheSound, std::nullopt)

namespace vimble {
struct PresentationRecord {
    VIMBLE_PRESENTATION_FIELDS(VIMBLE_DECLARE_FIELD)
};
}  // namespace vimble
