// Stored values: whatever a row of the store file holds, decoding gives a value of the row's kind
// or nothing, and a decoded value written back decodes to itself.
#include <cmath>
#include <cstring>

#include "runtime/storage/StoreCell.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

using vimble::StoreCell;
using vimble::StoreType;
using vimble::StoreValue;
using vimble::sqlite::ColumnType;

bool sameValue(const StoreValue& a, const StoreValue& b) {
    if (a.index() != b.index()) return false;
    if (const double* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        return (std::isnan(*x) && std::isnan(y)) || std::memcmp(x, &y, sizeof y) == 0;
    }
    return a == b;
}

// Input: the row's kind, the cell's SQL kind, then its payload (8 bytes of number, or the text).
StoreCell cellFrom(ColumnType kind, std::string_view payload) {
    StoreCell cell{.kind = kind};
    char number[8] = {};
    std::memcpy(number, payload.data(), std::min(payload.size(), sizeof number));
    if (kind == ColumnType::Integer) std::memcpy(&cell.integer, number, sizeof number);
    if (kind == ColumnType::Real) std::memcpy(&cell.real, number, sizeof number);
    if (kind == ColumnType::Text || kind == ColumnType::Blob) cell.text = payload;
    return cell;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto type = static_cast<StoreType>(data[0] % 6);
    const auto kind = static_cast<ColumnType>(data[1] % 5);
    const StoreCell cell = cellFrom(kind, vimble::fuzz::asText(data + 2, size - 2));
    const std::optional<StoreValue> value = vimble::decodeCell(type, cell);
    if (!value) return 0;
    vimble::fuzz::expect(vimble::typeOf(*value) == type, "a decoded value has the row's kind");
    const std::optional<StoreValue> again = vimble::decodeCell(type, vimble::encodeCell(*value));
    vimble::fuzz::expect(again.has_value() && sameValue(*value, *again),
                         "a value written back decodes to itself", cell.text);
    return 0;
}
