// Art file parser: every key is checked, so a typo in the art is an error, not a silent default.
#include "runtime/art/ArtParser.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/art/ArtError.hpp"
#include "runtime/art/PathData.hpp"
#include "runtime/core/RegularFile.hpp"

namespace vimble {

using nlohmann::json;

namespace {

constexpr std::array<const char*, 9> kKinds{"group",   "rect", "roundRect", "circle",  "ellipse",
                                            "polygon", "path", "text",      "instance"};
constexpr std::array<const char*, 12> kCommonKeys{
    "name",     "x",     "y",       "scale", "scaleX",       "scaleY",
    "rotation", "alpha", "visible", "mask",  "mouseEnabled", "mouseChildren"};
constexpr std::array<const char*, 4> kShapeKeys{"fill", "stroke", "radius", "blur"};
constexpr std::array<const char*, 8> kTextKeys{"font", "size", "colour", "align",
                                               "bold", "wrap", "box",    "html"};
constexpr std::array<const char*, 6> kRootKeys{"group", "about",        "visible",
                                               "alpha", "mouseEnabled", "mouseChildren"};
// A soft shape is this many stacked translucent copies, each a little larger than the last.
constexpr int kSoftLayers = 12;

template <size_t N>
bool among(const std::array<const char*, N>& list, const std::string& key) {
    return std::any_of(list.begin(), list.end(), [&](const char* k) { return key == k; });
}

std::string joinKinds() {
    std::string out;
    for (const char* k : kKinds) out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

// Checks one class, keeping the trail of part names so every error says where it is.
class ClassParser {
public:
    ClassParser(const std::filesystem::path& file, std::string className, const Palette& palette,
                const FontNames& fonts)
        : file_(file), className_(std::move(className)), palette_(palette), fonts_(fonts) {}

    ArtClass parse(const json& value) {
        ArtClass cls;
        cls.name = className_;
        cls.file = file_;
        if (!value.is_object()) fail("a class must be an object with a \"group\"");
        for (const auto& [key, v] : value.items()) {
            if (!among(kRootKeys, key)) {
                if (among(kCommonKeys, key))
                    fail("the class root takes no \"" + key + "\": the game names and places it");
                fail("unknown key \"" + key + "\" on the class root");
            }
        }
        if (!value.contains("group")) fail("a class must be a group (key \"group\")");
        if (value.contains("about")) cls.about = text(value, "about");
        cls.root.kind = ArtNode::Kind::Group;
        cls.root.transform.alpha = number(value, "alpha", 1);
        cls.root.transform.visible = boolean(value, "visible", true);
        readMouseFlags(value, cls.root);
        cls.root.children = children(value.at("group"));
        return cls;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        std::string where = file_.string() + ": class \"" + className_ + "\"";
        if (!trail_.empty()) {
            std::string path;
            for (const std::string& t : trail_) path += (path.empty() ? "" : "/") + t;
            where += ", part \"" + path + "\"";
        }
        throw ArtError(where + ": " + what);
    }

    double number(const json& node, const char* key, double fallback) const {
        if (!node.contains(key)) return fallback;
        const json& v = node.at(key);
        if (!v.is_number()) fail(std::string("\"") + key + "\" must be a number");
        double d = v.get<double>();
        if (!std::isfinite(d)) fail(std::string("\"") + key + "\" must be finite");
        return d;
    }

    bool boolean(const json& node, const char* key, bool fallback) const {
        if (!node.contains(key)) return fallback;
        if (!node.at(key).is_boolean()) fail(std::string("\"") + key + "\" must be true or false");
        return node.at(key).get<bool>();
    }

    std::string text(const json& node, const char* key) const {
        if (!node.at(key).is_string()) fail(std::string("\"") + key + "\" must be a text");
        return node.at(key).get<std::string>();
    }

    std::vector<double> numbers(const json& v, const char* key, size_t count) const {
        if (!v.is_array() || (count && v.size() != count))
            fail(std::string("\"") + key + "\" must be a list of " +
                 (count ? std::to_string(count) + " " : "") + "numbers");
        std::vector<double> out;
        for (const json& n : v) {
            if (!n.is_number()) fail(std::string("\"") + key + "\" must hold numbers only");
            out.push_back(n.get<double>());
        }
        return out;
    }

    Colour colour(const json& v) const {
        if (!v.is_string()) fail("a colour must be a text such as \"#2B1A0E\" or a palette name");
        try {
            return parseColour(v.get<std::string>(), palette_);
        } catch (const ArtError& e) {
            fail(e.what());
        }
    }

    Paint paint(const json& v) const {
        if (v.is_string()) return Paint::solid(colour(v));
        if (!v.is_object() || !v.contains("stops")) fail("a paint is a colour or a gradient with \"stops\"");
        std::vector<GradientStop> stops;
        if (!v.at("stops").is_array() || v.at("stops").size() < 2)
            fail("a gradient needs at least two stops");
        for (const json& s : v.at("stops")) {
            if (!s.is_array() || s.size() != 2 || !s[0].is_number())
                fail("a gradient stop is [offset, colour]");
            stops.push_back({std::clamp(s[0].get<double>(), 0.0, 1.0), colour(s[1])});
        }
        for (const auto& [key, ignored] : v.items())
            if (key != "linear" && key != "radial" && key != "stops")
                fail("unknown gradient key \"" + key + "\"");
        if (v.contains("linear")) {
            auto a = numbers(v.at("linear"), "linear", 4);
            return Paint::linear({a[0], a[1]}, {a[2], a[3]}, std::move(stops));
        }
        if (v.contains("radial")) {
            auto a = numbers(v.at("radial"), "radial", 3);
            if (a[2] <= 0) fail("a radial gradient needs a radius above 0");
            return Paint::radial({a[0], a[1]}, a[2], std::move(stops));
        }
        fail("a gradient is \"linear\": [x1, y1, x2, y2] or \"radial\": [cx, cy, r]");
    }

    Stroke stroke(const json& v) const {
        if (!v.is_object()) fail("\"stroke\" must be {\"width\": .., \"paint\": ..}");
        Stroke s;
        for (const auto& [key, ignored] : v.items())
            if (key != "width" && key != "paint" && key != "cap" && key != "join")
                fail("unknown stroke key \"" + key + "\"");
        s.width = number(v, "width", 1);
        if (!v.contains("paint")) fail("a stroke needs a \"paint\"");
        s.paint = paint(v.at("paint"));
        if (v.contains("cap")) {
            std::string cap = text(v, "cap");
            if (cap == "round")
                s.cap = LineCap::Round;
            else if (cap == "butt")
                s.cap = LineCap::Butt;
            else if (cap == "square")
                s.cap = LineCap::Square;
            else
                fail("unknown line cap \"" + cap + "\"");
        }
        if (v.contains("join")) {
            std::string join = text(v, "join");
            if (join == "round")
                s.join = LineJoin::Round;
            else if (join == "miter")
                s.join = LineJoin::Miter;
            else if (join == "bevel")
                s.join = LineJoin::Bevel;
            else
                fail("unknown line join \"" + join + "\"");
        }
        return s;
    }

    void readMouseFlags(const json& v, ArtNode& node) const {
        if (v.contains("mouseEnabled")) node.mouseEnabled = boolean(v, "mouseEnabled", true);
        if (v.contains("mouseChildren")) node.mouseChildren = boolean(v, "mouseChildren", true);
    }

    std::vector<ArtNode> children(const json& list) {
        if (!list.is_array()) fail("\"group\" must be a list of parts");
        std::vector<ArtNode> out;
        out.reserve(list.size());  // the library keeps these for the whole game: no spare room
        for (size_t i = 0; i < list.size(); ++i) out.push_back(node(list[i], i));
        checkSiblings(out);
        return out;
    }

    void checkSiblings(const std::vector<ArtNode>& nodes) {
        for (size_t i = 0; i < nodes.size(); ++i) {
            const ArtNode& n = nodes[i];
            for (size_t j = 0; j < i; ++j)
                if (!n.name.empty() && nodes[j].name == n.name)
                    fail("two parts are named \"" + n.name + "\"");
            if (n.mask.empty()) continue;
            bool found = std::any_of(nodes.begin(), nodes.end(),
                                     [&](const ArtNode& m) { return m.name == n.mask && &m != &n; });
            if (!found)
                fail("part \"" + n.label() + "\" names mask \"" + n.mask + "\", which is not a sibling part");
        }
    }

    std::string kindOf(const json& v) const {
        std::string kind;
        for (const auto& [key, ignored] : v.items()) {
            if (!among(kKinds, key)) continue;
            if (!kind.empty()) fail("a part has two kinds, \"" + kind + "\" and \"" + key + "\"");
            kind = key;
        }
        return kind;
    }

    ArtNode node(const json& v, size_t index) {
        if (!v.is_object()) fail("part " + std::to_string(index) + " must be an object");
        std::string label = v.contains("name") && v.at("name").is_string() ? v.at("name").get<std::string>()
                                                                           : "#" + std::to_string(index);
        trail_.push_back(label);
        std::string kind = kindOf(v);
        if (kind.empty()) {
            for (const auto& [key, ignored] : v.items())
                if (!among(kCommonKeys, key) && !among(kShapeKeys, key) && !among(kTextKeys, key))
                    fail("unknown part kind \"" + key + "\" (known kinds: " + joinKinds() + ")");
            fail("the part has no kind (one of " + joinKinds() + ")");
        }
        ArtNode n;
        for (const auto& [key, ignored] : v.items()) {
            bool ok = key == kind || among(kCommonKeys, key) || (kind == "text" && among(kTextKeys, key)) ||
                      (kind == "instance" && key == "texts") ||
                      (kind != "text" && kind != "group" && kind != "instance" && among(kShapeKeys, key));
            if (!ok) fail("unknown key \"" + key + "\" for a " + kind + " part");
        }
        readCommon(v, n);
        const json& body = v.at(kind);
        if (kind == "group") {
            n.kind = ArtNode::Kind::Group;
            n.children = children(body);
        } else if (kind == "text") {
            n.kind = ArtNode::Kind::Text;
            n.text = textPart(v);
        } else if (kind == "instance") {
            n.kind = ArtNode::Kind::Instance;
            n.instanceOf = text(v, "instance");
            if (v.contains("texts")) {
                if (!v.at("texts").is_object()) fail("\"texts\" must map part names to texts");
                for (const auto& [part, value] : v.at("texts").items()) {
                    if (!value.is_string()) fail("the text for part \"" + part + "\" must be a text");
                    n.texts.emplace_back(part, value.get<std::string>());
                }
            }
        } else {
            n.kind = ArtNode::Kind::Shape;
            n.shapes = shapes(kind, v);
        }
        trail_.pop_back();
        return n;
    }

    void readCommon(const json& v, ArtNode& n) const {
        if (v.contains("name")) n.name = text(v, "name");
        if (v.contains("mask")) n.mask = text(v, "mask");
        ArtTransform& t = n.transform;
        t.x = number(v, "x", 0);
        t.y = number(v, "y", 0);
        double s = number(v, "scale", 1);
        t.scaleX = number(v, "scaleX", s);
        t.scaleY = number(v, "scaleY", s);
        t.rotation = number(v, "rotation", 0);
        t.alpha = number(v, "alpha", 1);
        t.visible = boolean(v, "visible", true);
        readMouseFlags(v, n);
    }

    ArtText textPart(const json& v) const {
        ArtText t;
        t.text = text(v, "text");
        t.html = boolean(v, "html", false);
        t.wrap = boolean(v, "wrap", false);
        if (!v.contains("box")) fail("a text part needs a \"box\": [x, y, width, height]");
        auto b = numbers(v.at("box"), "box", 4);
        if (b[2] <= 0 || b[3] <= 0) fail("a text box needs a width and height above 0");
        t.box = {b[0], b[1], b[2], b[3]};
        if (v.contains("font")) t.format.font = text(v, "font");
        if (fonts_ && !fonts_->contains(t.format.font))
            fail("unknown font \"" + t.format.font + "\" (not in fonts/fonts.json)");
        t.format.size = number(v, "size", t.format.size);
        if (t.format.size <= 0) fail("a text size must be above 0");
        if (v.contains("colour")) t.format.colour = colour(v.at("colour"));
        t.format.bold = boolean(v, "bold", false);
        if (v.contains("align")) {
            std::string a = text(v, "align");
            if (a == "left")
                t.format.align = TextAlign::Left;
            else if (a == "center")
                t.format.align = TextAlign::Center;
            else if (a == "right")
                t.format.align = TextAlign::Right;
            else
                fail("unknown alignment \"" + a + "\" (left, center or right)");
        }
        return t;
    }

    std::vector<PathOp> geometry(const std::string& kind, const json& v, double grow) const {
        const json& g = v.at(kind);
        if (kind == "rect" || kind == "roundRect") {
            auto r = numbers(g, kind.c_str(), 4);
            double radius = kind == "roundRect" ? number(v, "radius", 0) : 0;
            Rect box{r[0] - grow, r[1] - grow, r[2] + 2 * grow, r[3] + 2 * grow};
            if (box.width <= 0 || box.height <= 0) return {};
            double grown = std::max(0.0, radius + grow);
            return grown > 0 ? path::roundRect(box, grown) : path::rect(box);
        }
        if (kind == "circle") {
            auto c = numbers(g, "circle", 3);
            return c[2] + grow > 0 ? path::circle({c[0], c[1]}, c[2] + grow) : std::vector<PathOp>{};
        }
        if (kind == "ellipse") {
            auto e = numbers(g, "ellipse", 4);
            if (e[2] + grow <= 0 || e[3] + grow <= 0) return {};
            return path::ellipse({e[0], e[1]}, e[2] + grow, e[3] + grow);
        }
        if (kind == "polygon") {
            auto flat = numbers(g, "polygon", 0);
            if (flat.size() < 6 || flat.size() % 2) fail("a polygon is a list of at least three x, y pairs");
            std::vector<Point> points;
            for (size_t i = 0; i < flat.size(); i += 2) points.push_back({flat[i], flat[i + 1]});
            return path::polygon(points);
        }
        if (!g.is_string()) fail("\"path\" must be path data such as \"M 0 0 L 10 0 Z\"");
        try {
            return parsePathData(g.get<std::string>());
        } catch (const ArtError& e) {
            fail(e.what());
        }
    }

    std::vector<Shape> shapes(const std::string& kind, const json& v) const {
        Shape base;
        if (v.contains("fill")) base.fill = paint(v.at("fill"));
        if (v.contains("stroke")) base.stroke = stroke(v.at("stroke"));
        if (!base.fill.visible() && !base.stroke.visible()) fail("a shape needs a \"fill\" or a \"stroke\"");
        if (v.contains("radius") && kind != "roundRect") fail("\"radius\" belongs to a roundRect");
        double blur = number(v, "blur", 0);
        if (blur < 0) fail("\"blur\" must not be negative");
        if (blur == 0) {
            base.ops = geometry(kind, v, 0);
            if (base.ops.empty()) fail("the " + kind + " has no area");
            return {base};
        }
        if (kind == "polygon" || kind == "path")
            fail("\"blur\" works on rect, roundRect, circle and ellipse");
        if (base.fill.kind != Paint::Kind::Solid || base.stroke.visible())
            fail("a blurred shape takes one solid fill and no stroke");
        // Stacked copies from blur/2 inside to blur/2 outside the edge; each layer's alpha is chosen so
        // the middle reaches the fill's alpha, and the edge fades out smoothly.
        std::vector<Shape> layers;
        layers.reserve(kSoftLayers);
        const double a = base.fill.colour.a;
        const double layerAlpha = 1 - std::pow(1 - std::min(a, 0.999), 1.0 / kSoftLayers);
        for (int i = 0; i < kSoftLayers; ++i) {
            Shape layer = base;
            layer.fill.colour.a = layerAlpha;
            layer.ops = geometry(kind, v, blur * (double(i) / (kSoftLayers - 1) - 0.5));
            if (!layer.ops.empty()) layers.push_back(std::move(layer));
        }
        if (layers.empty()) fail("the " + kind + " has no area");
        return layers;
    }

    const std::filesystem::path& file_;
    std::string className_;
    const Palette& palette_;
    const FontNames& fonts_;
    std::vector<std::string> trail_;
};

std::uint32_t hexDigits(const std::string& digits, const std::string& whole) {
    for (char c : digits)
        if (!std::isxdigit(static_cast<unsigned char>(c))) throw ArtError("bad colour \"" + whole + "\"");
    return static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
}

}  // namespace

std::string ArtNode::label() const {
    if (!name.empty()) return name;
    switch (kind) {
        case Kind::Group:
            return "group";
        case Kind::Shape:
            return "shape";
        case Kind::Text:
            return "text";
        case Kind::Instance:
            return "instance of " + instanceOf;
    }
    return "part";
}

Colour parseColour(const std::string& text, const Palette& palette) {
    std::string body = text;
    double alpha = 1;
    if (size_t at = text.find('@'); at != std::string::npos) {
        body = text.substr(0, at);
        std::string a = text.substr(at + 1);
        char* end = nullptr;
        alpha = std::strtod(a.c_str(), &end);
        if (a.empty() || *end != '\0' || alpha < 0 || alpha > 1)
            throw ArtError("bad alpha in colour \"" + text + "\" (a number from 0 to 1)");
    }
    Colour c;
    if (!body.empty() && body[0] == '#') {
        std::string digits = body.substr(1);
        if (digits.size() == 6) {
            c = Colour::hex(hexDigits(digits, text));
        } else if (digits.size() == 8) {
            c = Colour::hex(hexDigits(digits.substr(0, 6), text), hexDigits(digits.substr(6), text) / 255.0);
        } else {
            throw ArtError("bad colour \"" + text + "\" (#RRGGBB or #RRGGBBAA)");
        }
    } else {
        auto it = palette.colours.find(body);
        if (it == palette.colours.end()) throw ArtError("unknown palette colour \"" + body + "\"");
        c = it->second;
    }
    c.a *= alpha;
    return c;
}

json readJsonFile(const std::filesystem::path& file) {
    std::string content;
    try {
        content = readRegularFile(file, kArtFileCap);
    } catch (const FileReadError& e) {
        throw ArtError(file.string() + ": cannot read the art file (" + e.what() + ")");
    }
    try {
        return json::parse(content);
    } catch (const json::parse_error& e) {
        throw ArtError(file.string() + ": malformed JSON: " + e.what());
    } catch (const json::out_of_range& e) {
        // The parser refuses a number beyond a double's range ("1e999") with an error of its own.
        throw ArtError(file.string() + ": malformed JSON: a number is too large (" + e.what() + ")");
    }
}

Palette parsePalette(const json& doc, const std::filesystem::path& file) {
    if (!doc.is_object() || !doc.contains("colours") || !doc.at("colours").is_object())
        throw ArtError(file.string() + ": the palette needs an object \"colours\"");
    Palette palette;
    for (const auto& [name, value] : doc.at("colours").items()) {
        if (!value.is_string() || value.get<std::string>().rfind('#', 0) != 0)
            throw ArtError(file.string() + ": palette colour \"" + name + "\" must be \"#RRGGBB\"");
        try {
            palette.colours[name] = parseColour(value.get<std::string>(), Palette{});
        } catch (const ArtError& e) {
            throw ArtError(file.string() + ": palette colour \"" + name + "\": " + e.what());
        }
    }
    return palette;
}

FontNames parseFontNames(const json& doc, const std::filesystem::path& file) {
    if (!doc.is_object() || !doc.contains("fonts") || !doc.at("fonts").is_object())
        throw ArtError(file.string() + ": the font list needs an object \"fonts\"");
    std::set<std::string> names;
    for (const auto& [name, ignored] : doc.at("fonts").items()) names.insert(name);
    return names;
}

std::vector<ArtClass> parseClassFile(const json& doc, const std::filesystem::path& file,
                                     const Palette& palette, const FontNames& fonts) {
    if (!doc.is_object() || !doc.contains("classes") || !doc.at("classes").is_object())
        throw ArtError(file.string() + ": a class file needs an object \"classes\"");
    for (const auto& [key, ignored] : doc.items())
        if (key != "classes" && key != "about")
            throw ArtError(file.string() + ": unknown key \"" + key + "\"");
    std::vector<ArtClass> out;
    for (const auto& [name, value] : doc.at("classes").items())
        out.push_back(ClassParser(file, name, palette, fonts).parse(value));
    return out;
}

}  // namespace vimble
