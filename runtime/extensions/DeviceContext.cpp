// The queue of answers a simulated device sends, delivered in the frame's extension phase.
#include "runtime/extensions/DeviceContext.hpp"

#include <algorithm>

#include "runtime/core/Runtime.hpp"

namespace vimble {

DeviceContext::DeviceContext(Runtime& runtime, SimulationMode mode) : runtime_(runtime) {
    if (mode == SimulationMode::Interactive) overlay_.emplace(runtime.stage(), runtime.clock());
}

void DeviceContext::post(std::function<void()> answer, Ms delay) {
    answers_.push_back({runtime_.now() + delay, posted_++, std::move(answer)});
}

void DeviceContext::deliver() {
    if (overlay_) overlay_->tick();
    const Ms now = runtime_.now();
    std::vector<Answer> due;
    auto notDue = std::stable_partition(answers_.begin(), answers_.end(),
                                        [&](const Answer& a) { return a.due <= now; });
    std::move(answers_.begin(), notDue, std::back_inserter(due));
    answers_.erase(answers_.begin(), notDue);
    std::stable_sort(due.begin(), due.end(), [](const Answer& a, const Answer& b) { return a.due < b.due; });
    for (Answer& a : due) a.run();
}

}  // namespace vimble
