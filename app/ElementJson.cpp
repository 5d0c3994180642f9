// Element descriptions for the driver's state and element commands.
#include "app/ElementJson.hpp"

#include <string>

#include "runtime/display/Stage.hpp"
#include "runtime/display/TextField.hpp"

namespace vimble {

namespace {

std::string shownText(const TextField& t) {
    return t.isHtml() ? t.htmlText() : t.text();
}

// Parts deeper in the tree come after their parents; a repeated path keeps the backmost part, as
// path look-ups do.
void collectTexts(const Element& e, const std::string& prefix, nlohmann::json& texts) {
    for (size_t i = 0; i < e.numChildren(); ++i) {
        const Element& child = *e.getChildAt(i);
        std::string path = prefix.empty() ? child.name : prefix + "/" + child.name;
        if (auto* t = dynamic_cast<const TextField*>(&child); t && !texts.contains(path))
            texts[path] = shownText(*t);
        collectTexts(child, path, texts);
    }
}

}  // namespace

nlohmann::json describeElement(const Element& e, const Stage& stage) {
    // On the screen, where a screenshot shows it and a press reaches it.
    Rect b = e.getBounds(&stage);
    b.x += stage.screen().columnX;
    nlohmann::json texts = nlohmann::json::object();
    collectTexts(e, "", texts);
    nlohmann::json j = {
        {"name", e.name},
        {"class", e.className},
        {"x", e.x},
        {"y", e.y},
        {"scaleX", e.scaleX},
        {"scaleY", e.scaleY},
        {"rotation", e.rotation},
        {"alpha", e.alpha},
        {"visible", e.visible},
        {"bounds", {{"x", b.x}, {"y", b.y}, {"width", b.width}, {"height", b.height}}},
        {"texts", std::move(texts)},
    };
    if (auto* t = dynamic_cast<const TextField*>(&e)) j["text"] = shownText(*t);
    return j;
}

}  // namespace vimble
