// The fixed layering order of the screen, back to front: a layering pass lifts the elements of each
// layer, in this order, in front of everything else. Elements of no layer stay behind them.
#pragma once

namespace vimble {

enum class Layer {
    None,
    TermsScreen,
    BoardContainer,
    TopShade,
    Shop,
    Coins,
    Level,
    StarGauge,
    Score,
    BoardShadow,
    Board,
    Timer,
    Countdown,
    NetworkBadge,
    OutOfStars,
    DebugHolder,
    ZoneGuides,
};

}  // namespace vimble
