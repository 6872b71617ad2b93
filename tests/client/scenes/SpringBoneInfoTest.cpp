#include <gtest/gtest.h>

#include "client/scenes/show/SpringBoneInfo.h"
#include "engine/physics/SpringBones.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {
namespace {

using Engine::Handle;
using Engine::SceneObject;

class SpringBoneInfoTest : public testing::Test {
protected:
    SpringBoneInfoTest() {
        capsule->radius = 0.3f;
        capsule->height = 1.2f;
        capsule->center = {0, 0.5f, 0};
        plane->bound = Engine::SpringCollider::Bound::Inside;
        // The templates are authored disabled on the part, so that they push nothing themselves.
        capsule->SetEnabled(false);
        plane->SetEnabled(false);
    }
    ~SpringBoneInfoTest() override { Engine::Scene::Reset(); }

    Handle<SpringBoneInfo> Info(Handle<SceneObject> at) {
        const auto info = at->AddComponent<SpringBoneInfo>();
        info->SetEnabled(false);
        info->m_PahtsList = {"Bip001/Spine", "Bip001/Spine/Neck"};
        info->m_ColliderBasesList = {capsule, plane};
        info->SetEnabled(true);
        return info;
    }

    Handle<SceneObject> templates = SceneObject::Create("Templates");
    Handle<Engine::SpringCapsuleCollider> capsule = templates->AddComponent<Engine::SpringCapsuleCollider>();
    Handle<Engine::SpringPlaneCollider> plane = templates->AddComponent<Engine::SpringPlaneCollider>();
};

TEST_F(SpringBoneInfoTest, RetriesEveryPhysicsStepUntilTheSkeletonIsThere) {
    const auto part = SceneObject::Create("Cape");
    const auto info = Info(part);
    Engine::Scene::Step(0.1);
    EXPECT_FALSE(info->IsPlaced());

    const auto model = SceneObject::Create("Hero");
    const auto bip = SceneObject::Create("Bip001", model->GetTransform());
    const auto spine = SceneObject::Create("Spine", bip->GetTransform());
    const auto neck = SceneObject::Create("Neck", spine->GetTransform());
    const auto existing = spine->AddComponent<Engine::SpringCapsuleCollider>();
    part->GetTransform().SetParent(spine->GetTransform());
    Engine::Scene::Step(0.1);
    ASSERT_TRUE(info->IsPlaced());
    EXPECT_EQ(spine->GetComponents<Engine::SpringCapsuleCollider>().size(), 1u);
    EXPECT_EQ(existing->radius, 0.3f);
    EXPECT_EQ(existing->height, 1.2f);
    EXPECT_EQ(existing->center, Engine::Vector3(0, 0.5f, 0));
    ASSERT_TRUE(neck->GetComponent<Engine::SpringPlaneCollider>());
    EXPECT_EQ(neck->GetComponent<Engine::SpringPlaneCollider>()->bound, Engine::SpringCollider::Bound::Inside);
}

TEST_F(SpringBoneInfoTest, NoPathsCountAsPlacedAndTheSearchStartsAboveItself) {
    const auto alone = SceneObject::Create("Bip001")->AddComponent<SpringBoneInfo>();
    EXPECT_TRUE(alone->IsPlaced());
    EXPECT_FALSE(SpringBoneInfo::FindTransUpwardsByName(alone->GetTransform(), "Bip001"));
}

}  // namespace
}  // namespace GameFramework
