// Text: the shipped fonts and their symbols, alignment, wrapping, links, and missing fonts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "backends/headless/Screenshot.hpp"
#include "tests/render/RenderFixture.hpp"

namespace vimble::test {
namespace {

const Rgba kBlack{0, 0, 0, 255};

// Left and right ends of the ink in the rows of the box.
std::pair<int, int> inkSpan(const Bitmap& frame, int y0, int y1) {
    int lo = frame.width, hi = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (pixelAt(frame, x, y).r > 100) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    return {lo, hi};
}

// An unknown font name falls back to the body face instead of drawing nothing.
TEST(Text, EveryCurrencySymbolHasAGlyphAndInkInEveryFace) {
    RenderFixture f;
    auto& engine = dynamic_cast<CairoTextEngine&>(f.renderer.textEngine());
    for (const char* font : {"body", "bold", "display", "no-such-font"}) {
        for (const char* symbol : {"€", "£", "$", "₹", "¥", "₽"}) {
            f.stage.removeChildren();
            f.stage.sweep();
            TextField& t = f.text(10, 10, 100, 60, {font, 40, Colour::hex(0xffffff), TextAlign::Left, false});
            t.setText(symbol);
            const TextLayout& layout = engine.layout(t);
            ASSERT_EQ(layout.lines.size(), 1u);
            ASSERT_EQ(layout.lines[0].pieces.size(), 1u);
            ASSERT_EQ(layout.lines[0].pieces[0].glyphs.size(), 1u);
            EXPECT_NE(layout.lines[0].pieces[0].glyphs[0].index, 0u) << font << " lacks " << symbol;
            EXPECT_GT(inkAgainst(f.frame(), 0, 0, 200, 200, kBlack), 60) << font << " " << symbol;
        }
    }
}

TEST(Text, AlignsInsideTheBox) {
    struct Case {
        TextAlign align;
        int minLeft, maxRight;
    };
    for (Case c :
         {Case{TextAlign::Left, 0, 60}, Case{TextAlign::Center, 70, 130}, Case{TextAlign::Right, 140, 200}}) {
        RenderFixture f;
        f.text(0, 0, 200, 50, {"bold", 30, Colour::hex(0xffffff), c.align, false}).setText("88");
        auto [lo, hi] = inkSpan(f.frame(), 0, 50);
        EXPECT_GE(lo, c.minLeft);
        EXPECT_LE(hi, c.maxRight);
        EXPECT_GT(hi - lo, 20);
    }
}

TEST(Text, WrapsWordsAndBreaksAtLineFeeds) {
    RenderFixture f;
    auto& engine = dynamic_cast<CairoTextEngine&>(f.renderer.textEngine());
    TextField& t = f.text(0, 0, 120, 200, {"body", 16, Colour::hex(0xffffff), TextAlign::Left, false});
    t.setText("one two three four five six");
    EXPECT_EQ(engine.layout(t).lines.size(), 1u);
    t.setWordWrap(true);
    const TextLayout& wrapped = engine.layout(t);
    EXPECT_GE(wrapped.lines.size(), 2u);
    for (const TextLine& line : wrapped.lines) {
        ASSERT_FALSE(line.pieces.empty());
        EXPECT_FALSE(line.pieces.front().space);
        EXPECT_LE(line.pieces.back().x + line.pieces.back().width, 120.0);
    }
    for (size_t i = 1; i < wrapped.lines.size(); ++i)
        EXPECT_GT(wrapped.lines[i].top, wrapped.lines[i - 1].top);

    t.setWordWrap(false);
    t.setText("top\n\nbottom");
    EXPECT_EQ(engine.layout(t).lines.size(), 3u);
    auto [lo, hi] = inkSpan(f.frame(), 50, 70);
    EXPECT_GT(hi, lo);  // the third line is drawn below the empty one
}

TEST(Text, LinkAtFindsTheHrefUnderAPointAsDrawn) {
    RenderFixture f;
    TextField& t = f.text(0, 0, 200, 80, {"body", 14, Colour::hex(0xffffff), TextAlign::Left, false});
    t.setWordWrap(true);
    t.setHtmlText(
        "<p>Read the <a href=\"https://example.org/terms\"><b><font size=\"19\" color=\"#0066FF\">Terms"
        "</font></b></a> and <a href=\"https://example.org/privacy\">Privacy</a> now</p>");
    auto& engine = dynamic_cast<CairoTextEngine&>(f.renderer.textEngine());
    const TextLayout& layout = engine.layout(t);
    const TextPiece* terms = nullptr;
    for (const TextLine& line : layout.lines)
        for (const TextPiece& p : line.pieces)
            if (p.href == "https://example.org/terms") terms = &p;
    ASSERT_NE(terms, nullptr);
    Point over{terms->x + terms->width / 2, layout.lines[0].baseline - 5};
    EXPECT_EQ(f.renderer.textEngine().linkAt(t, over), "https://example.org/terms");
    EXPECT_EQ(f.renderer.textEngine().linkAt(t, {2, over.y}), "");
    EXPECT_EQ(f.renderer.textEngine().linkAt(t, {over.x, 78}), "");

    // The same lookup from a stage point, with the field moved and scaled; the link is drawn there.
    t.x = 30;
    t.y = 40;
    t.scaleX = t.scaleY = 2;
    Point onStage = t.localToGlobal(over);
    EXPECT_EQ(t.linkAtStagePoint(onStage), "https://example.org/terms");
    EXPECT_GT(inkAgainst(f.frame(), int(t.localToGlobal({terms->x, 0}).x), 40,
                         int(t.localToGlobal({terms->x + terms->width, 0}).x), 200, kBlack),
              100);
}

class FontFiles : public ::testing::Test {
protected:
    // One folder for each test: CTest runs them at once.
    std::filesystem::path art =
        std::filesystem::path(::testing::TempDir()) /
        ("render_font_art_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    void SetUp() override {
        std::filesystem::remove_all(art);
        std::filesystem::create_directories(art / "fonts");
    }
    void write(const std::string& name, const std::string& content) {
        std::ofstream(art / "fonts" / name) << content;
    }
    std::string errorOf() {
        try {
            Renderer r(art);
        } catch (const RenderError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(FontFiles, MissingOrBrokenFontsAreClearErrorsNamingTheFile) {
    EXPECT_NE(errorOf().find("fonts.json"), std::string::npos);
    write("fonts.json", "{ not json");
    EXPECT_NE(errorOf().find("fonts.json"), std::string::npos);
    write("fonts.json", R"({"fonts": {"body": {"regular": "Gone.ttf"}}})");
    EXPECT_NE(errorOf().find("Gone.ttf"), std::string::npos);
    write("Broken.ttf", "these bytes are no font");
    write("fonts.json", R"({"fonts": {"body": {"regular": "Broken.ttf"}}})");
    EXPECT_NE(errorOf().find("Broken.ttf"), std::string::npos);
    std::filesystem::copy_file(gameFilesDir() / "fonts" / "DejaVuSans.ttf", art / "fonts" / "Good.ttf");
    write("fonts.json", R"({"fonts": {"title": {"regular": "Good.ttf"}}})");
    EXPECT_NE(errorOf().find("body"), std::string::npos);
    write("fonts.json", R"({"fonts": {"body": {"regular": "Good.ttf"}}})");
    EXPECT_EQ(errorOf(), "");
}

// A font linked to /dev/zero would be read for ever, a pipe waited on for ever, and a folder
// used to be refused without its name.
TEST_F(FontFiles, AFontThatIsNotARegularFileIsRefusedByName) {
    std::filesystem::create_symlink("/dev/zero", art / "fonts" / "Zero.ttf");
    std::filesystem::create_directory(art / "fonts" / "Folder.ttf");
    ASSERT_EQ(::mkfifo((art / "fonts" / "Pipe.ttf").c_str(), 0600), 0);
    for (const char* name : {"Zero.ttf", "Folder.ttf", "Pipe.ttf"}) {
        SCOPED_TRACE(name);
        write("fonts.json", std::string(R"({"fonts": {"body": {"regular": ")") + name + R"("}}})");
        const std::string error = errorOf();
        EXPECT_EQ(error.rfind("cannot read font file " + (art / "fonts" / name).string() + " (it is ", 0), 0u)
            << error;
    }
}

TEST(Screenshot, ReportsAFileItCannotWrite) {
    Stage stage(20, 20);
    std::string error = saveScreenshot(stage, "/nonexistent-folder/shot.png");
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace vimble::test
