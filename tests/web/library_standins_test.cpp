// The browser build's stand-ins for the library parts emscripten lacks give libstdc++'s answers:
// the texts below are what the desktop build writes and reads. Run under Node by ctest.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

namespace {

int failures = 0;

void expect(bool ok, const std::string& what) {
    if (ok) return;
    std::printf("FAIL: %s\n", what.c_str());
    ++failures;
}

void writesShortest() {
    struct Case {
        double value;
        const char* text;
    };
    // Fixed or exponent form, whichever is shorter, fixed on a tie; whole numbers with every digit.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {0.1, "0.1"},
        {0.001, "0.001"},
        {1e-5, "1e-05"},
        {123.0, "123"},
        {123456.789, "123456.789"},
        {1e16, "1e+16"},
        {1e20, "1e+20"},
        {12345678901234567.0, "12345678901234568"},
        {-8481620698703040512.0, "-8481620698703040512"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {0.5 * std::numeric_limits<double>::max(), "8.988465674311579e+307"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const Case& c : cases) {
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, c.value);
        std::string text(buf, end);
        expect(ec == std::errc{} && text == c.text, "to_chars wrote " + text + ", not " + c.text);
    }
    char small[4];
    expect(std::to_chars(small, small + sizeof small, 0.125).ec == std::errc::value_too_large,
           "to_chars into too small a buffer");
}

void readsLikeLibstdcxx() {
    struct Case {
        const char* text;
        long used;  // characters read
        std::errc ec;
        double value;  // when read
    };
    const Case cases[] = {
        {"1.5", 3, std::errc{}, 1.5},
        {"-.5", 3, std::errc{}, -0.5},
        {"12.", 3, std::errc{}, 12.0},
        {"0.1e-2", 6, std::errc{}, 0.001},
        {"1e", 1, std::errc{}, 1.0},  // an exponent without digits is not read
        {"1e+", 1, std::errc{}, 1.0},
        {"1.5x", 3, std::errc{}, 1.5},
        {"5e-324", 6, std::errc{}, 5e-324},
        {"0x1p3", 1, std::errc{}, 0.0},  // no hexadecimal in the general format
        {"+1", 0, std::errc::invalid_argument, 0},
        {".e1", 0, std::errc::invalid_argument, 0},
        {"", 0, std::errc::invalid_argument, 0},
        {"1e400", 5, std::errc::result_out_of_range, 0},
        {"1e-400", 6, std::errc::result_out_of_range, 0},
        {"-Infinity", 9, std::errc{}, -std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        double value = 7;
        auto [end, ec] = std::from_chars(c.text, c.text + std::strlen(c.text), value);
        bool read = ec == std::errc{};
        expect(end - c.text == c.used && ec == c.ec && (read ? value == c.value : value == 7),
               std::string("from_chars of \"") + c.text + "\"");
    }
}

void jthreadJoinsAndStops() {
    bool ran = false;
    {
        std::jthread t([&] { ran = true; });
    }
    expect(ran, "a jthread joins when it is destroyed");
    bool stopped = false;
    {
        std::jthread t([&](std::stop_token stop) {
            while (!stop.stop_requested()) std::this_thread::yield();
            stopped = true;
        });
    }
    expect(stopped, "a jthread asks its function to stop before it joins");
}

}  // namespace

int main() {
    writesShortest();
    readsLikeLibstdcxx();
    jthreadJoinsAndStops();
    std::printf("%s\n", failures ? "FAILED" : "OK");
    return failures ? 1 : 0;
}
