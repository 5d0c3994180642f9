// A headless runtime on a simulated phone, with helpers to read the extension calls it recorded.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "backends/headless/HeadlessBackend.hpp"
#include "runtime/extensions/SimulatedDevice.hpp"

namespace vimble::test {

inline Settings testSettings() {
    Settings s;
    s.adAppKey = "a1b2c3d4";
    s.facebookAppId = "1234567890123456";
    s.storeLink = "https://store.example/vimble";
    return s;
}

inline RuntimeConfig phoneConfig(SimulationMode mode, int width = 360, int height = 780) {
    RuntimeConfig c;
    c.stageWidth = width;
    c.stageHeight = height;
    c.device.platform = "AND-device";
    c.settings = testSettings();
    c.extensions = extensionsFor(c.device.platform, mode);
    return c;
}

// The coin packs as the game registers them, among identifiers the store does not sell.
inline ProductIdLists gameProductIds() {
    return {{{"id_iap_hc_value1", "id_iap_hc_value2", "id_iap_hc_value3", "id_iap_hc_value4",
              "id_iap_hc_value5", "id_iap_hc_value6", "id_iap_starterpackoffer"},
             {},
             {"id_iap_gem_value1", "id_iap_piggy"},
             {}}};
}

class DeviceFixture {
public:
    explicit DeviceFixture(SimulationMode mode, int width = 360, int height = 780)
        : backend(phoneConfig(mode, width, height)) {}
    // A phone whose store keeps its unconsumed purchases in that file.
    DeviceFixture(SimulationMode mode, const std::filesystem::path& storeLedger)
        : backend([&] {
              RuntimeConfig c = phoneConfig(mode);
              c.extensions.storeLedger = storeLedger;
              return c;
          }()) {}

    HeadlessBackend backend;
    Runtime& runtime = backend.runtime();
    SimulatedDevice& device = *runtime.extensions().simulated();
    SimulatedAdvertising& ads = device.simulatedAdvertising();
    SimulatedBilling& billing = device.simulatedBilling();
    SimulatedSocial& social = device.simulatedSocial();

    void frames(int n) {
        for (int i = 0; i < n; ++i) backend.step();
    }
    // The extension calls recorded since the last look, as {"call","args"(,"answer")}.
    std::vector<nlohmann::json> calls() {
        std::vector<nlohmann::json> out;
        for (nlohmann::json& e : backend.platform().takeEvents()) {
            if (e["type"] != "extension") continue;
            e.erase("type");
            e.erase("at");
            out.push_back(std::move(e));
        }
        return out;
    }
};

class ScriptedDeviceTest : public DeviceFixture, public ::testing::Test {
public:
    ScriptedDeviceTest() : DeviceFixture(SimulationMode::Scripted) {}
};

class InteractiveDeviceTest : public DeviceFixture, public ::testing::Test {
public:
    InteractiveDeviceTest() : DeviceFixture(SimulationMode::Interactive) {}
    const SystemOverlay& overlay() { return *runtime.extensions().overlay(); }
    // A press and release at the centre of the shown sheet's button with that label.
    void pressButton(const std::string& label) {
        for (const SheetButton& b : overlay().layout().buttons) {
            if (b.label != label) continue;
            Point centre{b.area.x + b.area.width / 2, b.area.y + b.area.height / 2};
            runtime.queuePointer(PointerAction::Press, centre);
            runtime.queuePointer(PointerAction::Release, centre);
            frames(1);
            return;
        }
        ADD_FAILURE() << "no button " << label;
    }
};

}  // namespace vimble::test
