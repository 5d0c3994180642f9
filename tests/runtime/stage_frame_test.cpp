// A portrait stage on a wide screen: the column it takes, and which pointer events reach it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HeadlessFixture.hpp"
#include "runtime/display/StageFrame.hpp"
#include "runtime/input/ScreenPointer.hpp"

namespace vimble {
namespace {

// Checks how a wide screen is split into a centred stage column with a side on either hand, and
// how screen points become stage points. The first table covers the arithmetic of StageFrame, the
// second feeds sequences of pointer events to a ScreenPointer, which remembers between events
// where a press began. The runtime tests then put both together: a screen position loses the
// column's left edge on its way to the stage, and queued input waits for the next frame and runs
// in the order it came.
struct FrameCase {
    std::string name;
    int screenWidth, screenHeight;
    int columnX, columnWidth;
};

class StageFrameFit : public ::testing::TestWithParam<FrameCase> {};

TEST_P(StageFrameFit, CentresAColumnOfTheDesignShapeOnWiderScreens) {
    const FrameCase& c = GetParam();
    const StageFrame f = StageFrame::fit(c.screenWidth, c.screenHeight);
    EXPECT_EQ(f.columnX, c.columnX);
    EXPECT_EQ(f.columnWidth, c.columnWidth);
    EXPECT_EQ(f.stageHeight(), c.screenHeight);
    // The screen counts as framed as soon as one pixel is left over, even when that pixel is on
    // the right and columnX is 0.
    EXPECT_EQ(f.framed(), c.columnWidth < c.screenWidth);
    // Centred to the pixel: the sides differ by one pixel at most.
    const int right = c.screenWidth - f.columnX - f.columnWidth;
    // An odd remainder cannot be halved: 1366 - 433 leaves 933, which is 466 on the left and 467
    // on the right.
    EXPECT_LE(std::abs(right - f.columnX), 1);
}

// The width is the height times 640/1136, rounded, and at most the screen's: 768 gives 432.7, so
// 433. At 540 by 960 the shape asks for 541, so the column takes the whole 540. One row of pixels
// still gets a column one pixel wide.
INSTANTIATE_TEST_SUITE_P(
    Screens, StageFrameFit,
    ::testing::Values(FrameCase{"fullHd", 1920, 1080, 656, 608}, FrameCase{"laptop", 1366, 768, 466, 433},
                      FrameCase{"smallWindow", 900, 560, 292, 315}, FrameCase{"tablet", 768, 1024, 95, 577},
                      FrameCase{"designFrame", 640, 1136, 0, 640},
                      FrameCase{"onePixelWider", 641, 1136, 0, 640},
                      FrameCase{"nineBySixteen", 540, 960, 0, 540}, FrameCase{"tallPhone", 360, 780, 0, 360},
                      FrameCase{"veryWide", 8192, 300, 4011, 169}, FrameCase{"oneRow", 8192, 1, 4095, 1},
                      FrameCase{"onePixel", 1, 1, 0, 1}),
    test::CaseName{});

struct PointerCase {
    std::string name;
    StageFrame frame;
    std::vector<std::pair<PointerAction, Point>> events;
    // What each event became on the stage: nothing, or the stage point.
    std::vector<std::optional<Point>> expected;
};

class ScreenPointerMapping : public ::testing::TestWithParam<PointerCase> {};

TEST_P(ScreenPointerMapping, KeepsPressesOnTheSidesFromTheGame) {
    const PointerCase& c = GetParam();
    // One pointer for the whole sequence, because what a move or release becomes depends on where
    // the press before it landed.
    ScreenPointer pointer;
    ASSERT_EQ(c.events.size(), c.expected.size());
    for (size_t i = 0; i < c.events.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        auto got = pointer.toStage(c.frame, c.events[i].first, c.events[i].second);
        // Both must agree on having a value before either is dereferenced below.
        ASSERT_EQ(got.has_value(), c.expected[i].has_value());
        if (got) {
            EXPECT_EQ(*got, *c.expected[i]);
        }
    }
}

constexpr auto kPress = PointerAction::Press;
constexpr auto kMove = PointerAction::Move;
constexpr auto kRelease = PointerAction::Release;
const StageFrame kWide = StageFrame::fit(900, 560);  // column 292..607

// In the wide frame the stage x is the screen x less 292, so 300 becomes 8. The column's pixels
// run from 292 to 606: 291 and 607 are the first on each side. A press on a side swallows its drag
// and release, and the move after that counts again. A press in the column keeps its drag and
// release wherever they go, even to -192 or 558.
INSTANTIATE_TEST_SUITE_P(
    Gestures, ScreenPointerMapping,
    ::testing::Values(
        PointerCase{"inTheColumn",
                    kWide,
                    {{kPress, {300, 10}}, {kMove, {400, 20}}, {kRelease, {606, 30}}},
                    {Point{8, 10}, Point{108, 20}, Point{314, 30}}},
        PointerCase{"pressOnASideAndItsDrag",
                    kWide,
                    {{kPress, {291, 10}}, {kMove, {400, 20}}, {kRelease, {400, 20}}, {kMove, {400, 30}}},
                    {std::nullopt, std::nullopt, std::nullopt, Point{108, 30}}},
        PointerCase{
            "rightSide", kWide, {{kPress, {607, 10}}, {kRelease, {607, 10}}}, {std::nullopt, std::nullopt}},
        PointerCase{"swipeRunningOffTheColumnStillEnds",
                    kWide,
                    {{kPress, {300, 10}}, {kMove, {100, 10}}, {kRelease, {850, 10}}},
                    {Point{8, 10}, Point{-192, 10}, Point{558, 10}}},
        PointerCase{"unframedTakesEverything",
                    StageFrame::whole(360, 780),
                    {{kPress, {-5, 10}}, {kRelease, {400, 900}}},
                    {Point{-5, 10}, Point{400, 900}}}),
    test::CaseName{});

RuntimeConfig framedScreen900x560() {
    RuntimeConfig config;
    config.stageWidth = 900;
    config.stageHeight = 560;
    config.framedOnScreen = true;
    return config;
}

// An element that spills past the stage (the wall bleeds right) still takes no press on a side.
TEST(FramedRuntime, APressOnASideReachesNoElementNorTheStage) {
    HeadlessBackend backend(framedScreen900x560());
    Runtime& runtime = backend.runtime();
    ASSERT_EQ(runtime.stage().stageWidth(), 315);
    auto wide = std::make_unique<Element>();
    wide->graphics().beginFill(0x884422);
    // Covers stage x from -1000 to 2000, so both sides of the screen lie over it. A press at
    // screen x 100 would hit it at -192 if it were let through.
    wide->graphics().drawRect(-1000, 0, 3000, 560);
    wide->graphics().endFill();
    Element& wall = runtime.stage().addChild(std::move(wide));
    std::vector<double> presses;
    // The wall logs x as it is and the stage logs it negated, so one list shows who heard the
    // press and in which order.
    wall.addEventListener(EventType::Press, "log", [&](Event& e) { presses.push_back(e.stage.x); });
    runtime.stage().addEventListener(EventType::Press, "log",
                                     [&](Event& e) { presses.push_back(-e.stage.x); });

    // The left side is tried through the immediate call and the right side through the queue, as
    // both ways in must hold presses back.
    runtime.screenPointerNow(kPress, {100, 50});
    runtime.screenPointerNow(kRelease, {100, 50});
    runtime.queueScreenPointer(kPress, {880, 50});
    runtime.queueScreenPointer(kRelease, {880, 50});
    backend.step();
    EXPECT_TRUE(presses.empty());

    runtime.queueScreenPointer(kPress, {450, 50});
    backend.step();
    // 450 - 292 is 158; the wall hears the press first, then the stage.
    EXPECT_EQ(presses, (std::vector<double>{158, -158}));

    // A resize of the screen moves the column with it.
    runtime.resizeScreen(1920, 1080);
    EXPECT_EQ(runtime.stage().stageWidth(), 608);
    EXPECT_EQ(runtime.stage().screen().columnX, 656);
}

// The window's resizes and app notices wait in the input queue with the pointer: nothing happens
// before the frame, then each takes its turn, and a press that came after a resize is placed on the
// column of the new size.
TEST(FramedRuntime, QueuedResizesAndNoticesTakeTheirTurnWithThePointer) {
    HeadlessBackend backend(framedScreen900x560());
    Runtime& runtime = backend.runtime();
    std::vector<std::string> heard;
    Stage& stage = runtime.stage();
    stage.addEventListener(EventType::Press, "log",
                           [&](Event& e) { heard.push_back("press " + std::to_string(int(e.stage.x))); });
    // Reads the width when the event arrives, which shows that the stage already has its new size
    // by then.
    stage.addEventListener(EventType::Resize, "log",
                           [&](Event&) { heard.push_back("resize " + std::to_string(stage.stageWidth())); });
    runtime.addAppListener(AppNotice::Deactivate, "log", [&] { heard.push_back("deactivate"); });

    runtime.queueScreenPointer(kPress, {450, 50});
    runtime.queueScreenPointer(kRelease, {450, 50});
    runtime.queueScreenResize(1920, 1080);
    runtime.queueAppNotice(AppNotice::Deactivate);
    // Placed on the new column, 700 - 656 is 44. On the old one it would have been 408, past the
    // stage's 315.
    runtime.queueScreenPointer(kPress, {700, 50});
    EXPECT_TRUE(heard.empty()) << "nothing before the frame";
    EXPECT_EQ(stage.stageWidth(), 315);
    backend.step();
    // The release is missing because nothing listens for it.
    EXPECT_EQ(heard, (std::vector<std::string>{"press 158", "resize 608", "deactivate", "press 44"}));
}

}  // namespace
}  // namespace vimble
