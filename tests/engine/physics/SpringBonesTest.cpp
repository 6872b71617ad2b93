/*
 * Drives hanging chains of bones frame by frame and checks where their tips end up. A body carries
 * the hair, the hair carries the tip one unit below, and the springs on the hair move the tip
 * whenever the body moves. Positions are compared relative to the body or the hair, so that lag
 * shows as an offset and rest as {0, -1, 0}. Each Scene::Step is a thirtieth of a second, and
 * results are read only after steps, since the springs work in them.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/SpringBones.h"
#include "engine/scene/Scene.h"
#include "tests/support/common/Near.h"

namespace Engine {
namespace {

// A script may add them to a hierarchy as deep as it likes.
TEST(SpringBones, GatherBonesOfAnyDepthInALoop) {
    const auto root = SceneObject::Create("Root");
    Handle<SceneObject> leaf = root;
    // Each pass hangs a bone under the last, one unit down. A walk that called itself for each
    // level would need a stack as deep as the chain.
    for (int level = 1; level < 100'000; ++level) {
        leaf = SceneObject::Create("Bone", leaf->GetTransform());
        leaf->GetTransform().SetLocalPosition({0, -1, 0});
    }
    root->AddComponent<SpringBones>();
    Scene::Step(1.0 / 30);
    // The root counts as the first level, so 99,999 links hang below it and the leaf belongs at 1
    // - 100,000. The wide tolerance leaves room for float error summed over the chain.
    EXPECT_TRUE(Testing::Near(leaf->GetTransform().Position(), {0, 1 - 100'000, 0}, 1));
    // Destroy waits for the frame's end, so the step below is what takes the deep tree down, which
    // has to cope with its depth too.
    root->Destroy();
    Scene::Step(1.0 / 30);
}

TEST(SpringBones, LagSettleAndKeepToTheirColliders) {
    const auto body = SceneObject::Create("Body");
    const auto hair = SceneObject::Create("Hair", body->GetTransform());
    Transform& tip = SceneObject::Create("Tip", hair->GetTransform())->GetTransform();
    tip.SetLocalPosition({0, -1, 0});
    const auto springs = hair->AddComponent<SpringBones>();
    springs->body = body->GetTransform();
    // With no thickness the tip itself meets the colliders, which keeps the expected positions
    // below simple.
    springs->radius = 0;
    const auto tipAfter = [&](int frames) {
        for (; frames > 0; --frames) Scene::Step(1.0 / 30);
        return tip.Position() - body->GetTransform().Position();
    };

    // A frame at rest comes before the jump, so that the springs have a settled pose to lag from.
    tipAfter(1);
    body->GetTransform().SetPosition({0.5f, 0, 0});
    // A tip left wholly behind would be at -0.5 relative to the body; after one frame it must
    // still be more than 0.3 behind. The bone may swing but not stretch, so its length stays 1.
    EXPECT_LT(tipAfter(1).x, -0.3f);
    EXPECT_NEAR(glm::length(tipAfter(1)), 1, 1e-4);
    EXPECT_TRUE(Testing::Near(tipAfter(90), {0, -1, 0}, 0.01f));

    const auto shoulder = body->AddComponent<SpringCapsuleCollider>();
    shoulder->center = {0.2f, -1, 0};
    shoulder->height = 3;
    // The capsule's axis stands at x = 0.2 and its side lies 0.5 from it, so the tip is held at
    // 0.2 - 0.5 = -0.3 instead of hanging at 0.
    EXPECT_NEAR(tipAfter(60).x, -0.3f, 0.02f);
    // Must be out of the way before the walls are tried, or it would go on pushing the tip.
    shoulder->SetEnabled(false);

    // One on another body doesn't count.
    for (const auto& [owner, x] : {std::pair{SceneObject::Create("Other"), 0.0f}, {body, 0.4f}}) {
        const auto wall = owner->AddComponent<SpringPlaneCollider>();
        wall->direction = SpringCollider::Direction::X;
        // The other object's wall stands at x = 5, with the hair behind it, so it would push the
        // tip if it counted; the tip must stay at 0. The body's own wall, 0.4 to the side, holds
        // the tip at 0.4.
        wall->center = {owner == body ? 0.4f : 5, 0, 0};
        EXPECT_NEAR(tipAfter(90).x, x, 0.02f);
    }
    Scene::Reset();
}

// Their settings come with a model's template. Settings that make a speed no float holds once kept the tip at the
// pivot, or at no number, for good: the hair hung still whatever came after.
TEST(SpringBones, SettingsThatRunAwayLeaveTheSpringSwingingOnceSoundAgain) {
    struct Case {
        const char* name;
        float stiffness, damping;
        Vector3 gravity;
    };
    // The largest float is about 3.4e38, so 3e38 overflows when multiplied by as little as 1.2. A
    // negative damping feeds the speed instead of draining it.
    for (const Case& settings :
         {Case{"a damping far below 0", 60, -1e4f, {}}, Case{"a stiffness near the largest float", 3e38f, 6, {}},
          Case{"a gravity near the largest float", 60, 6, {0, -3e38f, 0}}}) {
        const auto body = SceneObject::Create("Body");
        const auto hair = SceneObject::Create("Hair", body->GetTransform());
        Transform& tip = SceneObject::Create("Tip", hair->GetTransform())->GetTransform();
        tip.SetLocalPosition({0, -1, 0});
        const auto springs = hair->AddComponent<SpringBones>();
        springs->stiffness = settings.stiffness;
        springs->damping = settings.damping;
        springs->gravity = settings.gravity;
        for (int frame = 0; frame < 120; ++frame) {
            // Swings between -0.5 and 0.5 on alternate frames, so the spring is never left at
            // rest, where a bad setting might not show.
            body->GetTransform().SetPosition({frame % 2 ? 0.5f : -0.5f, 0, 0});
            Scene::Step(1.0 / 30);
        }
        const Vector3 away = tip.Position() - hair->GetTransform().Position();
        // Both checks are needed: a tip stuck at its pivot is finite, but its length is 0 instead
        // of 1.
        EXPECT_TRUE(Engine::Math::IsFinite(away)) << settings.name;
        EXPECT_NEAR(glm::length(away), 1, 1e-3) << settings.name;

        // With sound settings again it settles where its animation holds it, and lags behind a move as before.
        springs->stiffness = 60;
        springs->damping = 6;
        springs->gravity = {};
        // The same component goes on, without being made anew, so any bad speed it had kept would
        // show here. Five seconds are enough to settle.
        for (int frame = 0; frame < 150; ++frame) Scene::Step(1.0 / 30);
        EXPECT_TRUE(Testing::Near(tip.Position() - body->GetTransform().Position(), {0, -1, 0}, 0.01f))
            << settings.name;
        body->GetTransform().SetPosition(body->GetTransform().Position() + Vector3(0.5f, 0, 0));
        Scene::Step(1.0 / 30);
        EXPECT_LT((tip.Position() - body->GetTransform().Position()).x, -0.3f) << settings.name;
        Scene::Reset();
    }
}

}  // namespace
}  // namespace Engine
