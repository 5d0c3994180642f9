// The network thread's loop: start what was submitted, drop what was aborted, let libcurl move every
// transfer on, post what finished, then sleep in curl_multi_poll until a socket or a wake-up needs it.
#include <curl/curl.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "runtime/net/NetworkWorker.hpp"

namespace vimble {

namespace {

// Enough for any answer the game reads; a larger one is a fault of the server, not a reason to keep
// filling memory.
constexpr size_t kMaxBodyBytes = 1 << 20;
// The longest sleep between two looks at the queues; a submission or a stop wakes the thread sooner.
constexpr int kIdlePollMs = 1000;

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

}  // namespace

struct NetworkWorker::Transfer {
    std::uint64_t id = 0;
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::string url;
    std::string body;
    bool tooLarge = false;
};

namespace {

// What went wrong, by kind. Never libcurl's own text, which names the host and port ("Failed to
// connect to 127.0.0.1 port 18698"): the failure reaches the event log and the message band.
std::string failureKind(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return "could not resolve the host";
        case CURLE_COULDNT_CONNECT:
            return "could not connect";
        case CURLE_OPERATION_TIMEDOUT:
            return "timed out";
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "the address is not http or https";
        case CURLE_URL_MALFORMAT:
            return "the address is malformed";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_CLIENTCERT:
            return "the TLS handshake failed";
        case CURLE_GOT_NOTHING:
            return "the server closed the connection without answering";
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            return "the connection broke";
        default:
            // libcurl's short text for the code: it never holds the address.
            return curl_easy_strerror(code);
    }
}

HttpResponse failure(std::string error) {
    HttpResponse r;
    r.error = std::move(error);
    return r;
}

}  // namespace

size_t NetworkWorker::keepBody(char* data, size_t size, size_t count, void* transfer) {
    auto& t = *static_cast<Transfer*>(transfer);
    size_t bytes = size * count;
    if (t.body.size() + bytes > kMaxBodyBytes) {
        t.tooLarge = true;
        return 0;  // fails the transfer with a write error
    }
    t.body.append(data, bytes);
    return bytes;
}

NetworkWorker::NetworkWorker(HttpTimeouts timeouts) : timeouts_(timeouts), multi_(nullptr) {
    // libcurl counts these, so every worker sets it up and tears it down; it is built thread-safe.
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        throw std::runtime_error("the HTTP library cannot be set up");
    multi_ = curl_multi_init();
    if (!multi_) {
        curl_global_cleanup();
        throw std::runtime_error("the HTTP library cannot be set up");
    }
    try {
        thread_ = std::thread([this] { run(); });
    } catch (...) {
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
        throw;
    }
}

NetworkWorker::~NetworkWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
}

void NetworkWorker::submit(std::uint64_t id, const HttpRequest& request) {
    {
        std::lock_guard lock(mutex_);
        unfinished_.insert(id);
        submitted_.push_back({id, request});
    }
    curl_multi_wakeup(multi_);
}

void NetworkWorker::abort(std::uint64_t id) {
    {
        std::lock_guard lock(mutex_);
        if (unfinished_.erase(id) == 0) return;
        auto waiting =
            std::find_if(submitted_.begin(), submitted_.end(), [&](const Job& j) { return j.id == id; });
        if (waiting != submitted_.end())
            submitted_.erase(waiting);
        else
            aborted_.push_back(id);
    }
    changed_.notify_all();
    curl_multi_wakeup(multi_);
}

void NetworkWorker::startTransfer(Job& job) {
    const HttpRequest& request = job.request;
    if (request.method != "GET" && request.method != "HEAD")
        return post(job.id, failure("the method \"" + request.method + "\" is not supported"));
    auto t = std::make_unique<Transfer>();
    t->id = job.id;
    t->url = request.url;
    t->easy.reset(curl_easy_init());
    if (!t->easy) return post(job.id, failure("the HTTP library cannot start a request"));
    CURL* easy = t->easy.get();
    curl_easy_setopt(easy, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Abandoning a transfer in its name lookup must not wait for the lookup to end.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connect.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts_.total.count()));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Vimble");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, keepBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    if (request.method == "HEAD") curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK)
        return post(job.id, failure("the HTTP library cannot start a request"));
    running_.push_back(std::move(t));
}

void NetworkWorker::collectDone() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* user = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user);
        auto* t = static_cast<Transfer*>(user);
        HttpResponse response;
        CURLcode code = message->data.result;
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(t->easy.get(), CURLINFO_RESPONSE_CODE, &status);
            // libcurl takes some status lines that are not HTTP ("HTTP/2-2..." reads as -2): no
            // three-digit status, no answer.
            if (status >= 100 && status <= 999) {
                response.answered = true;
                response.status = static_cast<int>(status);
                response.body = std::move(t->body);
            } else {
                response.error = "the server's answer has no HTTP status";
            }
        } else if (t->tooLarge) {
            response.error = "the answer is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
        } else {
            response.error = failureKind(code);
        }
        curl_multi_remove_handle(multi_, t->easy.get());
        std::uint64_t id = t->id;
        std::erase_if(running_, [&](const std::unique_ptr<Transfer>& r) { return r.get() == t; });
        post(id, std::move(response));
    }
}

void NetworkWorker::run() {
    for (;;) {
        std::deque<Job> jobs;
        std::vector<std::uint64_t> aborted;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            jobs.swap(submitted_);
            aborted.swap(aborted_);
        }
        for (std::uint64_t id : aborted) {
            std::erase_if(running_, [&](const std::unique_ptr<Transfer>& t) {
                if (t->id != id) return false;
                curl_multi_remove_handle(multi_, t->easy.get());
                return true;
            });
        }
        for (Job& job : jobs) startTransfer(job);
        int active = 0;
        curl_multi_perform(multi_, &active);
        collectDone();
        curl_multi_poll(multi_, nullptr, 0, kIdlePollMs, nullptr);
    }
    for (const std::unique_ptr<Transfer>& t : running_) curl_multi_remove_handle(multi_, t->easy.get());
    running_.clear();
}

}  // namespace vimble
