// The shell's part of the record: the layout, which every element reads and the root holds, and
// start-up, platform and the message band, which the shell's face holds.
#pragma once

#include "shell/RecordFields.hpp"

#define VIMBLE_LAYOUT_FIELDS(X)         \
    X(std::int32_t, MASTER_REZ_W, 640)  \
    X(std::int32_t, MASTER_REZ_H, 1136) \
    X(double, DEVICE_RATIO, kUnset)     \
    X(double, DEVICE_RATIO_H, kUnset)   \
    X(double, NATIVE_RATIO, kUnset)     \
    X(double, BASE_RATIO, kUnset)       \
    X(double, IDEAL_HEIGHT, kUnset)     \
    X(bool, PHONE_NEXTGEN, false)

#define VIMBLE_SHELL_FIELDS(X)                  \
    X(OptionalText, GLB_OS, std::nullopt)       \
    X(OptionalText, GLB_Language, std::nullopt) \
    X(OptionalText, currentVersion, "1.1.4")    \
    X(std::int32_t, GLB_Tutostep_number, 1)     \
    X(bool, GLB_INIT_CORE_DATAS_STARTUP, false) \
    X(bool, Tracing_ON, false)

namespace vimble {
struct LayoutRecord {
    VIMBLE_LAYOUT_FIELDS(VIMBLE_DECLARE_FIELD)
};
struct ShellRecord {
    VIMBLE_SHELL_FIELDS(VIMBLE_DECLARE_FIELD)
};
}  // namespace vimble
