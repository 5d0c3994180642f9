// The art library's files: a palette, a font list or a class file of any content loads, or fails
// with an ArtError whose message begins with the file it is about. The first byte of the input
// says which file it is; the other two are the shipped ones.
#include "runtime/art/ArtLibrary.hpp"
#include "runtime/core/GameFiles.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

namespace fs = std::filesystem;

// The class file used while the palette or the font list is the input: a colour and a font of each.
constexpr const char* kClass = R"({"classes": {"BOX": {"group": [
    {"name": "face", "rect": [0, 0, 5, 5], "fill": "woodMid"},
    {"name": "label", "text": "7", "font": "body", "box": [0, 0, 9, 9]}]}}})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const vimble::test::TempFolder folder(vimble::fuzz::workBase());
    static const std::string palette = vimble::fuzz::readFile(vimble::gameFilesDir() / "palette.json");
    static const std::string fonts = vimble::fuzz::readFile(vimble::gameFilesDir() / "fonts" / "fonts.json");
    if (size == 0) return 0;
    const std::string_view input = vimble::fuzz::asText(data + 1, size - 1);
    const int which = data[0] % 3;
    fs::create_directories(folder.path() / "fonts");
    fs::create_directories(folder.path() / "classes");
    vimble::fuzz::writeFile(folder.path() / "palette.json", which == 0 ? input : palette);
    vimble::fuzz::writeFile(folder.path() / "fonts" / "fonts.json", which == 1 ? input : fonts);
    vimble::fuzz::writeFile(folder.path() / "classes" / "fuzz.json", which == 2 ? input : kClass);
    try {
        vimble::ArtLibrary::load(folder.path());
    } catch (const vimble::ArtError& e) {
        const std::string message = e.what();
        vimble::fuzz::expect(message.rfind(folder.path().string() + "/", 0) == 0,
                             "an art error names its file", message);
    }
    return 0;
}
