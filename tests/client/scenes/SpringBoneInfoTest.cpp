/*
 * Checks that SpringBoneInfo puts colliders on the bones named by its paths, copying their
 * settings from template colliders. The fixture builds one capsule and one plane template, and its
 * helper attaches a configured component to a part. The tests then build small skeletons by hand
 * and look at the bones after the component is enabled or the scene is stepped. The order in which
 * part, bones and component appear matters, because a failed placement is tried again on a later
 * step.
 */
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
    // Runs after the member initialisers below, so both template handles are already set here. The
    // values differ from one another, so a mixed-up or skipped copy shows in the expectations.
    SpringBoneInfoTest() {
        capsule->radius = 0.3f;
        capsule->height = 1.2f;
        capsule->center = {0, 0.5f, 0};
        plane->bound = Engine::SpringCollider::Bound::Inside;
        // The templates are authored disabled on the part, so that they push nothing themselves.
        capsule->SetEnabled(false);
        plane->SetEnabled(false);
    }
    // Each test gets its own fixture, so the reset keeps one test's "Hero" and "Bip001" objects
    // out of the next.
    ~SpringBoneInfoTest() override { Engine::Scene::Reset(); }

    // The two lists pair by index: the capsule goes to Spine and the plane to Neck. The component
    // is off while they are filled, and switching it on makes the first attempt with the full
    // lists, so a caller with a complete skeleton needs no scene step. Without the toggle, the
    // empty lists would already have counted as placed.
    Handle<SpringBoneInfo> Info(Handle<SceneObject> at) {
        const auto info = at->AddComponent<SpringBoneInfo>();
        info->SetEnabled(false);
        info->m_PahtsList = {"Bip001/Spine", "Bip001/Spine/Neck"};
        info->m_ColliderBasesList = {capsule, plane};
        info->SetEnabled(true);
        return info;
    }

    // Must stay declared before the two colliders, since members initialise in declaration order
    // and both are added to this object.
    Handle<SceneObject> templates = SceneObject::Create("Templates");
    Handle<Engine::SpringCapsuleCollider> capsule = templates->AddComponent<Engine::SpringCapsuleCollider>();
    Handle<Engine::SpringPlaneCollider> plane = templates->AddComponent<Engine::SpringPlaneCollider>();
};

TEST_F(SpringBoneInfoTest, RetriesEveryPhysicsStepUntilTheSkeletonIsThere) {
    const auto part = SceneObject::Create("Cape");
    const auto info = Info(part);
    // The part has no parent yet, so there is no "Bip001" above it and the attempt fails.
    Engine::Scene::Step(0.1);
    EXPECT_FALSE(info->IsPlaced());

    const auto model = SceneObject::Create("Hero");
    const auto bip = SceneObject::Create("Bip001", model->GetTransform());
    const auto spine = SceneObject::Create("Spine", bip->GetTransform());
    const auto neck = SceneObject::Create("Neck", spine->GetTransform());
    const auto existing = spine->AddComponent<Engine::SpringCapsuleCollider>();
    // Only now does the upward search from the part reach Bip001, by way of Spine.
    part->GetTransform().SetParent(spine->GetTransform());
    Engine::Scene::Step(0.1);
    ASSERT_TRUE(info->IsPlaced());
    // A bone that already has a collider of the template's type keeps that one and takes the new
    // settings, so the count stays at 1. Neck had none and gains a plane.
    EXPECT_EQ(spine->GetComponents<Engine::SpringCapsuleCollider>().size(), 1u);
    EXPECT_EQ(existing->radius, 0.3f);
    EXPECT_EQ(existing->height, 1.2f);
    EXPECT_EQ(existing->center, Engine::Vector3(0, 0.5f, 0));
    ASSERT_TRUE(neck->GetComponent<Engine::SpringPlaneCollider>());
    EXPECT_EQ(neck->GetComponent<Engine::SpringPlaneCollider>()->bound, Engine::SpringCollider::Bound::Inside);
}

