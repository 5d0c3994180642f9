// Driver command lines: each line of the input gets exactly one answer, a JSON object with "ok"
// and, when it is false, an "error" text; nothing a line holds escapes as an exception. One game
// serves every input, as one driver serves a whole script.
#include "app/Driver.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace {

using nlohmann::json;

// Lines that would leave the work folder or spin for minutes are brought back within bounds; the
// parser of the driver sees every other line exactly as the input has it.
constexpr std::int64_t kLongestAdvanceMs = 2000;
constexpr std::int64_t kLongestSettleMs = 100;
constexpr std::int64_t kLargestStageSide = 1024;

struct Harness {
    vimble::test::TempFolder folder{vimble::fuzz::workBase()};
    vimble::Driver driver{config()};
    int lines = 0;

    vimble::RuntimeConfig config() const {
        vimble::RuntimeConfig c;
        c.stageWidth = 360;
        c.stageHeight = 780;
        c.startDateMs = 1704110400000;
        c.dataDir = folder.path() / "data";
        c.settings = vimble::loadSettings(vimble::defaultSettingsPath());
        // Whatever the game asks of a server goes to a loopback port where nobody listens.
        for (std::string* address : {&c.settings.analyticsHost, &c.settings.storeLink, &c.settings.probeHttps,
                                     &c.settings.probeHttp, &c.settings.makerSite})
            *address = "http://127.0.0.1:9";
        return c;
    }

    std::string tamed(const std::string& line) const {
        json command = json::parse(line, nullptr, false);
        if (!command.is_object() || !command.contains("cmd") || !command["cmd"].is_string()) return line;
        const std::string name = command["cmd"];
        bool changed = false;
        auto clamp = [&](const char* key, std::int64_t most, std::int64_t range) {
            json& v = command[key];
            if (v.is_number_integer() && v.get<std::int64_t>() > most && v.get<std::int64_t>() <= range) {
                v = most;
                changed = true;
            }
        };
        if (name == "screenshot" && command.contains("path") && command["path"].is_string()) {
            command["path"] = (folder.path() / "shot.png").string();
            changed = true;
        }
        if (name == "settle" && command.contains("ms"))
            clamp("ms", kLongestSettleMs, vimble::Driver::kMaxSettleMs);
        if (name == "advance" && command.contains("ms"))
            clamp("ms", kLongestAdvanceMs, vimble::Driver::kMaxAdvanceMs);
        if (name == "resize") {
            for (const char* side : {"width", "height"})
                if (command.contains(side)) clamp(side, kLargestStageSide, 8192);
        }
        return changed ? command.dump() : line;
    }

    void answer(const std::string& line) {
        const std::string answer = driver.handleLine(tamed(line));
        vimble::fuzz::expect(answer.find('\n') == std::string::npos, "an answer is one line", answer);
        const json parsed = json::parse(answer, nullptr, false);
        vimble::fuzz::expect(parsed.is_object() && parsed.contains("ok") && parsed["ok"].is_boolean(),
                             "an answer is an object with \"ok\"", answer);
        if (!parsed["ok"])
            vimble::fuzz::expect(parsed.contains("error") && parsed["error"].is_string() &&
                                     !parsed["error"].get<std::string>().empty(),
                                 "a refusal says why", answer);
        // The events of a long run pile up unless someone takes them.
        if (++lines % 256 == 0) driver.handleLine(R"({"cmd":"events"})");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    const std::string_view input = vimble::fuzz::asText(data, size);
    for (std::size_t start = 0; start <= input.size();) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        harness.answer(std::string(input.substr(start, end - start)));
        start = end + 1;
    }
    return 0;
}
