// The challenge's part of the record: the ladder, the question, the swipe, stars, score and screens.
#pragma once

#include "shell/RecordFields.hpp"

// Box values are texts: each is one character of the answer ("-" included) or a filler digit.
#define VIMBLE_CHALLENGE_FIELDS(X)                                        \
    X(std::int32_t, GLB_STEP_DIFFI_GENERAL, 1)                            \
    X(std::int32_t, GLB_ITERATION_STEP_DIFFI_GEN, 3)                      \
    X(std::int32_t, GLB_NUMBER_VALUE_MIN, 1)                              \
    X(std::int32_t, GLB_NUMBER_VALUE_MAX, 5)                              \
    X(std::int32_t, GLB_EQUA_TYPE_MIN, 1)                                 \
    X(std::int32_t, GLB_EQUA_TYPE_MAX, 1)                                 \
    X(std::int32_t, GLB_EQUATION_TYPE_USED, 0)                            \
    X(OptionalText, GLB_EQUATION_TO_SHOW, "---")                          \
    X(OptionalText, GLB_GOOD_ANSWER_STR, "")                              \
    X(TextList, GLB_ARRAY_SUFFLED_ANSWER, (TextList{"1", "5", "6", "7"})) \
    X(std::int32_t, GLB_CONST_AMOUNT_BIG_WOODBOX, 4)                      \
    X(bool, GLB_NEW_QUESTION_LAUNCHED, false)                             \
    X(TextList, GLB_ARRAY_SLOT_VALUE_DECK, TextList{})                    \
    X(bool, GLB_VIMBLETABLE_WOODBOX_1_HITTED, false)                      \
    X(bool, GLB_VIMBLETABLE_WOODBOX_2_HITTED, false)                      \
    X(bool, GLB_VIMBLETABLE_WOODBOX_3_HITTED, false)                      \
    X(bool, GLB_VIMBLETABLE_WOODBOX_4_HITTED, false)                      \
    X(std::int32_t, GLB_WOODBOX_ROTA_SIGN, 1)                             \
    X(ElementRef, myShape_stylus, ElementRef{})                           \
    X(std::int32_t, GLB_STAR_CHANCE, 3)                                   \
    X(std::int32_t, GLB_TIME_SPAN_CHRONO_TIME_UP, 8)                      \
    X(std::int32_t, GLB_CHRONO_TIME_LEFT, 10)                             \
    X(std::int32_t, GLB_SCORE_CHALLENGE, 0)                               \
    X(std::int32_t, GLB_XP_MAX_REACH, 250)                                \
    X(std::int32_t, GLB_XP_TO_GIVE, 2)                                    \
    X(bool, GLB_STEP_MAIN_MENU, false)                                    \
    X(bool, GLB_STEP_ACTION_PHASE, false)                                 \
    X(bool, GLB_STEP_END_ACTION_PHASE, false)

namespace vimble {
struct ChallengeRecord {
    VIMBLE_CHALLENGE_FIELDS(VIMBLE_DECLARE_FIELD)
};
}  // namespace vimble
