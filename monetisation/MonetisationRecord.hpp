// Monetisation's part of the record: advertising and purchases.
#pragma once

#include "shell/RecordFields.hpp"

#define VIMBLE_MONETISATION_FIELDS(X)                              \
    X(OptionalText, GLB_Ad_unit, "--")                             \
    X(bool, GLB_INIT_AD_SDK_STATUS, false)                         \
    X(bool, GLB_BANNER_LOADED, false)                              \
    X(std::int32_t, ROUTINE_BANNER_LOAD, 5)                        \
    X(bool, GLB_IAP_AVAILABLE, false)                              \
    X(OptionalText, GLB_Currency_symbol, "€")                      \
    X(nlohmann::json, GLB_Array_IAP_data, nlohmann::json::array()) \
    X(OptionalJson, GLB_arr_IAP_start_Json, std::nullopt)

namespace vimble {
struct MonetisationRecord {
    VIMBLE_MONETISATION_FIELDS(VIMBLE_DECLARE_FIELD)
};
}  // namespace vimble
