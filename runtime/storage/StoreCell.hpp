// One stored value as the store file holds it (an SQL value in its natural kind), and the
// conversions between it and the kinds of value the game keeps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/storage/Sqlite.hpp"
#include "runtime/storage/StoreValue.hpp"

namespace vimble {

struct StoreCell {
    sqlite::ColumnType kind = sqlite::ColumnType::Null;
    std::int64_t integer = 0;  // for Integer
    double real = 0;           // for Real
    std::string text;          // for Text and Blob
};

// The value a row of the given kind holds, or nothing when the cell does not fit the kind (an
// integer beyond 32 bits, a boolean other than 0 or 1, JSON that does not parse, ...).
std::optional<StoreValue> decodeCell(StoreType type, const StoreCell& cell);

// The cell a value is written as; decodeCell(typeOf(v), encodeCell(v)) gives v back.
StoreCell encodeCell(const StoreValue& value);

}  // namespace vimble
