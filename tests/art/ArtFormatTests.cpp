// The art format builds what the data says: parts, transforms, masks, instances, text and paints.
#include <gtest/gtest.h>

#include "runtime/art/ArtLibrary.hpp"
#include "runtime/art/PathData.hpp"
#include "runtime/display/TextField.hpp"
#include "tests/art/ArtFixture.hpp"

namespace vimble {
namespace {

using testing_art::ArtFolder;

constexpr const char* kClasses = R"({"classes": {
  "PLATE": {"alpha": 0.5, "group": [
    {"rect": [-10, -10, 20, 20], "fill": "wood"},
    {"name": "tf_value_txt", "text": "0", "font": "bold", "size": 40, "colour": "chalk@0.5", "align": "center",
     "bold": true, "wrap": true, "box": [-10, -12, 20, 24]}
  ]},
  "TRAY": {"group": [
    {"rect": [0, 0, 100, 10], "fill": "#11223380"},
    {"circle": [50, 5, 4], "fill": "chalk"},
    {"name": "window", "roundRect": [0, 0, 50, 10], "radius": 3, "fill": "wood"},
    {"name": "bar", "rect": [0, 0, 100, 10], "fill": {"linear": [0, 0, 100, 0], "stops": [[0, "wood"], [1, "chalk"]]},
     "mask": "window", "x": 5, "scaleX": 2, "rotation": 90, "visible": false},
    {"ellipse": [0, 0, 4, 2], "fill": "wood"},
    {"name": "plate", "instance": "PLATE", "y": 30, "alpha": 0.5, "texts": {"tf_value_txt": "7"}},
    {"name": "soft", "circle": [0, 0, 10], "fill": "wood@0.5", "blur": 8}
  ]}
}})";

class ArtFormat : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.write("palette.json", R"({"colours": {"wood": "#C08040", "chalk": "#F0F0E0"}})");
        folder_.write("classes/tray.json", kClasses);
        lib_ = std::make_unique<ArtLibrary>(ArtLibrary::load(folder_.dir()));
    }
    ArtFolder folder_{"format"};
    std::unique_ptr<ArtLibrary> lib_;
};

TEST_F(ArtFormat, PlainShapesKeepTheirDrawingOrderAroundNamedParts) {
    auto tray = lib_->build("TRAY");
    // The first two plain shapes are the tray's own content; the plain ellipse after the named parts
    // goes into an unnamed element between "bar" and "plate".
    ASSERT_EQ(tray->graphics().shapes().size(), 2u);
    EXPECT_EQ(tray->graphics().shapes()[0].fill.colour, Colour::hex(0x112233, 128 / 255.0));
    ASSERT_EQ(tray->numChildren(), 5u);
    EXPECT_EQ(tray->getChildAt(0)->name, "window");
    EXPECT_EQ(tray->getChildAt(1)->name, "bar");
    EXPECT_EQ(tray->getChildAt(2)->name, "");
    EXPECT_EQ(tray->getChildAt(2)->graphics().shapes().size(), 1u);
    EXPECT_EQ(tray->getChildAt(3)->name, "plate");
}

TEST_F(ArtFormat, PartsGetTheirTransformMaskAndPaint) {
    auto tray = lib_->build("TRAY");
    Element& bar = requirePart(*tray, "bar");
    EXPECT_EQ(bar.x, 5);
    EXPECT_EQ(bar.scaleX, 2);
    EXPECT_EQ(bar.scaleY, 1);
    EXPECT_EQ(bar.rotation, 90);
    EXPECT_FALSE(bar.visible);
    EXPECT_EQ(bar.mask(), tray->getChildByName("window"));
    const Paint& fill = bar.graphics().shapes().at(0).fill;
    EXPECT_EQ(fill.kind, Paint::Kind::Linear);
    EXPECT_EQ(fill.stops.at(1).colour, Colour::hex(0xF0F0E0));
}

TEST_F(ArtFormat, InstancesAreFreshClassTreesWithTheirTextsFilled) {
    auto tray = lib_->build("TRAY");
    Element& plate = requirePart(*tray, "plate");
    EXPECT_EQ(plate.className, "PLATE");
    EXPECT_EQ(plate.y, 30);
    EXPECT_DOUBLE_EQ(plate.alpha, 0.25);  // the class's own alpha times the instance's
    auto& tf = dynamic_cast<TextField&>(requirePart(*tray, "plate/tf_value_txt"));
    EXPECT_EQ(tf.text(), "7");
    EXPECT_EQ(tf.format().font, "bold");
    EXPECT_EQ(tf.format().size, 40);
    EXPECT_EQ(tf.format().align, TextAlign::Center);
    EXPECT_TRUE(tf.format().bold);
    EXPECT_TRUE(tf.wordWrap());
    EXPECT_DOUBLE_EQ(tf.format().colour.a, 0.5);
    EXPECT_EQ(tf.box().width, 20);
    // Each build is its own tree.
    auto other = lib_->build("PLATE");
    EXPECT_EQ(dynamic_cast<TextField&>(requirePart(*other, "tf_value_txt")).text(), "0");
}

TEST_F(ArtFormat, BlurredShapeIsStackedTranslucentLayersAroundItsEdge) {
    auto tray = lib_->build("TRAY");
    const auto& layers = requirePart(*tray, "soft").graphics().shapes();
    ASSERT_GT(layers.size(), 3u);
    // From blur/2 inside the edge to blur/2 outside it, and together as dark as the fill in the middle.
    EXPECT_NEAR(layers.front().bounds().width, 2 * (10 - 4), 0.5);
    EXPECT_NEAR(layers.back().bounds().width, 2 * (10 + 4), 0.5);
    double clear = 1;
    for (const Shape& s : layers) clear *= 1 - s.fill.colour.a;
    EXPECT_NEAR(1 - clear, 0.5, 1e-9);
}

TEST(PathData, CommandsBecomePathOperations) {
    auto ops = parsePathData("M 10 10 h 5 V 20 l -5,0 Q 0 20 0 10 z m 1 1 L2 2");
    ASSERT_EQ(ops.size(), 8u);
    EXPECT_EQ(ops[1].p1.x, 15);  // relative horizontal
    EXPECT_EQ(ops[2].p1.y, 20);  // absolute vertical
    EXPECT_EQ(ops[3].p1.x, 10);  // relative line
    EXPECT_EQ(ops[4].kind, PathOp::Kind::CubicTo);
    EXPECT_EQ(ops[4].p3.y, 10);
    EXPECT_NEAR(ops[4].p1.x, 10 - 2.0 / 3 * 10, 1e-9);  // quadratic control moved two thirds of the way
    EXPECT_EQ(ops[5].kind, PathOp::Kind::Close);
    EXPECT_EQ(ops[6].p1.x, 11);  // a relative move after a close starts from the subpath's start
}

TEST(PathData, BadDataIsRefusedWithWhereItWentWrong) {
    for (const char* bad : {"L 1 1", "M 1", "M 1 1 L 2 x", "5 5"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(parsePathData(bad), ArtError);
    }
}

}  // namespace
}  // namespace vimble
