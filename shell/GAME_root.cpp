// Construction of the root and its editor-placed children.
#include "shell/GAME_root.hpp"

#include "runtime/art/ArtLibrary.hpp"

namespace vimble {

GAME_root::GAME_root(Runtime& runtime) : runtime_(runtime) {
    name = "GAME_root";
    className = "GAME_root";
    buildEditorPlacedChildren();
}

void GAME_root::buildEditorPlacedChildren() {
    const ArtLibrary& art = runtime_.art();
    auto place = [&](const char* childName) -> Element& {
        auto child = art.build(childName);
        child->name = childName;
        return addChild(std::move(child));
    };
    place("BOARD_CONTAINER");
    for (const char* zone : kZoneGuides) place(zone);
    place("Debug_stats_memory_fps");
    // The message band waits above the top edge until its first message.
    Element& band = place("Tracing_module");
    band.y = -band.height();
}

}  // namespace vimble
