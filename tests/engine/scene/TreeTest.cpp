/*
 * Checks the object hierarchy: poses under a change of parent, very deep trees, Euler angles, and
 * searches by path, tag and component type. Each test builds its objects afresh and compares what
 * the transforms or searches report, with Gem as the component to look for. The fixture clears the
 * scene afterwards, so that scene-wide searches see one test's objects.
 */
#include "engine/scene/Layers.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/common/Near.h"

namespace Engine {
namespace {

using Testing::Near;

// No component itself, so that a search by this type must find components through a second base.
struct Shiny {
    virtual ~Shiny() = default;
};
struct Gem : Component, Shiny {};
const ComponentClass<Gem> kGem;

TEST_F(SceneTest, ReparentingKeepsTheWorldOrTheLocalPose) {
    Transform& parent = SceneObject::Create()->GetTransform();
    parent.SetLocalPose({10, 0, 0}, Math::FromEuler(0, 90, 0), Vector3(2));
    Transform& child = SceneObject::Create()->GetTransform();
    child.SetPosition({12, 0, 0});

    child.SetParent(parent);
    // The child lies 2 along world x from the parent. Undoing the 90 degree turn makes that (0, 0,
    // 2), and the parent's scale of 2 halves it. The angle becomes 0 - 90, read as 270.
    EXPECT_TRUE(Near(child.LocalPosition(), {0, 0, 1}));
    EXPECT_TRUE(Near(child.LocalEulerAngles(), {0, 270, 0}));
    EXPECT_TRUE(Near(child.LocalScale(), Vector3(0.5f)));
    // Moving only the parent must change the child's version too, or whoever compares versions
    // would miss the move.
    const uint32_t version = child.Version();
    parent.RotateAround({}, Math::kUp, 180);
    EXPECT_NE(child.Version(), version);
    EXPECT_TRUE(Near(child.Position(), {-12, 0, 0}));
    EXPECT_TRUE(Near(Math::TransformPoint(child.WorldToLocal(), child.TransformPoint({1, 2, 3})), {1, 2, 3}));

    // The child is below the parent already, so this would close a loop; the call leaves the
    // parent a root.
    parent.SetParent(child);
    EXPECT_FALSE(parent.Parent());
    // With false the local pose is kept instead, so (0, 0, 1) now counts from the world's origin.
    child.SetParent(nullptr, false);
    EXPECT_TRUE(Near(child.Position(), {0, 0, 1}));
}

// A script may nest objects as deep as it likes; nothing that walks the hierarchy may run out of stack.
TEST_F(SceneTest, AHierarchyOfAnyDepthIsWalkedInLoops) {
    constexpr int kDepth = 100'000;
    const Handle<SceneObject> root = SceneObject::Create("root");
    Handle<SceneObject> leaf = root;
    for (int level = 1; level < kDepth; ++level) {
        leaf = SceneObject::Create("level", leaf->GetTransform());
        leaf->GetTransform().SetLocalPosition({1, 0, 0});
    }
    leaf->AddComponent<Gem>();
    // Every level below the root adds 1 to x, which makes 99,999 for 100,000 objects. A float
    // holds whole numbers of this size exactly, so plain equality will do.
    EXPECT_EQ(leaf->GetTransform().Position().x, kDepth - 1);
    EXPECT_EQ(leaf->GetTransform().InverseTransformPoint({0, 0, 0}).x, 1 - kDepth);
    EXPECT_EQ(Math::TransformPoint(leaf->GetTransform().WorldToLocal(), {0, 0, 0}).x, 1 - kDepth);
    root->GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(leaf->GetTransform().Position().x, kDepth + 4);
    root->SetActive(false);
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    root->SetActive(true);
    EXPECT_TRUE(leaf->ActiveInHierarchy());

    // Find stops at the root's direct child. The copy therefore has all levels but the root, and
    // with them the one Gem at the far end.
    const Handle<Transform> middle = root->GetTransform().Find("level");
    const Handle<SceneObject> copy = middle->Owner().Instantiate();
    EXPECT_EQ(copy->GetComponentsInChildren<Gem>().size(), 1u);
    root->Destroy();
    copy->Destroy();
    // Destroy is given a frame to take effect before the handles are expected to be empty.
    Frames(1);
    EXPECT_FALSE(leaf);
    EXPECT_FALSE(copy);
}

TEST_F(SceneTest, SettingOneEulerAngleLeavesTheOthers) {
    Transform& parent = SceneObject::Create()->GetTransform();
    parent.SetEulerAngles({20, 33, 0});
    Transform& child = SceneObject::Create("", parent)->GetTransform();
    child.SetEulerAngles({0, 123.4f, -10});
    // At a pitch of 90 yaw and roll turn about the same axis, and a rotation alone can't tell them
    // apart. The exact comparison after it shows that the angles set are not lost there. A roll of
    // -10 reads back as 350.
    for (const float pitch : {13.0f, 90.0f, 0.0f}) {
        child.SetEulerAngles({pitch, child.EulerAngles().y, child.EulerAngles().z});
        EXPECT_EQ(child.EulerAngles(), Vector3(pitch, 123.4f, 350));
    }
}

TEST_F(SceneTest, SearchesDifferInWhetherTheySeeTheInactive) {
    const auto a = SceneObject::Create("a");
    const auto hidden = SceneObject::Create("b", a->GetTransform());
    const auto b = SceneObject::Create("b", a->GetTransform());
    const auto c = SceneObject::Create("c", b->GetTransform());
    hidden->SetActive(false);
    // The order c, hidden, a is the reverse of the hierarchy's. The tag search below gives {c, a},
    // while the component search starts at a.
    for (const auto& object : {c, hidden, a}) {
        object->AddComponent("Gem");
        object->SetTag("gem");
    }

    EXPECT_EQ(a->GetTransform().Find("b"), Handle(hidden->GetTransform()));
    // The first child named b has no c, so the search must go on to its namesake.
    EXPECT_EQ(a->GetTransform().Find("b/c"), Handle(c->GetTransform()));
    // Scene::Find passes over the inactive b, unlike Find on a transform. A leading slash ties the
    // path to a root, which is why "/b" fails below.
    for (const char* path : {"b", "a/b", "/a/b"}) EXPECT_EQ(Scene::Find(path), b) << path;
    for (const char* path : {"/b", "c/b", "x"}) EXPECT_FALSE(Scene::Find(path)) << path;
    EXPECT_EQ(Scene::FindAllWithTag("gem"), (std::vector{c, a}));
    EXPECT_EQ(a->GetComponentsInChildren<Shiny>(), (std::vector{a->GetComponent<Shiny>(), c->GetComponent<Shiny>()}));
    EXPECT_EQ(a->GetComponentsInChildren<Gem>(true).at(1), hidden->GetComponent<Gem>());
    // With no Gem on b itself, the search climbs to a.
    EXPECT_EQ(b->GetComponentInParent<Gem>(), Scene::FindComponent<Gem>());

    c->SetName("d");
    EXPECT_FALSE(Scene::Find("c"));
    // Takes the child now named d along, which leaves a as the only active object with the tag.
    b->DestroyNow();
    EXPECT_FALSE(Scene::Find("d"));
    EXPECT_EQ(Scene::FindWithTag("gem"), a);
    EXPECT_FALSE(a->AddComponent("Unknown"));
    a->SetLayer(Layers::FromName("Unknown"));
    EXPECT_EQ(a->Layer(), Layers::kDefault);
}

}  // namespace
}  // namespace Engine
