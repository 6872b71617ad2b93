#include "engine/motion/MotionLoop.h"

#include <map>

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace {

using Key = std::pair<MotionLoop::Stage, int>;

std::map<Key, std::function<void()>>& Running() {
    static auto& running = *new std::map<Key, std::function<void()>>;
    return running;
}

void StepAll() {
    // A step may add and remove any entry, its own too, so the place is found afresh each time.
    for (auto entry = Running().begin(); entry != Running().end();) {
        const auto [key, step] = *entry;
        Log::Guard(step);
        entry = Running().upper_bound(key);
    }
}

const FrameHook kStep(FramePhase::Animation, StepAll, 1);

}  // namespace

void MotionLoop::Add(const Component& component, Stage stage, std::function<void()> step) {
    Running()[{stage, component.InstanceId()}] = std::move(step);
}

void MotionLoop::Remove(const Component& component, Stage stage) {
    Running().erase({stage, component.InstanceId()});
}

}  // namespace Engine
