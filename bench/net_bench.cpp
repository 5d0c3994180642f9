// The cost of a frame while requests wait on a server that never answers: the network phase must
// stay a few microseconds however many requests are out.
#include <benchmark/benchmark.h>

#include "backends/headless/HeadlessBackend.hpp"
#include "tests/net/SilentServer.hpp"

namespace vimble {
namespace {

void BM_FrameWithRequestsInFlight(benchmark::State& state) {
    test::SilentServer silent;
    RuntimeConfig config;
    config.httpTimeouts = {Ms{60000}, Ms{60000}};
    HeadlessBackend backend(config);
    HttpClient& http = backend.runtime().http();
    for (int64_t i = 0; i < state.range(0); ++i)
        http.send(HttpRequest::get(silent.url("/httpapi"), {{"event", "[{}]"}}), [](const HttpResponse&) {});
    for (auto _ : state) backend.step();
    if (http.inFlight() != static_cast<size_t>(state.range(0))) state.SkipWithError("a request ended early");
    state.counters["in_flight"] = static_cast<double>(http.inFlight());
}
BENCHMARK(BM_FrameWithRequestsInFlight)->Arg(0)->Arg(50);

}  // namespace
}  // namespace vimble
