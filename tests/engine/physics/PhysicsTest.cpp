/*
 * Builds small worlds of colliders and checks what rays, shapes and contact listeners report about
 * them. The fixture's Place makes an object, moves it and hands back a handle to its new collider,
 * from which the tests reach the object through Owner(). Ray and shape tests ask at once, without
 * a step. Contact tests need Scene::Step, since contacts are found there; their listeners append
 * each call to a string, so one comparison checks the order and the count of calls together.
 * Objects live in the one global scene, which has to be reset between tests and between looped
 * cases.
 */
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "engine/physics/ContactListener.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "tests/support/common/Near.h"

namespace Engine {
namespace {

class PhysicsTest : public testing::Test {
protected:
    // Runs after a failed assertion too, so colliders left by one test can't be hit by the next
    // one's rays.
    ~PhysicsTest() override { Scene::Reset(); }

    template <class T>
    static Handle<T> Place(const std::string& name, const Vector3& position) {
        const auto object = SceneObject::Create(name);
        object->GetTransform().SetPosition(position);
        return object->AddComponent<T>();
    }
};

TEST_F(PhysicsTest, ARayPicksTheNearestColliderThatItMaySee) {
    const auto far = Place<BoxCollider>("far", {0, 0, 10});
    const auto near = Place<BoxCollider>("near", {0, 0, 5});
    Place<SphereCollider>("around the origin", {});
    // Scaled by 2, the box reaches 1 from its centre to a face, and the turn of 45 degrees points
    // an edge at the ray. That edge lies sqrt(2) before the centre, so the hit is at 5 - 1.414 =
    // 3.586. An unturned box would give 4, and an unscaled one about 4.293.
    near->GetTransform().SetLocalPose({0, 0, 5}, Math::FromEuler(0, 45, 0), Vector3(2));
    const Ray ray({}, Math::kForward);

    // The ray starts inside the sphere around the origin, which must not count as a hit. The far
    // box was made first, so the order of creation can't give the right answer either.
    EXPECT_EQ(Physics::Raycast(ray)->collider.As<BoxCollider>(), near);
    EXPECT_TRUE(Testing::Near(Physics::Raycast(ray)->point, {0, 0, 5 - std::sqrt(2.0f)}));
    // A reach of 3 ends short of the edge at 3.586.
    EXPECT_FALSE(Physics::Raycast(ray, 3));
    // Each change takes one box out of the ray's way: the layer hides the near one, so the far one
    // is found, and disabling that leaves nothing. Neither change needs a step before the next ray
    // sees it.
    near->Owner().SetLayer(Physics::kUntouchableLayer);
    EXPECT_EQ(Physics::Raycast(ray)->collider.As<BoxCollider>(), far);
    far->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(ray));
}

// A ray from a point that is no number, or towards one, as a tap at such a point casts, hits nothing: the slabs of a
// box took each comparison with it as passed, and the first collider of the world was hit wherever it stood.
TEST_F(PhysicsTest, ARayThatIsNoNumberHitsNothing) {
    Place<BoxCollider>("box", {0, 0, 5});
    Place<SphereCollider>("ball", {3, 0, 5});
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The bad number sits in the whole origin, in one axis of it, in the whole direction, or in
    // one axis beside a sound one. An infinite origin is refused as well.
    for (const Ray& ray : {Ray({nan, nan, nan}, Math::kForward), Ray({nan, 0, 0}, Math::kForward),
                           Ray({}, {nan, nan, nan}), Ray({}, {0, nan, 1}), Ray({inf, 0, 0}, Math::kForward)}) {
        EXPECT_FALSE(Physics::Raycast(ray)) << ray.origin.x << " " << ray.direction.x << " " << ray.direction.y;
    }
    // A sound ray still hits the box, so the misses above come from the numbers and not from an
    // empty world.
    EXPECT_TRUE(Physics::Raycast(Ray({}, Math::kForward)));
}

TEST_F(PhysicsTest, RoundShapesAreRoundAtTheirEnds) {
    const Shape capsule = Place<CapsuleCollider>("capsule", {0, 0, 5})->WorldShape();
    // The capsule has a radius of 0.5 and reaches 1 up and down, so its caps are centred at y =
    // 0.5 and -0.5. At y = 0.4 the ray meets the straight side, at 5 - 0.5. At y = 0.9 it is 0.4
    // above the cap's centre, where the depth is sqrt(0.25 - 0.16) = 0.3, hence 4.7.
    EXPECT_NEAR(*capsule.Raycast(Ray({0, 0.4f, 0}, Math::kForward)), 4.5f, 1e-3);
    EXPECT_NEAR(*capsule.Raycast(Ray({0, 0.9f, 0}, Math::kForward)), 4.7f, 1e-3);
    // Now 0.4 off in both x and y from the cap's centre: 0.16 + 0.16 exceeds 0.25, so it misses. A
    // flat-ended capsule would be hit.
    EXPECT_FALSE(capsule.Raycast(Ray({0.4f, 0.9f, 0}, Math::kForward)));
    EXPECT_TRUE(Testing::Near(capsule.ClosestPoint({0, 9, 5}), {0, 1, 5}));

    const Quaternion tilted = Math::FromEuler(0, 0, 45);
    // Pairs on either side of touching. The balls lie 0.7 or 0.8 off the cap's centre in both
    // axes, at distances of 0.99 and 1.13 against radii that sum to 1. The tilted boxes point a
    // corner at the side: 0.707 + 0.5 = 1.207 lies between 1.2 and 1.25.
    const std::pair<Shape, bool> cases[] = {{{{0.7f, 1.2f, 5}, {}, {}, 0.5f}, true},
                                            {{{0.8f, 1.3f, 5}, {}, {}, 0.5f}, false},
                                            {{{1.2f, 0, 5}, tilted, Vector3(0.5f)}, true},
                                            {{{1.25f, 0, 5}, tilted, Vector3(0.5f)}, false}};
    for (const auto& [shape, overlaps] : cases) EXPECT_EQ(shape.Overlaps(capsule), overlaps);
    const Shape box{{}, {}, Vector3(0.5f)};
    // Only an axis of the tilted box can part these two. Along the diagonal the reaches are 0.707
    // and 0.5, 1.207 in all, while the centres are 1.131 apart here and 1.273 below. Along x the
    // reaches overlap in both cases, so testing the first box's axes alone would report a false
    // overlap.
    EXPECT_TRUE(box.Overlaps({{0.8f, 0.8f, 0}, tilted, Vector3(0.5f)}));
    EXPECT_FALSE(box.Overlaps({{0.9f, 0.9f, 0}, tilted, Vector3(0.5f)}));
}

struct Ear : Component, ContactListener {
    void OnTriggerEnter(Collider& other) override { heard += "enter " + other.Name() + ","; }
    void OnTriggerExit(Collider& other) override { heard += "exit " + other.Name() + ","; }
    void OnCollisionEnter(const Collision& hit) override {
        // Rounded to a whole number, so that small float errors in the velocity don't change the
        // text.
        heard += fmt::format("hit at {:.0f},", hit.relativeVelocity.x);
    }
    void OnCollisionExit(const Collision&) override { heard += "parted,"; }

