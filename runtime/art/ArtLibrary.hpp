// The art library: every element class's art, loaded and checked once at start, built on demand.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/art/ArtError.hpp"
#include "runtime/art/ArtNode.hpp"
#include "runtime/art/ArtParser.hpp"
#include "runtime/display/Element.hpp"

namespace vimble {

class ArtLibrary {
public:
    // Reads artDir/palette.json and every artDir/classes/*.json, checks them (keys, colours, fonts of
    // artDir/fonts/fonts.json when present, masks, references between classes, cycles) and builds
    // each class once. Any fault is an ArtError naming the file, class and part.
    static ArtLibrary load(const std::filesystem::path& artDir);

    bool has(const std::string& className) const { return classes_.contains(className); }
    // Sorted by name.
    std::vector<std::string> classNames() const;
    // The checked data of a class; throws ArtError for an unknown name.
    const ArtClass& artClass(const std::string& className) const;
    // A palette colour by name, for game code that draws at run time.
    Colour colour(const std::string& paletteName) const;

    // A fresh element tree of the class, with className set and its parts named.
    std::unique_ptr<Element> build(const std::string& className) const;
    // Fills an existing element (a game element class) from the art of the class.
    void buildInto(Element& target, const std::string& className) const;

private:
    void add(ArtClass cls);
    void checkReferences() const;
    void buildGroup(const ArtNode& group, Element& into) const;
    std::unique_ptr<Element> buildNode(const ArtNode& node) const;

    std::map<std::string, ArtClass> classes_;
    Palette palette_;
};

// A part that the game requires, found by a '/'-separated path of names; a missing one is an
// ArtError naming the class and the part.
Element& requirePart(Element& root, std::string_view path);

}  // namespace vimble
