// The game record: one struct made of each subsystem's fields, every field with its start-up value.
#pragma once

#include "challenge/ChallengeRecord.hpp"
#include "data/PlayerRecord.hpp"
#include "monetisation/MonetisationRecord.hpp"
#include "presentation/PresentationRecord.hpp"
#include "services/ServicesRecord.hpp"
#include "shell/ShellRecord.hpp"

namespace vimble {

class GAME_root;

// The start-up values are the fields' initial values, except the dates that start at "now", which
// the constructor takes. Assigning a fresh record is the one start-up statement.
struct GameRecord : LayoutRecord,
                    ShellRecord,
                    ServicesRecord,
                    PresentationRecord,
                    PlayerRecord,
                    MonetisationRecord,
                    ChallengeRecord {
    explicit GameRecord(Date now = 0) {
        GLB_START_SESSION_DATE = now;
        GLB_END_SESSION_DATE = now;
        GLB_DATE_RELOAD_TICKETS = now;
    }
};

// Every field under its own name, for the automation driver and tests: dates as ms since the
// epoch, lists as arrays, absent texts and unset reals as null.
nlohmann::json recordToJson(const GAME_root& root);

}  // namespace vimble
