// Loading the art library, checking what the files cannot check alone, and building element trees.
#include "runtime/art/ArtLibrary.hpp"

#include <algorithm>
#include <functional>
#include <set>

#include "runtime/display/TextField.hpp"

namespace vimble {

namespace {

void applyTransform(const ArtNode& node, Element& e) {
    const ArtTransform& t = node.transform;
    e.x = t.x;
    e.y = t.y;
    e.scaleX = t.scaleX;
    e.scaleY = t.scaleY;
    e.rotation = t.rotation;
    e.alpha = t.alpha;
    e.visible = t.visible;
    if (node.mouseEnabled) e.mouseEnabled = *node.mouseEnabled;
    if (node.mouseChildren) e.mouseChildren = *node.mouseChildren;
}

std::string where(const ArtClass& cls) {
    return cls.file.string() + ": class \"" + cls.name + "\"";
}

}  // namespace

ArtLibrary ArtLibrary::load(const std::filesystem::path& artDir) {
    if (!std::filesystem::is_directory(artDir))
        throw ArtError(artDir.string() + ": the art folder does not exist");
    ArtLibrary lib;
    const auto paletteFile = artDir / "palette.json";
    lib.palette_ = parsePalette(readJsonFile(paletteFile), paletteFile);

    FontNames fonts;
    const auto fontFile = artDir / "fonts" / "fonts.json";
    std::error_code missing;
    if (std::filesystem::exists(std::filesystem::symlink_status(fontFile, missing)))
        fonts = parseFontNames(readJsonFile(fontFile), fontFile);

    const auto classDir = artDir / "classes";
    if (!std::filesystem::is_directory(classDir))
        throw ArtError(classDir.string() + ": the class folder does not exist");
    std::vector<std::filesystem::path> files;
    // Every *.json is read, so one that is a pipe, a device or a folder is refused by name rather
    // than passed over.
    for (const auto& entry : std::filesystem::directory_iterator(classDir))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (files.empty()) throw ArtError(classDir.string() + ": no class files (*.json)");
    std::sort(files.begin(), files.end());  // the same order, and so the same first error, everywhere

    for (const auto& file : files)
        for (ArtClass& cls : parseClassFile(readJsonFile(file), file, lib.palette_, fonts))
            lib.add(std::move(cls));
    lib.checkReferences();
    // A class that cannot be built fails here, at start, rather than when the game first shows it.
    for (const auto& [name, cls] : lib.classes_) {
        try {
            lib.build(name);
        } catch (const ArtError& e) {
            throw ArtError(where(cls) + ": " + e.what());
        }
    }
    return lib;
}

void ArtLibrary::add(ArtClass cls) {
    auto it = classes_.find(cls.name);
    if (it != classes_.end())
        throw ArtError(where(cls) + ": the class is also defined in " + it->second.file.string());
    std::string name = cls.name;
    classes_.emplace(std::move(name), std::move(cls));
}

void ArtLibrary::checkReferences() const {
    // Every instance names a known class, and no class contains itself through its instances.
    enum class Mark { Open, Done };
    std::map<std::string, Mark> marks;
    std::function<void(const ArtClass&, std::vector<std::string>&)> visit;
    std::function<void(const ArtClass&, const ArtNode&, std::vector<std::string>&)> visitNode =
        [&](const ArtClass& cls, const ArtNode& node, std::vector<std::string>& chain) {
            if (node.kind == ArtNode::Kind::Instance) {
                auto it = classes_.find(node.instanceOf);
                if (it == classes_.end())
                    throw ArtError(where(cls) + ", part \"" + node.label() + "\": unknown class \"" +
                                   node.instanceOf + "\"");
                visit(it->second, chain);
            }
            for (const ArtNode& child : node.children) visitNode(cls, child, chain);
        };
    visit = [&](const ArtClass& cls, std::vector<std::string>& chain) {
        auto mark = marks.find(cls.name);
        if (mark != marks.end() && mark->second == Mark::Done) return;
        chain.push_back(cls.name);
        if (mark != marks.end()) {
            std::string loop;
            for (const std::string& c : chain) loop += (loop.empty() ? "" : " -> ") + c;
            throw ArtError(where(cls) + ": the class contains itself (" + loop + ")");
        }
        marks[cls.name] = Mark::Open;
        visitNode(cls, cls.root, chain);
        marks[cls.name] = Mark::Done;
        chain.pop_back();
    };
    for (const auto& [name, cls] : classes_) {
        std::vector<std::string> chain;
        visit(cls, chain);
    }
}

std::vector<std::string> ArtLibrary::classNames() const {
    std::vector<std::string> names;
    for (const auto& [name, cls] : classes_) names.push_back(name);
    return names;
}

const ArtClass& ArtLibrary::artClass(const std::string& className) const {
    auto it = classes_.find(className);
    if (it == classes_.end()) throw ArtError("unknown art class \"" + className + "\"");
    return it->second;
}

Colour ArtLibrary::colour(const std::string& paletteName) const {
    auto it = palette_.colours.find(paletteName);
    if (it == palette_.colours.end()) throw ArtError("unknown palette colour \"" + paletteName + "\"");
    return it->second;
}

std::unique_ptr<Element> ArtLibrary::build(const std::string& className) const {
    auto root = std::make_unique<Element>();
    buildInto(*root, className);
    return root;
}

void ArtLibrary::buildInto(Element& target, const std::string& className) const {
    const ArtClass& cls = artClass(className);
    target.className = cls.name;
    target.alpha = cls.root.transform.alpha;
    target.visible = cls.root.transform.visible;
    if (cls.root.mouseEnabled) target.mouseEnabled = *cls.root.mouseEnabled;
    if (cls.root.mouseChildren) target.mouseChildren = *cls.root.mouseChildren;
    buildGroup(cls.root, target);
}

void ArtLibrary::buildGroup(const ArtNode& group, Element& into) const {
    // Runs of plain shapes are drawn by one element: the group itself while it has no children yet,
    // else a fresh unnamed child, so the drawing order of the data is kept.
    Element* carrier = into.numChildren() == 0 ? &into : nullptr;
    std::vector<std::pair<Element*, const std::string*>> masked;
    for (const ArtNode& child : group.children) {
        if (child.isPlainShape()) {
            if (!carrier) carrier = &into.addChild(std::make_unique<Element>());
            for (const Shape& s : child.shapes) carrier->graphics().addShape(s);
            continue;
        }
        Element& built = into.addChild(buildNode(child));
        carrier = nullptr;
        if (!child.mask.empty()) masked.emplace_back(&built, &child.mask);
    }
    for (auto [element, maskName] : masked) element->setMask(into.getChildByName(*maskName));
}

std::unique_ptr<Element> ArtLibrary::buildNode(const ArtNode& node) const {
    std::unique_ptr<Element> e;
    switch (node.kind) {
        case ArtNode::Kind::Text: {
            auto field = std::make_unique<TextField>();
            field->setFormat(node.text.format);
            field->setBox(node.text.box);
            field->setWordWrap(node.text.wrap);
            if (node.text.html)
                field->setHtmlText(node.text.text);
            else
                field->setText(node.text.text);
            e = std::move(field);
            break;
        }
        case ArtNode::Kind::Instance: {
            e = build(node.instanceOf);
            for (const auto& [path, text] : node.texts) {
                auto* field = dynamic_cast<TextField*>(&requirePart(*e, path));
                if (!field)
                    throw ArtError("art class \"" + node.instanceOf + "\": part \"" + path +
                                   "\" is not a text");
                field->setText(text);
            }
            // The instance's own transform applies on top of the class's alpha and visibility.
            const double classAlpha = e->alpha;
            const bool classVisible = e->visible;
            e->name = node.name;
            applyTransform(node, *e);
            e->alpha *= classAlpha;
            e->visible = e->visible && classVisible;
            return e;
        }
        case ArtNode::Kind::Shape:
            e = std::make_unique<Element>();
            for (const Shape& s : node.shapes) e->graphics().addShape(s);
            break;
        case ArtNode::Kind::Group:
            e = std::make_unique<Element>();
            buildGroup(node, *e);
            break;
    }
    e->name = node.name;
    applyTransform(node, *e);
    return e;
}

Element& requirePart(Element& root, std::string_view path) {
    if (Element* part = root.findByPath(path)) return *part;
    throw ArtError("art class \"" + root.className + "\" has no part \"" + std::string(path) + "\"");
}

}  // namespace vimble
