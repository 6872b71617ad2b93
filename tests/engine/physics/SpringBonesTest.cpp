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
    for (int level = 1; level < 100'000; ++level) {
        leaf = SceneObject::Create("Bone", leaf->GetTransform());
        leaf->GetTransform().SetLocalPosition({0, -1, 0});
    }
    root->AddComponent<SpringBones>();
    Scene::Step(1.0 / 30);
    EXPECT_TRUE(Testing::Near(leaf->GetTransform().Position(), {0, 1 - 100'000, 0}, 1));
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
    springs->radius = 0;
    const auto tipAfter = [&](int frames) {
        for (; frames > 0; --frames) Scene::Step(1.0 / 30);
        return tip.Position() - body->GetTransform().Position();
    };

    tipAfter(1);
    body->GetTransform().SetPosition({0.5f, 0, 0});
    EXPECT_LT(tipAfter(1).x, -0.3f);
    EXPECT_NEAR(glm::length(tipAfter(1)), 1, 1e-4);
    EXPECT_TRUE(Testing::Near(tipAfter(90), {0, -1, 0}, 0.01f));

    const auto shoulder = body->AddComponent<SpringCapsuleCollider>();
    shoulder->center = {0.2f, -1, 0};
    shoulder->height = 3;
    EXPECT_NEAR(tipAfter(60).x, -0.3f, 0.02f);
    shoulder->SetEnabled(false);

    // One on another body doesn't count.
    for (const auto& [owner, x] : {std::pair{SceneObject::Create("Other"), 0.0f}, {body, 0.4f}}) {
        const auto wall = owner->AddComponent<SpringPlaneCollider>();
        wall->direction = SpringCollider::Direction::X;
        wall->center = {owner == body ? 0.4f : 5, 0, 0};
        EXPECT_NEAR(tipAfter(90).x, x, 0.02f);
    }
    Scene::Reset();
}

}  // namespace
}  // namespace Engine
