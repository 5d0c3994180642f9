// The shipped fonts are cut to the game's characters: every text the art shows must still have them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "runtime/core/GameFiles.hpp"
#include "tests/render/RenderFixture.hpp"

namespace vimble::test {
namespace {

struct ArtText {
    std::string where, font, text;
    bool html = false;
};

void collectTexts(const nlohmann::json& node, const std::string& where, std::vector<ArtText>& out) {
    if (node.is_object()) {
        if (node.contains("text") && node["text"].is_string())
            out.push_back({where, node.value("font", "body"), node["text"].get<std::string>(),
                           node.value("html", false)});
        for (const auto& [key, child] : node.items()) collectTexts(child, where, out);
    } else if (node.is_array()) {
        for (const auto& child : node) collectTexts(child, where, out);
    }
}

std::vector<ArtText> shippedTexts() {
    std::vector<ArtText> texts;
    for (const auto& file : std::filesystem::directory_iterator(gameFilesDir() / "classes")) {
        if (file.path().extension() != ".json") continue;
        std::ifstream in(file.path());
        collectTexts(nlohmann::json::parse(in), file.path().filename().string(), texts);
    }
    return texts;
}

// Glyph 0 is the font's "missing" box: a character cut from the font would draw as one.
TEST(FontCoverage, EveryTextOfTheArtHasAllItsGlyphs) {
    const std::vector<ArtText> texts = shippedTexts();
    ASSERT_GT(texts.size(), 20u);
    RenderFixture f;
    auto& engine = dynamic_cast<CairoTextEngine&>(f.renderer.textEngine());
    for (const ArtText& a : texts) {
        for (bool bold : {false, true}) {
            f.stage.removeChildren();
            f.stage.sweep();
            TextField& t =
                f.text(0, 0, 2000, 400, {a.font, 20, Colour::hex(0xffffff), TextAlign::Left, false});
            // Rich texts are also read in bold, as their <b> runs are drawn.
            if (a.html) {
                t.setHtmlText(bold ? "<b>" + a.text + "</b>" : a.text);
            } else if (!bold) {
                t.setText(a.text);
            } else {
                continue;
            }
            for (const TextLine& line : engine.layout(t).lines)
                for (const auto& piece : line.pieces)
                    for (const cairo_glyph_t& g : piece.glyphs)
                        EXPECT_NE(g.index, 0u) << a.where << ": \"" << a.text << "\" in " << a.font;
        }
    }
}

}  // namespace
}  // namespace vimble::test