// A bone that is not there yet fails the attempt: the colliders placed before it stay, and the rest come once it is.
TEST_F(SpringBoneInfoTest, ABoneStillMissingFailsTheAttemptAndIsPlacedOnceItComes) {
    const auto bip = SceneObject::Create("Bip001", SceneObject::Create("Hero")->GetTransform());
    const auto spine = SceneObject::Create("Spine", bip->GetTransform());
    const auto info = Info(SceneObject::Create("Cape", spine->GetTransform()));
    Engine::Scene::Step(0.1);
    EXPECT_FALSE(info->IsPlaced());
    // Spine is first in the list, so its capsule is placed before the lookup of Neck fails.
    EXPECT_TRUE(spine->GetComponent<Engine::SpringCapsuleCollider>());

    const auto neck = SceneObject::Create("Neck", spine->GetTransform());
    Engine::Scene::Step(0.1);
    EXPECT_TRUE(info->IsPlaced());
    EXPECT_TRUE(neck->GetComponent<Engine::SpringPlaneCollider>());
}

// Each collider takes every setting of its template: direction, centre and side, and a capsule's size.
TEST_F(SpringBoneInfoTest, EachColliderTakesEverySettingOfItsTemplate) {
    // Changed before the component is enabled, because the settings are copied during placement.
    capsule->direction = Engine::SpringCollider::Direction::Z;
    plane->direction = Engine::SpringCollider::Direction::X;
    plane->center = {0.25f, 0, 0};
    const auto bip = SceneObject::Create("Bip001", SceneObject::Create("Hero")->GetTransform());
    const auto spine = SceneObject::Create("Spine", bip->GetTransform());
    const auto neck = SceneObject::Create("Neck", spine->GetTransform());
    ASSERT_TRUE(Info(SceneObject::Create("Cape", neck->GetTransform()))->IsPlaced());
    const auto placedCapsule = spine->GetComponent<Engine::SpringCapsuleCollider>();
    const auto placedPlane = neck->GetComponent<Engine::SpringPlaneCollider>();
    // Stops the test before a null handle is dereferenced below.
    ASSERT_TRUE(placedCapsule && placedPlane);
    EXPECT_EQ(placedCapsule->direction, Engine::SpringCollider::Direction::Z);
    EXPECT_EQ(placedCapsule->center, Engine::Vector3(0, 0.5f, 0));
    EXPECT_EQ(placedCapsule->radius, 0.3f);
    EXPECT_EQ(placedPlane->direction, Engine::SpringCollider::Direction::X);
    EXPECT_EQ(placedPlane->center, Engine::Vector3(0.25f, 0, 0));
    EXPECT_EQ(placedPlane->bound, Engine::SpringCollider::Bound::Inside);
}

// The skeleton root is the nearest ancestor named exactly as the component's root name says: a bone whose name only
// begins so ("Bip001 Footsteps") is not it, and a part may name another root.
TEST_F(SpringBoneInfoTest, TheSkeletonRootIsTheNearestAncestorOfExactlyItsName) {
    struct Case {
        const char* rootName;
        const char* skeleton;
    };
    // In both cases the part hangs below "Bip001 Footsteps". A prefix match on "Bip001" would stop
    // there in the first case, while the exact match climbs one level further to the root.
    for (const Case& test : {Case{"Bip001", "Bip001"}, Case{"Skeleton", "Skeleton"}}) {
        const auto root = SceneObject::Create(test.skeleton, SceneObject::Create("Hero")->GetTransform());
        const auto footsteps = SceneObject::Create("Bip001 Footsteps", root->GetTransform());
        SceneObject::Create("Spine", root->GetTransform());
        const auto part = SceneObject::Create("Cape", footsteps->GetTransform());
        const auto info = part->AddComponent<SpringBoneInfo>();
        info->SetEnabled(false);
        info->m_bip001 = test.rootName;
        // The path starts with the root's own name, so it has to change along with the root.
        info->m_PahtsList = {std::string(test.skeleton) + "/Spine"};
        info->m_ColliderBasesList = {capsule};
        info->SetEnabled(true);
        // Compares addresses, so the result must be this very root's transform and not merely one
        // of the same name.
        EXPECT_EQ(info->GetBipTrans(), &root->GetTransform()) << test.rootName;
        EXPECT_TRUE(info->IsPlaced()) << test.rootName;
    }
}

TEST_F(SpringBoneInfoTest, NoPathsCountAsPlacedAndTheSearchStartsAboveItself) {
    const auto alone = SceneObject::Create("Bip001")->AddComponent<SpringBoneInfo>();
    EXPECT_TRUE(alone->IsPlaced());
    // The object is itself named "Bip001" but has no parent, so a search that included its start
    // would find it, and one that begins above it finds nothing.
    EXPECT_FALSE(SpringBoneInfo::FindTransUpwardsByName(alone->GetTransform(), "Bip001"));
}

}  // namespace
}  // namespace GameFramework
