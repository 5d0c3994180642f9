// Bad art is refused at load with a message that names the file, the class and the part at fault.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <vector>

#include "runtime/art/ArtLibrary.hpp"
#include "tests/art/ArtFixture.hpp"

namespace vimble {
namespace {

using testing_art::ArtFolder;
using testing_art::kPalette;

struct BadArt {
    const char* what;
    std::map<std::string, std::string> files;  // relative path -> content; palette.json added unless given
    std::vector<std::string> mentions;         // every one must appear in the message
};

const std::string kBox = R"({"classes": {"BOX": {"group": [)";
const std::string kEnd = R"(]}}})";

std::vector<BadArt> badArt() {
    return {
        {"malformed JSON",
         {{"classes/a.json", R"({"classes": {"BOX": {"group": [ )"}},
         {"a.json", "malformed JSON"}},
        {"number too large for a double",
         {{"classes/a.json",
           kBox + R"({"name": "face", "rect": [0, 0, 5, 5], "x": 1e999, "fill": "wood"})" + kEnd}},
         {"a.json", "a number is too large"}},
        {"number too large in the palette",
         {{"palette.json", R"({"colours": {"wood": "#C08040"}, "about": -1e999})"},
          {"classes/a.json", kBox + kEnd}},
         {"palette.json", "a number is too large"}},
        {"unknown part kind",
         {{"classes/a.json", kBox + R"({"name": "spark", "star": [0, 0, 5], "fill": "wood"})" + kEnd}},
         {"a.json", "BOX", "spark", "unknown part kind \"star\""}},
        {"dangling reference",
         {{"classes/a.json", kBox + R"({"name": "lid", "instance": "GHOST_box"})" + kEnd}},
         {"a.json", "BOX", "lid", "GHOST_box"}},
        {"unknown key on a shape",
         {{"classes/a.json", kBox + R"({"name": "face", "rect": [0, 0, 5, 5], "fil": "wood"})" + kEnd}},
         {"BOX", "face", "\"fil\""}},
        {"unknown palette colour",
         {{"classes/a.json", kBox + R"({"name": "face", "rect": [0, 0, 5, 5], "fill": "mahogany"})" + kEnd}},
         {"BOX", "face", "mahogany"}},
        {"bad path data",
         {{"classes/a.json",
           kBox + R"({"name": "curl", "path": "M 0 0 X 4 4", "stroke": {"paint": "wood"}})" + kEnd}},
         {"BOX", "curl", "unknown command 'X'"}},
        {"mask that is not a sibling",
         {{"classes/a.json",
           kBox + R"({"name": "bar", "rect": [0, 0, 5, 5], "fill": "wood", "mask": "window"})" + kEnd}},
         {"BOX", "bar", "window"}},
        {"class that contains itself",
         {{"classes/a.json",
           R"({"classes": {"A": {"group": [{"instance": "B"}]}, "B": {"group": [{"name": "again", "instance": "A"}]}}})"}},
         {"contains itself", "A -> B -> A"}},
        {"class defined twice",
         {{"classes/a.json", kBox + kEnd}, {"classes/b.json", kBox + kEnd}},
         {"b.json", "BOX", "a.json"}},
        {"unknown font",
         {{"fonts/fonts.json", R"({"fonts": {"body": {}}})"},
          {"classes/a.json",
           kBox + R"({"name": "tf", "text": "1", "font": "comic", "box": [0, 0, 9, 9]})" + kEnd}},
         {"BOX", "tf", "comic"}},
        {"text filled into a part that is not text",
         {{"classes/a.json",
           R"({"classes": {"FACE": {"group": [{"name": "plate", "rect": [0, 0, 5, 5], "fill": "wood"}]},
               "BOX": {"group": [{"instance": "FACE", "texts": {"plate": "7"}}]}}})"}},
         {"BOX", "plate", "not a text"}},
        {"placement on a class root",
         {{"classes/a.json", R"({"classes": {"BOX": {"x": 10, "group": []}}})"}},
         {"BOX", "\"x\""}},
        {"missing palette", {{"palette.json", ""}, {"classes/a.json", kBox + kEnd}}, {"palette.json"}},
        {"no class files", {{"classes/readme.txt", "nothing"}}, {"classes", "no class files"}},
    };
}

TEST(ArtErrors, BadArtIsRefusedWithAMessageNamingTheFault) {
    int n = 0;
    for (const BadArt& c : badArt()) {
        SCOPED_TRACE(c.what);
        ArtFolder folder("bad" + std::to_string(n++));
        if (!c.files.contains("palette.json")) folder.write("palette.json", kPalette);
        for (const auto& [path, content] : c.files)
            if (!(path == "palette.json" && content.empty())) folder.write(path, content);
        try {
            ArtLibrary::load(folder.dir());
            ADD_FAILURE() << "loaded without error";
        } catch (const ArtError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind(folder.dir().string() + "/", 0), 0u) << "names no file: " << message;
            for (const std::string& m : c.mentions)
                EXPECT_NE(message.find(m), std::string::npos)
                    << "message \"" << message << "\" does not mention " << m;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not an ArtError: " << e.what();
        }
    }
}

// A pipe would hold the start for ever and /dev/zero would fill the memory: each is refused by name.
TEST(ArtErrors, AnArtFileThatIsNotARegularFileIsRefusedByName) {
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* why;
    } cases[] = {
        {"classes/pipe.json", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "it is a named pipe, not a regular file"},
        {"classes/folder.json", [](const auto& p) { std::filesystem::create_directory(p); },
         "it is a folder"},
        {"palette.json", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "it is a device, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ArtFolder folder("special");
        if (std::string(c.name) != "palette.json") folder.write("palette.json", kPalette);
        folder.write("classes/a.json", kBox + kEnd);
        c.make(folder.dir() / c.name);
        try {
            ArtLibrary::load(folder.dir());
            ADD_FAILURE() << "loaded without error";
        } catch (const ArtError& e) {
            EXPECT_EQ(std::string(e.what()),
                      (folder.dir() / c.name).string() + ": cannot read the art file (" + c.why + ")");
        }
    }
}

TEST(ArtErrors, MissingArtFolderIsNamed) {
    try {
        ArtLibrary::load("/nonexistent/vimble-art");
        FAIL() << "loaded without error";
    } catch (const ArtError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/vimble-art"), std::string::npos) << e.what();
    }
}

TEST(ArtErrors, UnknownClassAndMissingPartAreNamedWhenBuilding) {
    ArtFolder folder("build");
    folder.write("palette.json", kPalette);
    folder.write("classes/a.json", kBox + R"({"name": "lid", "group": []})" + kEnd);
    ArtLibrary lib = ArtLibrary::load(folder.dir());
    EXPECT_THROW(
        {
            try {
                lib.build("NO_SUCH_CLASS");
            } catch (const ArtError& e) {
                EXPECT_NE(std::string(e.what()).find("NO_SUCH_CLASS"), std::string::npos) << e.what();
                throw;
            }
        },
        ArtError);
    auto box = lib.build("BOX");
    EXPECT_EQ(&requirePart(*box, "lid"), box->getChildByName("lid"));
    try {
        requirePart(*box, "lid/handle");
        FAIL() << "found a part that is not there";
    } catch (const ArtError& e) {
        EXPECT_NE(std::string(e.what()).find("BOX"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("lid/handle"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace vimble
