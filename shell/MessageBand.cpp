// The message band: a one-line notice that slides in and hides itself 2 s after the latest message.
#include "presentation/Presentation.hpp"
#include "runtime/display/TextField.hpp"
#include "shell/EditorPlaced.hpp"

namespace vimble {

void Shell::Tracing_trigger(const std::string& message) {
    presentation().PLAYSOUND_FX_WOOSH();
    Element* band = getChildByName(kMessageBand);
    if (!band) return;
    if (auto* text = dynamic_cast<TextField*>(band->getChildByName(kMessageBandText))) text->setText(message);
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
    band->scaleX = band->scaleY = DEVICE_RATIO;
    band->x = stageRef().stageWidth() / 2.0 - band->width() / 2;
    // A slide in progress ends where the new size puts it.
    motion().cancelTweensOf(*band);
    band->y = Tracing_ON ? 150 * DEVICE_RATIO : -band->height();
}

}  // namespace vimble
