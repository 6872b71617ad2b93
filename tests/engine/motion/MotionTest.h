#pragma once

#include <gtest/gtest.h>

#include "engine/motion/AnimationClip.h"
#include "engine/scene/Scene.h"

namespace Engine {

/// Notes every message, as "method ", and may act on it.
struct Ear : Component {
    bool OnMessage(std::string_view method, const Value&) override {
        heard += std::string(method) + " ";
        if (onMessage) onMessage();
        return true;
    }

    std::string Take() { return std::exchange(heard, {}); }

    std::string heard;
    std::function<void()> onMessage;
};

/// An object with a child "Bone", and steps of a quarter of a second.
class MotionTest : public testing::Test {
protected:
    ~MotionTest() override { Scene::Reset(); }

    /// One second long, moving the bone along x.
    static std::shared_ptr<AnimationClip> Slide(float from, float to, bool loop = false,
                                                std::vector<AnimationEvent> events = {}) {
        const AnimationTrack track{
            .path = "Bone", .property = "position", .times = {0, 1}, .values = {{from, 0, 0, 0}, {to, 0, 0, 0}}};
        return std::make_shared<AnimationClip>(AnimationClipData{1, loop, {track}, std::move(events)});
    }

    /// Where the bone is after so many steps.
    float After(int steps) {
        for (; steps > 0; --steps) Scene::Step(0.25);
        return bone ? bone->GetTransform().LocalPosition().x : 0;
    }

    Handle<SceneObject> object = SceneObject::Create("Figure");
    Handle<SceneObject> bone = SceneObject::Create("Bone", object->GetTransform());
    Handle<Ear> ear = object->AddComponent<Ear>();
};

}  // namespace Engine
