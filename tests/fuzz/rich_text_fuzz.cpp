// The rich-text parser: any markup parses (it never fails), the same way every time; raw and
// escaped line feeds, returns and tabs read as spaces; and markup written in UTF-8 gives runs of
// UTF-8 text whatever entities it holds.
#include "runtime/display/RichText.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

bool isUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t length = c < 0x80           ? 1
                                   : (c >> 5) == 0x6  ? 2
                                   : (c >> 4) == 0xE  ? 3
                                   : (c >> 3) == 0x1E ? 4
                                                      : 0;
        if (length == 0 || i + length > s.size()) return false;
        std::uint32_t cp = length == 1 ? c : c & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view markup = vimble::fuzz::asText(data, size);
    const vimble::TextFormat base;
    const auto paragraphs = vimble::parseRichText(markup, base);
    vimble::fuzz::expect(vimble::parseRichText(markup, base) == paragraphs,
                         "the same markup parses the same");
    const bool utf8 = isUtf8(markup);
    for (const auto& paragraph : paragraphs)
        for (const auto& run : paragraph.runs) {
            vimble::fuzz::expect(run.format.size > 0, "a run has a size above 0", markup);
            vimble::fuzz::expect(run.text.find_first_of("\r\t") == std::string::npos,
                                 "no return or tab in a run", markup);
            if (utf8) vimble::fuzz::expect(isUtf8(run.text), "UTF-8 markup gives UTF-8 runs", markup);
        }
    for (const auto& paragraph : vimble::plainParagraphs(markup, base))
        for (const auto& run : paragraph.runs)
            vimble::fuzz::expect(run.text.find('\r') == std::string::npos, "plain text keeps no CR", markup);
    return 0;
}
