// The services' part of the record: connectivity.
#pragma once

#include "shell/RecordFields.hpp"

#define VIMBLE_SERVICES_FIELDS(X) X(bool, I_C, false)

namespace vimble {
struct ServicesRecord {
    VIMBLE_SERVICES_FIELDS(VIMBLE_DECLARE_FIELD)
};
}  // namespace vimble
