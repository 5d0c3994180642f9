// Stored values to and from the SQL values of the store file.
#include "runtime/storage/StoreCell.hpp"

#include <cmath>
#include <limits>
#include <type_traits>
#include <variant>

namespace vimble {

using sqlite::ColumnType;

std::optional<StoreValue> decodeCell(StoreType type, const StoreCell& cell) {
    switch (type) {
        case StoreType::Integer:
            if (cell.kind != ColumnType::Integer || cell.integer < std::numeric_limits<std::int32_t>::min() ||
                cell.integer > std::numeric_limits<std::int32_t>::max())
                return std::nullopt;
            return StoreValue(static_cast<std::int32_t>(cell.integer));
        case StoreType::Real:
            if (cell.kind == ColumnType::Null) return StoreValue(std::numeric_limits<double>::quiet_NaN());
            if (cell.kind == ColumnType::Real) return StoreValue(cell.real);
            if (cell.kind == ColumnType::Integer) return StoreValue(static_cast<double>(cell.integer));
            return std::nullopt;
        case StoreType::Boolean:
            if (cell.kind != ColumnType::Integer || (cell.integer != 0 && cell.integer != 1))
                return std::nullopt;
            return StoreValue(cell.integer == 1);
        case StoreType::Text:
            if (cell.kind != ColumnType::Text) return std::nullopt;
            return StoreValue(cell.text);
        case StoreType::Date:
            if (cell.kind != ColumnType::Integer) return std::nullopt;
            return StoreValue(DateValue{cell.integer});
        case StoreType::Json: {
            if (cell.kind != ColumnType::Text) return std::nullopt;
            nlohmann::json parsed = nlohmann::json::parse(cell.text, nullptr, false);
            if (parsed.is_discarded()) return std::nullopt;
            return StoreValue(std::move(parsed));
        }
    }
    return std::nullopt;
}

StoreCell encodeCell(const StoreValue& value) {
    return std::visit(
        [](const auto& v) -> StoreCell {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>) {
                return {.kind = ColumnType::Integer, .integer = v};
            } else if constexpr (std::is_same_v<T, double>) {
                // SQLite has no NaN: NULL stands for it.
                if (std::isnan(v)) return {.kind = ColumnType::Null};
                return {.kind = ColumnType::Real, .real = v};
            } else if constexpr (std::is_same_v<T, bool>) {
                return {.kind = ColumnType::Integer, .integer = v ? 1 : 0};
            } else if constexpr (std::is_same_v<T, std::string>) {
                return {.kind = ColumnType::Text, .text = v};
            } else if constexpr (std::is_same_v<T, DateValue>) {
                return {.kind = ColumnType::Integer, .integer = v.ms};
            } else {
                // Text that is not UTF-8 is written with replacement characters rather than failing.
                return {.kind = ColumnType::Text,
                        .text = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
            }
        },
        value);
}

}  // namespace vimble