    std::string heard;
};

TEST_F(PhysicsTest, ContactsBeginAndEndOnce) {
    // A trigger is reported through the OnTrigger calls, while the plain wall below gives
    // collisions.
    Place<BoxCollider>("zone", {3, 0, 0})->SetIsTrigger(true);
    Place<BoxCollider>("wall", {7, 0, 0});
    const auto ear = Place<SphereCollider>("walker", {})->Owner().AddComponent<Ear>();
    // Thirty moves of 0.4 carry the walker from 0 to 12, through the zone at about 2 to 4 and the
    // wall at about 6 to 8. Each contact lasts several steps but must be told once at each end.
    // The transform is moved directly, so the wall doesn't stop it. Its speed is 0.4 / 0.1 = 4,
    // and the wall's velocity relative to it is -4.
    for (int frame = 0; frame < 30; ++frame) {
        ear->GetTransform().Translate({0.4f, 0, 0});
        Scene::Step(0.1);
    }
    EXPECT_EQ(ear->heard, "enter zone,exit zone,hit at -4,parted,");
}

// Hears on behalf of a zone, into a record that outlives it, and may act on what it hears.
struct Warden : Component, ContactListener {
    // Records before it acts, because the action may destroy this very component; nothing of it is
    // touched after the action.
    void OnTriggerEnter(Collider& other) override {
        *heard += "enter " + other.Name() + ",";
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        *heard += "exit " + other.Name() + ",";
        if (onExit) onExit(other);
    }

