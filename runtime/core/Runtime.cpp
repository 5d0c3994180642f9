// The frame order and the routing of backend events into the game.
#include "runtime/core/Runtime.hpp"

#include <algorithm>
#include <iostream>
#include <stdexcept>

namespace vimble {

Runtime::Runtime(RuntimeConfig config, Platform& platform)
    : config_(std::move(config)),
      platform_(platform),
      clock_(config_.startDateMs),
      random_(config_.seed),
      http_([&platform](nlohmann::json event) { platform.record(std::move(event)); }, config_.httpTimeouts),
      stage_(config_.stageWidth, config_.stageHeight),
      input_(stage_),
      files_(config_.dataDir, config_.fileCalls ? *config_.fileCalls : systemFileCalls()),
      extensions_(makeExtensions(config_.extensions, *this)) {
    http_.setOffline(config_.offline);
    if (config_.framedOnScreen) stage_.fitToScreen(config_.stageWidth, config_.stageHeight);
}

void Runtime::resizeScreen(int width, int height) {
    if (config_.framedOnScreen)
        stage_.fitToScreen(width, height);
    else
        stage_.resize(width, height);
}

void Runtime::screenPointerNow(PointerAction action, Point screen) {
    if (auto p = screenPointer_.toStage(stage_.screen(), action, screen)) pointerNow(action, *p);
}

Runtime::~Runtime() {
    http_.shutdown();
}

StoreDatabase& Runtime::stores() {
    if (!stores_)
        stores_ = StoreDatabase::open(config_.dataDir, [this](const std::string& m) { reportProblem(m); });
    return *stores_;
}

bool Runtime::openLink(const std::string& url) {
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    const bool printable =
        std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (!web || !printable) {
        reportProblem("a link that is not a web address was not opened");
        return false;
    }
    platform_.openUrl(url);
    return true;
}

void Runtime::reportProblem(const std::string& message) const {
    std::cerr << "vimble: " << message << '\n';
}

const ArtLibrary& Runtime::art() const {
    if (!config_.art) throw std::logic_error("the runtime was started without an art library");
    return *config_.art;
}

bool Runtime::addAppListener(AppNotice notice, std::string key, std::function<void()> fn) {
    for (const AppListener& l : appListeners_)
        if (l.notice == notice && l.key == key) return false;
    appListeners_.push_back({notice, std::move(key), std::move(fn)});
    return true;
}

void Runtime::removeAppListener(AppNotice notice, const std::string& key) {
    std::erase_if(appListeners_, [&](const AppListener& l) { return l.notice == notice && l.key == key; });
}

void Runtime::notifyApp(AppNotice notice) {
    dispatchApp(notice);
    settle();
}

void Runtime::dispatchApp(AppNotice notice) {
    auto snapshot = appListeners_;  // a listener may remove itself
    for (const AppListener& l : snapshot)
        if (l.notice == notice) l.fn();
}

void Runtime::settle() {
    while (stage_.hasPendingWork()) {
        stage_.runFirstShown();
        stage_.sweep();
    }
}

void Runtime::pointerNow(PointerAction action, Point p) {
    motion_.setNow(clock_.elapsed());
    if (!extensions_->takePointer(action, p)) input_.dispatch(action, p);
    settle();
}

void Runtime::keyNow(Key key) {
    motion_.setNow(clock_.elapsed());
    if (!extensions_->takeKey(key)) dispatchKey(key);
    settle();
}

void Runtime::handle(const PendingInput& input) {
    if (const auto* p = std::get_if<PendingScreenPointer>(&input)) {
        if (auto at = screenPointer_.toStage(stage_.screen(), p->action, p->screen))
            handle(PendingPointer{p->action, *at});
    } else if (const auto* q = std::get_if<PendingPointer>(&input)) {
        if (!extensions_->takePointer(q->action, q->p)) input_.dispatch(q->action, q->p);
    } else if (const Key* key = std::get_if<Key>(&input)) {
        if (!extensions_->takeKey(*key)) dispatchKey(*key);
    } else if (const auto* r = std::get_if<PendingResize>(&input)) {
        resizeScreen(r->width, r->height);
    } else {
        dispatchApp(std::get<AppNotice>(input));
    }
}

void Runtime::dispatchKey(Key key) {
    Event e;
    e.type = EventType::KeyDown;
    e.key = key;
    e.target = e.currentTarget = &stage_;
    stage_.dispatchEvent(e);
}

void Runtime::frame(Ms now) {
    clock_.advanceTo(now);
    motion_.setNow(clock_.elapsed());
    platform_.sound().pump();

    http_.deliverFinished();
    settle();

    extensions_->deliver();
    settle();

    while (!pending_.empty()) {
        PendingInput e = pending_.front();
        pending_.pop_front();
        handle(e);
        settle();
    }

    Event enterFrame;
    enterFrame.type = EventType::EnterFrame;
    enterFrame.target = enterFrame.currentTarget = &stage_;
    stage_.dispatchEvent(enterFrame);
    settle();

    motion_.tickTimers(clock_.elapsed());
    settle();

    motion_.tickTweensAndCalls(clock_.elapsed());
    settle();
}

}  // namespace vimble
