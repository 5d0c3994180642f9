// Font loading: fonts.json, FreeType faces held in memory and handed to Cairo.
#include "backends/render/FontLibrary.hpp"

#include <cairo-ft.h>
#include <ft2build.h>

#include FT_FREETYPE_H
#include <nlohmann/json.hpp>

#include "backends/render/RenderError.hpp"
#include "runtime/core/RegularFile.hpp"

namespace vimble {

// Shared by the FontLibrary and each FaceMemory, so FreeType shuts down after the last of them has
// gone.
struct FontLibrary::FreeTypeLibrary {
    FT_Library library = nullptr;
    ~FreeTypeLibrary() {
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// What one Cairo face needs alive until Cairo lets go of it, which may be after the library has
// gone (Cairo caches faces): the file's bytes, the FreeType face and the FreeType library.
struct FaceMemory {
    std::shared_ptr<void> library;
    std::string bytes;
    FT_Face face = nullptr;
    // The body runs before the members are destroyed, so the face is closed while its bytes and
    // its FreeType library still exist.
    ~FaceMemory() {
        if (face) FT_Done_Face(face);
    }
};

// Cairo tells user data apart by the key's address, not its contents, so this needs one fixed
// place in memory.
const cairo_user_data_key_t kFaceMemoryKey{};

void releaseFaceMemory(void* memory) {
    delete static_cast<FaceMemory*>(memory);
}

// A font file, or a RenderError naming it: fonts are read whole and kept for the whole run.
std::string readFontFile(const std::filesystem::path& file, const char* what) {
    try {
        return readRegularFile(file, kArtFileCap);
    } catch (const FileReadError& e) {
        throw RenderError(std::string("cannot read ") + what + " " + file.string() + " (" + e.what() + ")");
    }
}

}  // namespace

FontLibrary::FontLibrary(const std::filesystem::path& fontsDir)
    : freeType_(std::make_shared<FreeTypeLibrary>()) {
    if (FT_Init_FreeType(&freeType_->library) != 0) throw RenderError("cannot start FreeType");
    std::filesystem::path listFile = fontsDir / "fonts.json";
    nlohmann::json list = nlohmann::json::parse(readFontFile(listFile, "font list"), nullptr, false);
    if (list.is_discarded() || !list.contains("fonts") || !list["fonts"].is_object())
        throw RenderError("font list " + listFile.string() + " is not a JSON object with \"fonts\"");
    try {
        for (const auto& [name, entry] : list["fonts"].items()) {
            if (!entry.is_object() || !entry.contains("regular") || !entry["regular"].is_string())
                throw RenderError("font \"" + name + "\" in " + listFile.string() + " names no regular file");
            Family family;
            family.regular = load(fontsDir / entry["regular"].get<std::string>());
            family.bold = entry.contains("bold") && entry["bold"].is_string()
                              ? load(fontsDir / entry["bold"].get<std::string>())
                              : family.regular;
            families_[name] = family;
        }
        if (!families_.contains("body"))
            throw RenderError("font list " + listFile.string() + " has no \"body\" font");
    } catch (...) {
        for (auto& [file, face] : files_) cairo_font_face_destroy(face);
        throw;
    }
}

FontLibrary::~FontLibrary() {
    for (auto& [file, face] : files_) cairo_font_face_destroy(face);
}

cairo_font_face_t* FontLibrary::load(const std::filesystem::path& file) {
    if (auto it = files_.find(file); it != files_.end()) return it->second;
    auto memory = std::make_unique<FaceMemory>();
    memory->library = freeType_;
    memory->bytes = readFontFile(file, "font file");
    if (FT_New_Memory_Face(freeType_->library, reinterpret_cast<const FT_Byte*>(memory->bytes.data()),
                           static_cast<FT_Long>(memory->bytes.size()), 0, &memory->face) != 0)
        throw RenderError("font file " + file.string() + " is not a font FreeType can read");
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(memory->face, 0);
    if (cairo_font_face_set_user_data(face, &kFaceMemoryKey, memory.get(), releaseFaceMemory) !=
        CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        throw RenderError("cannot prepare font file " + file.string());
    }
    memory.release();  // Cairo owns it now and frees it with the face
    files_[file] = face;
    return face;
}

// The pointer is borrowed: a caller that keeps it beyond this library needs its own Cairo
// reference.
cairo_font_face_t* FontLibrary::face(const std::string& name, bool bold) const {
    auto it = families_.find(name);
    if (it == families_.end()) it = families_.find("body");
    return bold ? it->second.bold : it->second.regular;
}

}  // namespace vimble
