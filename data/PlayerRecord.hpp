// The player's values: identifier, currencies, consent, session dates and statistics. Player data
// reads and writes them in the stores; play, advertising, purchases and the lifecycle change them.
#pragma once

#include "shell/RecordFields.hpp"

#define VIMBLE_PLAYER_FIELDS(X)                    \
    X(OptionalText, GLB_User_ID, "000-000-000")    \
    X(std::int32_t, GLB_HARD_CURRENCY, 20)         \
    X(std::int32_t, GLB_SOFT_CURRENCY, 2520)       \
    X(std::int32_t, GLB_TICKET_CURRENCY, 5)        \
    X(bool, GLB_RATEBOX_STATUS, false)             \
    X(bool, GLB_PERSONALIZED_ADS, true)            \
    X(std::int32_t, GLB_TOTAL_STARS_CURRENCY, 0)   \
    X(Date, GLB_START_SESSION_DATE, 0)             \
    X(Date, GLB_END_SESSION_DATE, 0)               \
    X(std::int32_t, GLB_TOTAL_TIME_PLAYED, 0)      \
    X(Date, GLB_DATE_RELOAD_TICKETS, 0)            \
    X(Date, GLB_DATE_FIRST_LAUNCH, 2001)           \
    X(std::int32_t, GLB_TOTAL_ADS_REWARDED, 0)     \
    X(std::int32_t, GLB_TOTAL_ADS_INTERSTITIAL, 0) \
    X(std::int32_t, GLB_Stats_IAP_purchased, 0)    \
    X(std::int32_t, GLB_GENERAL_LEVEL_PLAYER, 1)   \
    X(std::int32_t, GLB_XP_AMOUNT, 1)              \
    X(std::int32_t, GLB_BEST_SCORE_CHALLENGE, 0)

namespace vimble {
struct PlayerRecord {
    VIMBLE_PLAYER_FIELDS(VIMBLE_DECLARE_FIELD)
};
}  // namespace vimble
