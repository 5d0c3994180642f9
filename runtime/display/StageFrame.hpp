// Where the stage stands on the screen it is shown on: a portrait game on a screen wider than its
// design frame is framed as the centred column of that frame's shape, at the screen's full height.
#pragma once

#include "runtime/display/Geometry.hpp"

namespace vimble {

struct StageFrame {
    // The shape of the game's design frame, 640 x 1136: the widest the stage is ever made.
    static constexpr int kShapeWidth = 640;
    static constexpr int kShapeHeight = 1136;

    int screenWidth = 0;
    int screenHeight = 0;
    // The stage's column: whole pixels, the screen's full height.
    int columnX = 0;
    int columnWidth = 0;

    // The stage fills the screen.
    static StageFrame whole(int width, int height) { return {width, height, 0, width}; }
    // Phone-shaped and taller screens are the stage; a wider one shows it as its centred column of
    // the design frame's shape.
    static StageFrame fit(int screenWidth, int screenHeight);

    // The screen shows something beside the stage: its sides.
    bool framed() const { return columnWidth < screenWidth; }
    int stageWidth() const { return columnWidth; }
    int stageHeight() const { return screenHeight; }
    // The column on the screen.
    Rect column() const { return {double(columnX), 0, double(columnWidth), double(screenHeight)}; }
    bool inColumn(Point screen) const { return screen.x >= columnX && screen.x < columnX + columnWidth; }
    Point toStage(Point screen) const { return {screen.x - columnX, screen.y}; }
    Point toScreen(Point stage) const { return {stage.x + columnX, stage.y}; }
    bool operator==(const StageFrame&) const = default;
};

}  // namespace vimble
