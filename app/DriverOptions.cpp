// Parsing and checking the driver's command line.
#include "app/DriverOptions.hpp"

#include <charconv>
#include <limits>

namespace vimble {

namespace {

constexpr int kMaxStageSide = 8192;

template <class T>
std::optional<T> parseInteger(const std::string& s, T min, T max) {
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size() || value < min || value > max) return std::nullopt;
    return value;
}

std::optional<std::string> platformId(const std::string& s) {
    if (s == "AND") return "AND-device";
    if (s == "IOS") return "IOS-device";
    if (s == "WIN") return "WIN-desktop";
    return std::nullopt;
}

// "360x780" with both sides from 1 to kMaxStageSide.
bool parseStage(const std::string& s, int& width, int& height) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    auto w = parseInteger<int>(s.substr(0, x), 1, kMaxStageSide);
    auto h = parseInteger<int>(s.substr(x + 1), 1, kMaxStageSide);
    if (!w || !h) return false;
    width = *w;
    height = *h;
    return true;
}

}  // namespace

std::string driverUsage() {
    return "usage: vimble-drive [--platform AND|IOS|WIN] [--stage WxH] [--seed N] [--data-dir DIR]\n"
           "                    [--start-date MS] [--settings FILE] [--offline] [--frame-trace FILE]\n"
           "                    [--draw-anew] [--store-ledger FILE] [--help]\n"
           "Reads one JSON command per line on standard input and answers one JSON line for each.\n";
}

ParsedOptions parseDriverOptions(const std::vector<std::string>& args) {
    ParsedOptions out;
    DriverOptions& o = out.options;
    auto fail = [&](std::string message) {
        out.error = std::move(message);
        return out;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& opt = args[i];
        if (opt == "--help" || opt == "-h") {
            o.help = true;
            continue;
        }
        if (opt == "--offline") {
            o.offline = true;
            continue;
        }
        if (opt == "--draw-anew") {
            o.drawAnew = true;
            continue;
        }
        if (opt != "--platform" && opt != "--stage" && opt != "--seed" && opt != "--data-dir" &&
            opt != "--start-date" && opt != "--settings" && opt != "--frame-trace" && opt != "--store-ledger")
            return fail("unknown option \"" + opt + "\"");
        if (i + 1 >= args.size()) return fail("option " + opt + " needs a value");
        const std::string& value = args[++i];

        if (opt == "--platform") {
            auto id = platformId(value);
            if (!id) return fail("--platform must be AND, IOS or WIN, not \"" + value + "\"");
            o.platform = *id;
        } else if (opt == "--stage") {
            if (!parseStage(value, o.stageWidth, o.stageHeight))
                return fail("--stage must be WIDTHxHEIGHT in pixels, each from 1 to " +
                            std::to_string(kMaxStageSide) + ", not \"" + value + "\"");
        } else if (opt == "--seed") {
            auto seed = parseInteger<std::uint64_t>(value, 0, std::numeric_limits<std::uint64_t>::max());
            if (!seed) return fail("--seed must be a whole number from 0 to 2^64-1, not \"" + value + "\"");
            o.seed = *seed;
        } else if (opt == "--start-date") {
            auto date = parseInteger<std::int64_t>(value, 0, std::numeric_limits<std::int64_t>::max() / 2);
            if (!date)
                return fail("--start-date must be a date in whole ms since 1970-01-01 UTC, not \"" + value +
                            "\"");
            o.startDateMs = *date;
        } else if (opt == "--data-dir") {
            if (value.empty()) return fail("--data-dir needs a folder");
            o.dataDir = value;
        } else if (opt == "--store-ledger") {
            if (value.empty()) return fail("--store-ledger needs a file");
            o.storeLedger = value;
        } else if (opt == "--frame-trace") {
            if (value.empty()) return fail("--frame-trace needs a file");
            o.frameTrace = value;
        } else {
            if (value.empty()) return fail("--settings needs a file");
            o.settings = value;
        }
    }
    return out;
}

}  // namespace vimble