    // Must be set before the first step that can bring a contact, since the hooks write through it
    // unchecked.
    std::string* heard = nullptr;
    std::function<void(Collider&)> onEnter, onExit;
};

TEST_F(PhysicsTest, AContactEndsOnceToTheSideThatLivesOnWhicheverWayTheOtherGoes) {
    using Ending = std::function<void(SceneObject & zone, SceneObject & walker, Warden & warden)>;
    const auto destroyWalker = [](SceneObject&, SceneObject& walker, Warden&) { walker.DestroyNow(); };
    // Each way of ending with the record it must leave. The exit is due when the warden lives on,
    // even if its own collider is what went, and is left out when the warden goes with the zone.
    const std::tuple<const char*, Ending, const char*> cases[] = {
        {"walker destroyed", destroyWalker, "enter walker,exit walker,"},
        {"walker destroyed at the end of the frame", [](auto&, auto& walker, auto&) { walker.Destroy(); },
         "enter walker,exit walker,"},
        {"walker made inactive", [](auto&, auto& walker, auto&) { walker.SetActive(false); },
         "enter walker,exit walker,"},
        {"walker made inactive, then destroyed before the next step",
         [](auto&, auto& walker, auto&) {
             // Two reasons for the contact to end, before any step has run between them, must
             // still give one exit.
             walker.SetActive(false);
             walker.DestroyNow();
         },
         "enter walker,exit walker,"},
        {"walker's collider destroyed",
         [](auto&, auto& walker, auto&) { walker.template GetComponent<Collider>()->DestroyNow(); },
         "enter walker,exit walker,"},
        {"zone's collider destroyed, its warden kept",
         [](auto& zone, auto&, auto&) { zone.template GetComponent<Collider>()->DestroyNow(); },
         "enter walker,exit walker,"},
        {"zone destroyed", [](auto& zone, auto&, auto&) { zone.DestroyNow(); }, "enter walker,"},
        {"zone and walker destroyed in one tree",
         [](auto& zone, auto& walker, auto&) {
             walker.GetTransform().SetParent(zone.GetTransform());
             zone.DestroyNow();
         },
         "enter walker,"},
        {"zone destroyed by the walker's going",
         [](auto& zone, auto& walker, auto& warden) {
             // The capture refers to the object itself, not to the parameter, so it stays usable
             // after this function returns. The exit then destroys the listener's own object while
             // the walker's destruction is still under way.
             warden.onExit = [&zone](Collider&) { zone.DestroyNow(); };
             walker.DestroyNow();
         },
         "enter walker,exit walker,"},
    };
    for (const auto& [name, end, expected] : cases) {
        // Declared outside the scene's objects and before them, so it can be read after the warden
        // has gone and outlasts the reset below.
        std::string heard;
        const auto zone = Place<BoxCollider>("zone", {});
        zone->SetIsTrigger(true);
        const auto warden = zone->Owner().AddComponent<Warden>();
        warden->heard = &heard;
        const auto walker = Place<SphereCollider>("walker", {});
        Scene::Step(0.1);
        end(zone->Owner(), walker->Owner(), *warden);
        // The first of these steps carries out a delayed Destroy; the others would show an exit
        // told twice.
        for (int frame = 0; frame < 3; ++frame) Scene::Step(0.1);
        EXPECT_EQ(heard, expected) << name;
        Scene::Reset();
    }
}

TEST_F(PhysicsTest, ContactsThatAListenerEndsWhileHearingOthersStillEndOnce) {
    std::string heard;
    const auto zone = Place<BoxCollider>("zone", {});
    zone->SetIsTrigger(true);
    const auto warden = zone->Owner().AddComponent<Warden>();
    warden->heard = &heard;
    // Taken on entering, as a pick-up is.
    warden->onEnter = [](Collider& other) {
        if (other.Name() == "coin") other.Owner().DestroyNow();
    };
    // Hears after the warden; the coin has gone by its turn, so it hears of the coin neither beginning nor end.
    std::string heardBeside;
    // A second listener on the same object, with no actions, shows what reaches those whose turn
    // comes later.
    zone->Owner().AddComponent<Warden>()->heard = &heardBeside;
    const auto first = Place<SphereCollider>("first", {}), second = Place<SphereCollider>("second", {});
    Place<SphereCollider>("coin", {});
    Scene::Step(0.1);
    EXPECT_EQ(heard, "enter first,enter second,enter coin,exit coin,");
    EXPECT_EQ(heardBeside, "enter first,enter second,");

    // Both leave in one step, and the first's going takes the second with it.
    heard.clear();
    heardBeside.clear();
    warden->onExit = [&](Collider& other) {
        if (other.Name() == "first") second->Owner().DestroyNow();
    };
    first->GetTransform().SetPosition({9, 0, 0});
    second->GetTransform().SetPosition({-9, 0, 0});
    for (int frame = 0; frame < 3; ++frame) Scene::Step(0.1);
    EXPECT_EQ(heard, "exit first,exit second,");
    // The order is turned round here because the calls nest. While the warden handles the first's
    // exit it destroys the second, whose exit goes to both listeners at once; only then does this
    // one get its turn for the first.
    EXPECT_EQ(heardBeside, "exit second,exit first,");
}

}  // namespace
}  // namespace Engine
