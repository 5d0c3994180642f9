// The browser build's network thread: one request at a time, each made synchronously on this
// thread (never the game's), so the game sees the desktop's asynchronous requests, time-outs, size
// cap and failures. In a page the thread is a web worker, where a synchronous XMLHttpRequest is
// allowed and keeps its time-out; under Node (the driver) a child Node process makes the request.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "runtime/net/NetworkWorker.hpp"

namespace {

constexpr int kMaxBodyBytes = 1 << 20;  // as the desktop's

// Answers "STATUS\nBODY", or "!" and what went wrong, in memory the caller frees.
// clang-format off
EM_JS(char*, vimbleHttpRequest, (const char* methodText, const char* urlText, int totalMs, int maxBytes), {
    var method = UTF8ToString(methodText), url = UTF8ToString(urlText);
    var answer;
    try {
        if (typeof XMLHttpRequest != "undefined") {
            // The browser knows it has no network at all: the request fails at once, not at its time-out.
            if (navigator.onLine === false) throw new Error("the browser is offline");
            var x = new XMLHttpRequest();
            x.open(method, url, false);
            x.timeout = totalMs;
            // The browser's own message names the address, query and key included: only the kind is told.
            try {
                x.send();
            } catch (e) {
                throw new Error(e && e.name == "TimeoutError" ? "timed out" : "could not connect (or the site does not share its answer with this page)");
            }
            // A status of 0 is a failed connection, or a site that does not let this page read it.
            if (!x.status) throw new Error("no answer (no connection, or the site does not share it with this page)");
            answer = {status: x.status, body: method == "HEAD" ? "" : x.responseText};
        } else {
            var script = "const [m, u, max] = process.argv.slice(1);" +
                "const lib = u.startsWith('https:') ? require('https') : require('http');" +
                "const say = a => { process.stdout.write(JSON.stringify(a)); process.exit(0); };" +
                "const req = lib.request(u, {method: m, headers: {'User-Agent': 'Vimble'}}, res => {" +
                "  const parts = []; let n = 0;" +
                "  res.on('data', c => { n += c.length; if (n > +max) say({error: 'the answer is larger than ' + max + ' bytes'}); parts.push(c); });" +
                "  res.on('end', () => say({status: res.statusCode, body: Buffer.concat(parts).toString('utf8')}));" +
                "});" +
                "const kinds = {ENOTFOUND: 'could not resolve the host', EAI_AGAIN: 'could not resolve the host'," +
                "  ECONNREFUSED: 'could not connect', ECONNRESET: 'the connection was reset', EHOSTUNREACH: 'could not connect'};" +
                // Node's own message names the host and port: only the kind is told.
                "req.on('error', e => say({error: kinds[e.code] || (/CERT|SSL|TLS/.test(e.code) ? 'the TLS handshake failed' : 'the request failed (' + e.code + ')')}));" +
                "req.end();";
            var run = require("child_process").spawnSync(process.execPath, ["-e", script, method, url, String(maxBytes)],
                                                         {timeout: totalMs, encoding: "utf8", maxBuffer: 4 * maxBytes});
            if (run.error) throw new Error(run.error.code == "ETIMEDOUT" ? "the request timed out" : run.error.message);
            if (run.signal) throw new Error("the request timed out");
            answer = JSON.parse(run.stdout);
            if (answer.error) throw new Error(answer.error);
        }
        if (lengthBytesUTF8(answer.body) > maxBytes) throw new Error("the answer is larger than " + maxBytes + " bytes");
    } catch (e) {
        return allocateUTF8("!" + (e && e.message ? e.message : String(e)));
    }
    return allocateUTF8(answer.status + "\n" + answer.body);
});
// clang-format on

vimble::HttpResponse request(const vimble::HttpRequest& r, vimble::HttpTimeouts timeouts) {
    vimble::HttpResponse response;
    if (r.method != "GET" && r.method != "HEAD") {
        response.error = "the method \"" + r.method + "\" is not supported";
        return response;
    }
    if (!r.url.starts_with("http://") && !r.url.starts_with("https://")) {
        response.error = "only http and https addresses are requested";
        return response;
    }
    std::unique_ptr<char, decltype(&std::free)> raw(
        vimbleHttpRequest(r.method.c_str(), r.url.c_str(), static_cast<int>(timeouts.total.count()),
                          kMaxBodyBytes),
        std::free);
    std::string answer = raw.get();
    if (answer.starts_with("!")) {
        response.error = answer.substr(1);
        return response;
    }
    size_t line = answer.find('\n');
    int status = std::atoi(answer.substr(0, line).c_str());
    if (status < 100 || status > 999) {
        response.error = "the server's answer has no HTTP status";
        return response;
    }
    response.answered = true;
    response.status = status;
    response.body = answer.substr(line + 1);
    return response;
}

}  // namespace

namespace vimble {

// Only the desktop's libcurl keeps transfers in flight side by side.
struct NetworkWorker::Transfer {};

NetworkWorker::NetworkWorker(HttpTimeouts timeouts) : timeouts_(timeouts), multi_(nullptr) {
    thread_ = std::thread([this] { run(); });
}

NetworkWorker::~NetworkWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // A request under way ends by its time-out at the latest; nothing of it is reported.
    thread_.join();
}

void NetworkWorker::submit(std::uint64_t id, const HttpRequest& request) {
    {
        std::lock_guard lock(mutex_);
        unfinished_.insert(id);
        submitted_.push_back({id, request});
    }
    changed_.notify_all();
}

void NetworkWorker::abort(std::uint64_t id) {
    {
        std::lock_guard lock(mutex_);
        if (unfinished_.erase(id) == 0) return;
        std::erase_if(submitted_, [&](const Job& j) { return j.id == id; });
    }
    changed_.notify_all();
}

void NetworkWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !submitted_.empty(); });
        if (stopping_) return;
        Job job = std::move(submitted_.front());
        submitted_.pop_front();
        lock.unlock();
        HttpResponse response = request(job.request, timeouts_);
        post(job.id, std::move(response));
        lock.lock();
    }
}

}  // namespace vimble
