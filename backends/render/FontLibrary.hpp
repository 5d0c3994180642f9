// The game's fonts: the faces named in art/fonts/fonts.json, loaded through FreeType for Cairo.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace vimble {

class FontLibrary {
public:
    // Reads fontsDir/fonts.json and every file it names. Throws RenderError naming the file that
    // is missing, unreadable or not a font.
    explicit FontLibrary(const std::filesystem::path& fontsDir);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face for a font name and weight; an unknown name gets "body", so a typo in art shows
    // text instead of nothing.
    cairo_font_face_t* face(const std::string& name, bool bold) const;

private:
    struct Family {
        cairo_font_face_t* regular = nullptr;
        cairo_font_face_t* bold = nullptr;
    };
    struct FreeTypeLibrary;

    cairo_font_face_t* load(const std::filesystem::path& file);

    std::shared_ptr<FreeTypeLibrary> freeType_;
    std::map<std::filesystem::path, cairo_font_face_t*> files_;
    std::map<std::string, Family> families_;
};

}  // namespace vimble
