// Virtual frames, recorded sound and recorded platform calls.
#include "backends/headless/HeadlessBackend.hpp"

#include <algorithm>

#include "runtime/core/GameFiles.hpp"

namespace vimble {

Playback RecordedSound::playEffect(const std::string& asset) {
    if (!list_.accept(asset)) return {};
    log_.push_back({{"type", "sound"}, {"at", at()}, {"asset", asset}});
    return {next_++};
}

Playback RecordedSound::playMusic(const std::string& asset, std::function<void()> onEnd) {
    if (!list_.accept(asset)) return {};
    if (music_) log_.push_back({{"type", "music_stop"}, {"at", at()}});
    music_ = {next_++};
    musicEnd_ = std::move(onEnd);
    log_.push_back({{"type", "music_play"}, {"at", at()}, {"asset", asset}});
    return music_;
}

void RecordedSound::stop(Playback p) {
    if (!p || p.id != music_.id) return;  // effects are too short to matter; idle handles do nothing
    log_.push_back({{"type", "music_stop"}, {"at", at()}});
    music_ = {};
    musicEnd_ = nullptr;
}

void RecordedSound::finishMusic() {
    if (!music_) return;
    music_ = {};
    log_.push_back({{"type", "music_end"}, {"at", at()}});
    if (auto end = std::exchange(musicEnd_, nullptr)) end();
}

void EventLog::push_back(nlohmann::json event) {
    events_.push_back(std::move(event));
    if (events_.size() - first_ <= kMaxKept) return;
    ++first_;
    ++dropped_;
    // Compacted now and then, so dropping stays cheap.
    if (first_ >= kMaxKept) {
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(first_));
        first_ = 0;
    }
}

std::vector<nlohmann::json> EventLog::take() {
    std::vector<nlohmann::json> out(
        std::make_move_iterator(events_.begin() + static_cast<std::ptrdiff_t>(first_)),
        std::make_move_iterator(events_.end()));
    events_.clear();
    first_ = 0;
    return out;
}

HeadlessPlatform::HeadlessPlatform() : sound_(log_, SoundList::load(gameFilesDir() / "sounds")) {}

void HeadlessPlatform::openUrl(const std::string& url) {
    log_.push_back({{"type", "link"}, {"at", clock_ ? clock_->elapsed().count() : 0}, {"url", url}});
}

bool HeadlessPlatform::copyToClipboard(const std::string& text) {
    log_.push_back({{"type", "clipboard"}, {"at", clock_ ? clock_->elapsed().count() : 0}, {"text", text}});
    return true;
}

void HeadlessPlatform::record(nlohmann::json event) {
    event["at"] = clock_ ? clock_->elapsed().count() : 0;
    log_.push_back(std::move(event));
}

HeadlessBackend::HeadlessBackend(RuntimeConfig config)
    : runtime_(std::move(config), platform_), renderer_(gameFilesDir()), overlay_(gameFilesDir() / "fonts") {
    platform_.setClock(runtime_.clock());
    runtime_.stage().setTextEngine(&renderer_.textEngine());
}

const DrawList& HeadlessBackend::frameList() {
    Stage& stage = runtime_.stage();
    return framer_.frame(overlay_.over(renderer_.build(stage), runtime_.extensions().overlay()), stage);
}

const Bitmap& HeadlessBackend::drawFrame() {
    return compositor_.composite(frameList());
}

std::string HeadlessBackend::screenshot(const std::filesystem::path& file) {
    return writePng(drawFrame(), file);
}

void HeadlessBackend::step() {
    ++frame_;
    auto started = TraceClock::now();
    runtime_.frame(frameTime(frame_));
    if (traceSink_) drawTraced(msBetween(started, TraceClock::now()));
}

void HeadlessBackend::traceFrames(std::function<void(const FrameTiming&)> sink) {
    traceSink_ = std::move(sink);
    if (traceSink_) drawTraced(0);
}

void HeadlessBackend::drawTraced(double stepMs) {
    auto t0 = TraceClock::now();
    const DrawList& list = frameList();
    auto t1 = TraceClock::now();
    compositor_.composite(list);
    auto t2 = TraceClock::now();
    FrameTiming t{
        .frame = frame_, .at = runtime_.now().count(), .stepMs = stepMs, .compositeMs = msBetween(t1, t2)};
    t.splitBuild(msBetween(t0, t1), renderer_.rasterStatsLastBuild());
    t.compositedShare = shareOfStage(compositor_.changedAreas(), list.width, list.height);
    traceSink_(t);
}

Ms HeadlessBackend::advance(Ms ms) {
    Ms until = runtime_.now() + ms;
    while (runtime_.now() < until) step();
    return runtime_.now();
}

}  // namespace vimble
