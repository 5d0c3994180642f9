// The checked form of the art data: a class is a tree of nodes, each a group, a shape, a text
// field or an instance of another class, with a name and a transform.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/display/Graphics.hpp"
#include "runtime/display/TextField.hpp"

namespace vimble {

struct ArtTransform {
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double rotation = 0;
    double alpha = 1;
    bool visible = true;
    bool operator==(const ArtTransform&) const = default;
};

struct ArtText {
    std::string text;
    bool html = false;
    TextFormat format;
    Rect box;
    bool wrap = false;
};

struct ArtNode {
    enum class Kind { Group, Shape, Text, Instance };
    Kind kind = Kind::Group;
    std::string name;
    ArtTransform transform;
    std::optional<bool> mouseEnabled, mouseChildren;
    std::string mask;  // the name of a sibling part that masks this one

    std::vector<Shape> shapes;  // Shape: one, or several for a soft (stacked) shape
    ArtText text;               // Text
    std::string instanceOf;     // Instance: the class it is built from
    std::vector<std::pair<std::string, std::string>> texts;  // Instance: text parts to fill, by path
    std::vector<ArtNode> children;                           // Group

    // An unnamed shape with no transform of its own is drawn straight into its group's content.
    bool isPlainShape() const {
        return kind == Kind::Shape && name.empty() && transform == ArtTransform{} && mask.empty() &&
               !mouseEnabled && !mouseChildren;
    }
    // Where the node is, for error messages: its name, or its kind when unnamed.
    std::string label() const;
};

struct ArtClass {
    std::string name;
    std::filesystem::path file;
    std::string about;
    ArtNode root;  // always a group
};

}  // namespace vimble
