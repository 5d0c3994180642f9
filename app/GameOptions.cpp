// Parsing and checking the game's command line.
#include "app/GameOptions.hpp"

#include <charconv>
#include <optional>

#include "runtime/extensions/SimulatedStore.hpp"

namespace vimble {

namespace {

constexpr int kMaxWindowSide = 16384;

std::optional<std::int64_t> positive(const std::string& s, std::int64_t max) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size() || value < 1 || value > max) return std::nullopt;
    return value;
}

}  // namespace

std::string gameUsage() {
    return "usage: vimble [--stage WxH] [--platform AND|IOS|WIN] [--store-currency CODE] [--control]\n"
           "              [--frames N] [--screenshot FILE.png] [--presenter geometry|composite|surface] "
           "[--log-input]\n"
           "              [--time-draw] [--frame-trace FILE] [--settings FILE] [--help] [--version]\n"
           "  --stage WxH        open the window at this size instead of the remembered one\n"
           "  --platform P       play as AND or IOS on a simulated phone's advertising, store and sharing\n"
           "  --store-currency C the simulated store's currency code, such as SEK (EUR by default)\n"
           "  --control          read driver commands (JSON lines) on standard input, answer on standard "
           "output\n"
           "  --frames N         close after N frames\n"
           "  --screenshot FILE  write the last frame as a PNG on closing\n"
           "  --presenter NAME   show frames as SDL geometry, one composited texture, or composited into "
           "the\n"
           "                     window's own pixels (chosen from the GPU when not given)\n"
           "  --log-input        print input, lifecycle notices and game events on standard output\n"
           "  --time-draw        print the frame stage timings on closing\n"
           "  --frame-trace FILE write each drawn frame's stage timings to FILE, one JSON line a frame\n"
           "  --settings FILE    read the service addresses and keys from FILE, not the shipped file\n"
           "Keys: arrows, Enter, Space, Esc and M play; F11 or Alt+Enter toggles full screen.\n";
}

ParsedGameOptions parseGameOptions(const std::vector<std::string>& args) {
    ParsedGameOptions out;
    GameOptions& o = out.options;
    auto fail = [&](std::string message) {
        out.error = std::move(message);
        return out;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& opt = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (opt == "--help" || opt == "-h") {
            o.help = true;
        } else if (opt == "--version") {
            o.version = true;
        } else if (opt == "--control") {
            o.control = true;
        } else if (opt == "--log-input") {
            o.logInput = true;
        } else if (opt == "--time-draw") {
            o.timeDraw = true;
        } else if (opt == "--stage") {
            auto v = value();
            size_t x = v ? v->find('x') : std::string::npos;
            auto w = x != std::string::npos ? positive(v->substr(0, x), kMaxWindowSide) : std::nullopt;
            auto h = x != std::string::npos ? positive(v->substr(x + 1), kMaxWindowSide) : std::nullopt;
            if (!w || !h) return fail("--stage needs a size such as 540x960");
            o.width = static_cast<int>(*w);
            o.height = static_cast<int>(*h);
        } else if (opt == "--frames") {
            auto v = value();
            auto n = v ? positive(*v, INT64_MAX) : std::nullopt;
            if (!n) return fail("--frames needs a positive number");
            o.frames = *n;
        } else if (opt == "--screenshot") {
            auto v = value();
            if (!v || v->empty()) return fail("--screenshot needs a file name");
            o.screenshot = *v;
        } else if (opt == "--platform") {
            auto v = value();
            if (!v || (*v != "AND" && *v != "IOS" && *v != "WIN"))
                return fail("--platform needs AND, IOS or WIN");
            o.platform = *v == "WIN" ? "" : *v + "-device";
        } else if (opt == "--store-currency") {
            auto v = value();
            if (!v || !isCurrencyCode(*v)) return fail("--store-currency needs a currency code such as SEK");
            o.storeCurrency = *v;
        } else if (opt == "--settings") {
            auto v = value();
            if (!v || v->empty()) return fail("--settings needs a file");
            o.settings = *v;
        } else if (opt == "--frame-trace") {
            auto v = value();
            if (!v || v->empty()) return fail("--frame-trace needs a file");
            o.frameTrace = *v;
        } else if (opt == "--presenter") {
            auto v = value();
            if (!v || (*v != "geometry" && *v != "composite" && *v != "surface"))
                return fail("--presenter needs geometry, composite or surface");
            o.presenter = *v;
        } else {
            return fail("unknown option " + opt);
        }
    }
    return out;
}

}  // namespace vimble
