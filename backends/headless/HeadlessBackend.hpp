// The headless backend: a virtual clock advanced in frames of 1000/60 ms, scripted pointer events
// and recorded sound, running the same frame order as the window.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "backends/render/Compositor.hpp"
#include "backends/render/FrameTrace.hpp"
#include "backends/render/OverlayPainter.hpp"
#include "backends/render/Renderer.hpp"
#include "backends/render/ScreenFramer.hpp"
#include "runtime/core/Runtime.hpp"
#include "runtime/sound/SoundList.hpp"

namespace vimble {

// What happened, oldest first, until someone takes it. A log nobody reads keeps only its newest
// events, so a long run that never asks costs bounded memory; the dropped ones are counted.
class EventLog {
public:
    static constexpr size_t kMaxKept = 10000;
    void push_back(nlohmann::json event);
    std::vector<nlohmann::json> take();
    // Events let go since the last call, and that count back at 0.
    size_t takeDropped() { return std::exchange(dropped_, 0); }
    size_t size() const { return events_.size(); }

private:
    std::vector<nlohmann::json> events_;
    size_t first_ = 0;  // events before it were dropped and await compaction
    size_t dropped_ = 0;
};

// Records every sound call with its time instead of playing it. A name missing from the shipped
// sound list is refused as the window refuses it: reported, not recorded, an idle handle back.
class RecordedSound : public SoundOutput {
public:
    RecordedSound(EventLog& log, SoundList list) : log_(log), list_(std::move(list)) {}
    void setClock(const Clock& clock) { clock_ = &clock; }
    Playback playEffect(const std::string& asset) override;
    Playback playMusic(const std::string& asset, std::function<void()> onEnd) override;
    void stop(Playback p) override;
    // Ends the music as if it had played to its end (tests of the loop).
    void finishMusic();

private:
    std::int64_t at() const { return clock_ ? clock_->elapsed().count() : 0; }

    const Clock* clock_ = nullptr;
    EventLog& log_;
    SoundList list_;
    std::uint64_t next_ = 1;
    Playback music_;
    std::function<void()> musicEnd_;
    std::vector<std::function<void()>> endedMusic_;
};

class HeadlessPlatform : public Platform {
public:
    // Reads the shipped sound list; throws SoundError when it is missing or malformed.
    HeadlessPlatform();
    // Events are stamped with this clock's time since launch.
    void setClock(const Clock& clock) {
        clock_ = &clock;
        sound_.setClock(clock);
    }
    SoundOutput& sound() override { return sound_; }
    RecordedSound& recordedSound() { return sound_; }
    void openUrl(const std::string& url) override;
    // Kept as an event, so scripts see what a player would paste.
    bool copyToClipboard(const std::string& text) override;
    void record(nlohmann::json event) override;
    // What happened since the last call, oldest first.
    std::vector<nlohmann::json> takeEvents() { return log_.take(); }
    // How many older events were let go since the last call because nobody took them.
    size_t takeDroppedEvents() { return log_.takeDropped(); }

private:
    const Clock* clock_ = nullptr;
    EventLog log_;
    RecordedSound sound_;
};

class HeadlessBackend {
public:
    static constexpr int kFramesPerSecond = 60;

    // Loads the shipped fonts for the renderer, whose text engine measures the stage's text, as in
    // the window; throws RenderError naming a missing font file.
    explicit HeadlessBackend(RuntimeConfig config);
    Runtime& runtime() { return runtime_; }
    // Draws the current frame as the window would, with the device's own screens over the game.
    const Bitmap& drawFrame();
    // The current frame's draw list, as drawFrame composites it (each call is one drawn frame): the
    // screen's, the stage framed in it when the screen is wider.
    const DrawList& frameList();
    const Renderer& renderer() const { return renderer_; }
    Renderer& renderer() { return renderer_; }
    // Draws the current frame and writes it as a PNG; "" or what went wrong.
    std::string screenshot(const std::filesystem::path& file);
    HeadlessPlatform& platform() { return platform_; }

    // Runs whole frames until at least ms have passed; returns the clock afterwards.
    Ms advance(Ms ms);
    // Runs exactly one frame.
    void step();
    Ms now() const { return runtime_.now(); }
    std::int64_t frames() const { return frame_; }
    // From now on every frame is drawn as it runs and its timings handed to `sink`, starting with
    // the current frame (drawn at once, with no step).
    void traceFrames(std::function<void(const FrameTiming&)> sink);

private:
    // Frame n starts at floor(n * 1000 / 60) ms, so 60 frames are exactly one second.
    static Ms frameTime(std::int64_t n) { return Ms{n * 1000 / kFramesPerSecond}; }
    void drawTraced(double stepMs);

    HeadlessPlatform platform_;
    Runtime runtime_;
    Renderer renderer_;
    OverlayLayer overlay_;
    ScreenFramer framer_;
    Compositor compositor_{Compositor::defaultThreads()};
    std::int64_t frame_ = 0;
    std::function<void(const FrameTiming&)> traceSink_;
};

}  // namespace vimble
