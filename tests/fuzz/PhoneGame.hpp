// A game on a simulated phone, driven past its terms screen to the main menu, for the harnesses
// that feed the phone's extensions: advertising is initialised and the shop's catalogue is read.
#pragma once

#include "app/Driver.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace vimble::fuzz {

struct PhoneGame {
    test::TempFolder folder{workBase()};
    Driver driver{config()};

    PhoneGame() {
        for (
            const char* line :
            {R"({"cmd":"advance","ms":700})",
             R"({"cmd":"tap","path":"popup_terms_services_ftux/popup_term_service_FTUX/btn_accept_terms"})",
             R"({"cmd":"tap","path":"popup_terms_services_ftux/popup_ads_consent_FTUX/btn_agree_ads_perso"})",
             R"({"cmd":"advance","ms":1000})"})
            driver.handleLine(line);
    }

    RuntimeConfig config() const {
        RuntimeConfig c;
        c.stageWidth = 360;
        c.stageHeight = 780;
        c.dataDir = folder.path() / "data";
        c.device.platform = "AND-test";
        c.offline = true;
        return c;
    }

    Runtime& runtime() { return driver.backend().runtime(); }
    SimulatedDevice& device() { return *runtime().extensions().simulated(); }

    // One frame; the game must take it, and the events of a long run are let go.
    void step(const char* promise) {
        const nlohmann::json stepped =
            nlohmann::json::parse(driver.handleLine(R"({"cmd":"advance","ms":17})"));
        expect(stepped["ok"] == true, promise, stepped.dump());
        driver.handleLine(R"({"cmd":"events"})");
    }
};

}  // namespace vimble::fuzz
