// The message band: a notice that slides in and hides itself 2 s after the latest message.
#include <algorithm>

#include "runtime/art/ArtLibrary.hpp"
#include "runtime/display/TextField.hpp"
#include "shell/EditorPlaced.hpp"
#include "shell/Shell.hpp"

namespace vimble {

namespace {

// The band is drawn for one line. Each line feed of its message adds a line: the plate stretches by
// the text box's height, and the text, scaled back by as much, keeps the band's scale.
void fitBandToMessage(Element& band, const ArtLibrary& art, double ratio) {
    band.scaleX = band.scaleY = ratio;
    auto* text = dynamic_cast<TextField*>(band.getChildByName(kMessageBandText));
    const auto drawn = art.build(kMessageBand);
    const auto* drawnText = dynamic_cast<const TextField*>(drawn->getChildByName(kMessageBandText));
    const double drawnHeight = drawn->getBounds(nullptr).height;
    if (!text || !drawnText || drawnHeight <= 0) return;
    const Rect oneLine = drawnText->box();
    const auto lines = 1 + std::count(text->text().begin(), text->text().end(), '\n');
    const double stretch = (drawnHeight + double(lines - 1) * oneLine.height) / drawnHeight;
    const Rect box{oneLine.x, oneLine.y, oneLine.width, double(lines) * oneLine.height};
    // Unchanged, the text keeps its picture.
    if (text->box().height != box.height) text->setBox(box);
    text->y = drawnText->y / stretch;
    text->scaleY = drawnText->scaleY / stretch;
    band.scaleY = ratio * stretch;
}

}  // namespace

void Shell::Tracing_trigger(const std::string& message) {
    bandWoosh();
    Element* band = getChildByName(kMessageBand);
    if (!band) return;
    if (auto* text = dynamic_cast<TextField*>(band->getChildByName(kMessageBandText))) text->setText(message);
    fitBandToMessage(*band, runtime().art(), DEVICE_RATIO);
    band->x = stageRef().stageWidth() / 2.0 - band->width() / 2;
    bringToFront(*band);
    Tracing_ON = true;
    motion().to(*band, Ms{1000}, {{Prop::Y, 150 * DEVICE_RATIO}}, {.ease = Ease::QuartOut});
    motion().cancelCalls("Band_disappear");
    motion().delayedCall(Ms{2000}, "Band_disappear", [this] { Band_disappear(); });
}

void Shell::Band_disappear() {
    Tracing_ON = false;
    Element* band = getChildByName(kMessageBand);
    if (!band) return;
    motion().to(*band, Ms{1000}, {{Prop::Y, -band->height()}}, {.ease = Ease::QuartOut});
}

void Shell::layOutMessageBand() {
    Element* band = getChildByName(kMessageBand);
    if (!band) return;
    fitBandToMessage(*band, runtime().art(), DEVICE_RATIO);
    band->x = stageRef().stageWidth() / 2.0 - band->width() / 2;
    // A slide in progress ends where the new size puts it.
    motion().cancelTweensOf(*band);
    band->y = Tracing_ON ? 150 * DEVICE_RATIO : -band->height();
}

}  // namespace vimble
