// Reading the art files: the palette and the class files, checked node by node.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/art/ArtNode.hpp"

namespace vimble {

// The named colours of the art direction; art refers to them by name.
struct Palette {
    std::map<std::string, Colour> colours;
};

// Reads a JSON file; a missing or malformed file is an ArtError naming it.
nlohmann::json readJsonFile(const std::filesystem::path& file);

Palette parsePalette(const nlohmann::json& doc, const std::filesystem::path& file);

// Font names a text node may use; none means any name is accepted.
using FontNames = std::optional<std::set<std::string>>;
FontNames parseFontNames(const nlohmann::json& doc, const std::filesystem::path& file);

// Every class of one class file. References to other classes are checked later, by the library.
std::vector<ArtClass> parseClassFile(const nlohmann::json& doc, const std::filesystem::path& file,
                                     const Palette& palette, const FontNames& fonts);

// "#RRGGBB", "#RRGGBBAA" or a palette name, each optionally followed by "@alpha".
Colour parseColour(const std::string& text, const Palette& palette);

}  // namespace vimble
