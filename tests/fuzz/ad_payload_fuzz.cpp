// Advertising payloads as a phone's mediation sends them: the first byte picks the event (a failed
// show or a reward), the rest is the payload, raised through the simulated phone while a rewarded
// video shows. The game never fails on it, a failed show always tells the player something, and
// the game runs its next frame.
#include "runtime/extensions/SimulatedAdvertising.hpp"
#include "tests/fuzz/PhoneGame.hpp"

namespace {

using nlohmann::json;

struct Harness : vimble::fuzz::PhoneGame {
    vimble::SimulatedAdvertising& ads() { return device().simulatedAdvertising(); }

    std::string tracing() {
        const json answer =
            json::parse(driver.handleLine(R"({"cmd":"element","path":"Tracing_module/tracing"})"));
        return answer.value("/element/text"_json_pointer, std::string());
    }

    void raise(bool showFailed, const std::string& payload) {
        ads().setAvailable(true);
        if (!ads().videoShowing()) driver.root().CALL_AD_NOW();
        driver.backend().step();
        vimble::fuzz::expect(ads().videoShowing(), "a rewarded video shows when one is available");
        const auto event =
            showFailed ? vimble::AdEvent::RewardedVideoShowFailed : vimble::AdEvent::RewardedVideoRewarded;
        vimble::fuzz::expect(ads().raise(event, payload).empty(), "the event is taken while the video shows");
        step("the game runs on after the payload");
        if (showFailed)
            vimble::fuzz::expect(!tracing().empty(), "a failed show tells the player something", payload);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    if (size == 0) return 0;
    const std::string_view input = vimble::fuzz::asText(data, size);
    harness.raise(input[0] % 2 == 0, std::string(input.substr(1)));
    return 0;
}
