// Building the root's editor-placed children.
#include "shell/EditorPlaced.hpp"

#include "runtime/art/ArtLibrary.hpp"

namespace vimble {

void Shell::buildEditorPlacedChildren() {
    const ArtLibrary& art = runtime().art();
    auto place = [&](const char* childName) -> Element& {
        auto child = art.build(childName);
        child->name = childName;
        return addChild(std::move(child));
    };
    place(kBoardContainer);
    for (const char* zone : kZoneGuides) place(zone);
    place(kDebugHolder);
    // The message band waits above the top edge until its first message.
    Element& band = place(kMessageBand);
    band.y = -band.height();
}

}  // namespace vimble
