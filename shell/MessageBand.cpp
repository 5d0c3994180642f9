// The message band: a one-line notice that slides in and hides itself 2 s after the latest message.
#include "runtime/display/TextField.hpp"
#include "shell/GAME_root.hpp"

namespace vimble {

void GAME_root::Tracing_trigger(const std::string& message) {
    PLAYSOUND_FX_WOOSH();
    Element* band = getChildByName("Tracing_module");
    if (!band) return;
    if (auto* text = dynamic_cast<TextField*>(band->getChildByName("tracing"))) text->setText(message);
    band->x = stageRef().stageWidth() / 2.0 - band->width() / 2;
    bringToFront(*band);
    Tracing_ON = true;
    motion().to(*band, Ms{1000}, {{Prop::Y, 150 * DEVICE_RATIO}}, {.ease = Ease::QuartOut});
    motion().cancelCalls("Band_disappear");
    motion().delayedCall(Ms{2000}, "Band_disappear", [this] { Band_disappear(); });
}

void GAME_root::Band_disappear() {
    Tracing_ON = false;
    Element* band = getChildByName("Tracing_module");
    if (!band) return;
    motion().to(*band, Ms{1000}, {{Prop::Y, -band->height()}}, {.ease = Ease::QuartOut});
}

}  // namespace vimble
