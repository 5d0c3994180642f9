// The driver page's program: the headless driver in a browser tab, fed one protocol line at a time
// by the page's script (drive-page/drive.js), its screenshots put into the page's canvas.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/DriverSession.hpp"

namespace {

// clang-format off
// Shows RGBA pixels in the page's canvas, sized to the frame.
EM_JS(void, vimbleShowFrame, (const std::uint8_t* rgba, int width, int height), {
    var canvas = document.getElementById("frame");
    if (canvas.width != width || canvas.height != height) {
        canvas.width = width;
        canvas.height = height;
    }
    // ImageData takes no view of shared memory, so the pixels are copied out of the heap.
    var pixels = new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4));
    canvas.getContext("2d", {willReadFrequently: true}).putImageData(new ImageData(pixels, width, height), 0, 0);
    vimbleDrive.frameShown();
});
// clang-format on

// Cairo's premultiplied ARGB32, one native-endian word a pixel, into the canvas's straight RGBA.
std::string showInCanvas(const vimble::Bitmap& frame, const std::filesystem::path& file) {
    if (frame.width <= 0 || frame.height <= 0)
        return "cannot write " + file.string() + ": the frame is empty";
    std::vector<std::uint8_t> rgba(std::size_t(frame.width) * frame.height * 4);
    std::uint8_t* out = rgba.data();
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* row = frame.pixels.data() + std::size_t(y) * frame.stride;
        for (int x = 0; x < frame.width; ++x, out += 4) {
            std::uint32_t argb;
            std::memcpy(&argb, row + 4 * x, 4);
            std::uint32_t a = argb >> 24;
            auto straight = [a](std::uint32_t c) { return a == 0 ? 0u : (c * 255 + a / 2) / a; };
            out[0] = std::uint8_t(straight((argb >> 16) & 0xff));
            out[1] = std::uint8_t(straight((argb >> 8) & 0xff));
            out[2] = std::uint8_t(straight(argb & 0xff));
            out[3] = std::uint8_t(a);
        }
    }
    vimbleShowFrame(rgba.data(), frame.width, frame.height);
    return {};
}

// A text the page's script takes and frees.
char* handedOver(const std::string& text) {
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

}  // namespace

extern "C" {

// Starts the game from vimble-drive's command line (a JSON list of texts). Answers
// {"started", "code", "out", "err"}: what vimble-drive would print and exit with, and "session",
// the game's handle for the calls below, which the page's script keeps for as long as the tab.
EMSCRIPTEN_KEEPALIVE char* vimble_drive_start(const char* argsJson) {
    const auto started = vimble::TraceClock::now();
    std::vector<std::string> args = nlohmann::json::parse(argsJson).get<std::vector<std::string>>();
    vimble::DriverSession::Start start = vimble::DriverSession::start(args, started, showInCanvas);
    nlohmann::json answer = {{"started", start.session != nullptr},
                             {"code", start.exitCode},
                             {"out", start.out},
                             {"err", start.err},
                             {"session", reinterpret_cast<std::uintptr_t>(start.session.release())}};
    return handedOver(answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// The answer to one protocol line, "" for a blank line.
EMSCRIPTEN_KEEPALIVE char* vimble_drive_line(vimble::DriverSession* session, const char* line) {
    return handedOver(session->handleLine(line).value_or(""));
}

EMSCRIPTEN_KEEPALIVE int vimble_drive_quit_requested(vimble::DriverSession* session) {
    return session->quitRequested() ? 1 : 0;
}

// The end of the program: the frame trace written whole, nothing else run, as vimble-drive ends.
EMSCRIPTEN_KEEPALIVE void vimble_drive_end(vimble::DriverSession* session) {
    session->endTrace();
}

}  // extern "C"

// The page's script starts the game; the runtime stays up for its calls.
int main() {
    return 0;
}
