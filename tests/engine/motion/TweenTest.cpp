#include <limits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Time.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Scene.h"
#include "tests/support/common/Near.h"

namespace Engine {
namespace {

using Testing::Near;

class TweenTest : public testing::Test {
protected:
    ~TweenTest() override { Scene::Reset(); }

    static void Frames(int count) {
        for (int i = 0; i < count; ++i) Scene::Step(0.1);
    }

    Tween& Traced(Tween& tween) {
        return tween.OnComplete([this] { trace += "complete "; }).OnKill([this] { trace += "kill "; });
    }

    Handle<SceneObject> object = SceneObject::Create();
    std::string trace;
};

TEST(Ease, MatchesKnownValuesAndIsContinuous) {
    const std::tuple<Ease, float, float> cases[] = {
        {EaseFromIndex(2), 1.0f / 3, 0.5f}, {Ease::QuadInOut, 0.25f, 0.125f},   {Ease::CircOut, 0.4f, 0.8f},
        {Ease::BackIn, 0.5f, -0.0876975f},  {Ease::BounceOut, 0.5f, 0.765625f}, {EaseFromIndex(99), 0.3f, 0.3f}};
    for (const auto& [ease, t, expected] : cases) EXPECT_NEAR(Eased(ease, t), expected, 1e-5);
    for (int index = 0; index <= static_cast<int>(*EaseFromName("BounceInOut")); ++index) {
        const Ease ease = EaseFromIndex(index);
        for (const float t : {0.0f, 0.5f, 1.0f}) {
            EXPECT_NEAR(Eased(ease, t - 1e-5f), Eased(ease, t + 1e-5f), 0.02) << index;
            // The wider swing that content may ask for.
            EXPECT_NEAR(Eased(ease, t - 1e-5f, 1.70158f, 0), Eased(ease, t + 1e-5f, 1.70158f, 0), 0.02) << index;
        }
    }
}

TEST_F(TweenTest, StartsFromWhereTheObjectIsAfterTheDelayAndChains) {
    object->GetTransform().SetEulerAngles({0, 350, 0});
    Traced(Tweens::Position(object, 0.4f, {8, 0, 0}).SetDelay(0.2f))
        .Then(Tweens::EulerAngles(object, 0.2f, {0, 30, 0}));
    Frames(1);
    object->GetTransform().SetPosition({4, 0, 0});
    Time::SetScale(0);
    Frames(9);
    Time::SetScale(1);
    Frames(3);
    EXPECT_TRUE(Near(object->GetTransform().Position(), {6, 0, 0}));
    Frames(3);
    EXPECT_EQ(object->GetTransform().Position(), Vector3(8, 0, 0));
    EXPECT_TRUE(Near(object->GetTransform().EulerAngles(), {0, 10, 0}));
    EXPECT_EQ(trace, "complete ");
}

// Ids overflowed after 2^31 tweens, into numbers that the search for a tween to stop never found.
TEST_F(TweenTest, IdsStartAgainAfterTheLargestAndEveryTweenIsStillFoundAndStopped) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    Tweens::SetLastId(kLargest - 2);
    std::vector<int> ids;
    for (int made = 0; made < 5; ++made) ids.push_back(Tweens::Custom(object, 10, {}).Id());
    EXPECT_EQ(ids, (std::vector{kLargest - 1, kLargest, 1, 2, 3}));
    EXPECT_TRUE(Tweens::Stop(ids[3]));
    Frames(1);
    for (const int id : ids) EXPECT_EQ(Tweens::Find(id) != nullptr, id != ids[3]) << id;
    for (const int id : {0, 4, kLargest - 2}) EXPECT_FALSE(Tweens::Find(id)) << id;
    EXPECT_TRUE(Tweens::Stop(ids[0])) << "the oldest";
    EXPECT_TRUE(Tweens::Stop(ids[4])) << "the newest";
}

TEST_F(TweenTest, StoppingKillsOrFinishesOnce) {
    float value = 0;
    const auto start = [&] { return Traced(Tweens::Value(object, 1, 2.0f, 3.0f, [&](float v) { value = v; })).Id(); };
    const int id = start();
    EXPECT_TRUE(Tweens::Stop(id));
    EXPECT_FALSE(Tweens::Stop(id));
    EXPECT_EQ(value, 0);

    start();
    Tweens::StopAll(object, true);
    EXPECT_EQ(value, 3);

    start();
    object->DestroyNow();
    Frames(20);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(trace, "kill complete ");
}

TEST_F(TweenTest, CallbacksMayStopStartAndThrow) {
    const auto token = std::make_shared<int>();
    const auto held = SharedFrom(&Traced(Tweens::Custom(object, 1, [this, token](float) {
        Tweens::StopAll(object);
        for (int i = 0; i < 100; ++i) Tweens::Custom(nullptr, 0, [token](float) { ++*token; });
        throw std::runtime_error("failed");
    })));
    Frames(1);
    EXPECT_EQ(*token, 0);
    Frames(1);
    EXPECT_EQ(*token, 100);
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(trace, "kill ");
}

// Each object's tweens are kept apart, so that a crowd whose objects stop their own costs no reading of every tween:
// they come oldest first, those that ended and were let go of are not among them, and an object made in the place of
// a destroyed one has none of its tweens.
TEST_F(TweenTest, AnObjectsTweensAreItsOwnOldestFirstUntilTheyEnd) {
    const Handle<SceneObject> other = SceneObject::Create();
    const int first = Tweens::Custom(object, 1, {}).Id();
    Tweens::Custom(other, 1, {});
    const int ended = Tweens::Custom(object, 0.05f, {}).Id();
    const int last = Tweens::Custom(object, 1, {}).Id();
    Frames(2);
    std::vector<int> ids;
    for (const auto& tween : Tweens::Of(object)) ids.push_back(tween->Id());
    EXPECT_EQ(ids, (std::vector{first, last})) << ended << " has ended";
    Tweens::StopAll(object);
    EXPECT_TRUE(Tweens::Of(object).empty());
    EXPECT_EQ(Tweens::Of(other).size(), 1u);
    EXPECT_TRUE(Tweens::Of(nullptr).empty());
    EXPECT_TRUE(Tweens::OfKey(nullptr).empty());

    Tweens::Custom(other, 1, {});
    other->DestroyNow();
    Frames(1);
    const Handle<SceneObject> successor = SceneObject::Create();
    EXPECT_EQ(successor.Id().slot, other.Id().slot) << "made in its place";
    EXPECT_TRUE(Tweens::Of(successor).empty());
}

// A key's tweens are listed apart as well: they come oldest first, also when an older tween is given the key last, a
// tween given another key or none leaves its old key's list, and those that ended are not among them.
TEST_F(TweenTest, AKeysTweensAreItsOwnOldestFirstUntilTheyEnd) {
    int key = 0, other = 0;
    const auto ids = [](const void* of) {
        std::vector<int> found;
        for (const auto& tween : Tweens::OfKey(of)) found.push_back(tween->Id());
        return found;
    };
    Tween& older = Tweens::Custom(nullptr, 1, {});
    const int first = Tweens::Custom(nullptr, 1, {}).SetTarget(&key).Id();
    const int ended = Tweens::Custom(nullptr, 0.05f, {}).SetTarget(&key).Id();
    Tween& moved = Tweens::Custom(nullptr, 1, {}).SetTarget(&key);
    Tween& dropped = Tweens::Custom(nullptr, 1, {}).SetTarget(&key);
    older.SetTarget(&key);
    moved.SetTarget(&other);
    dropped.SetTarget(nullptr);
    Frames(2);
    EXPECT_EQ(ids(&key), (std::vector{older.Id(), first})) << ended << " has ended";
    EXPECT_EQ(ids(&other), (std::vector{moved.Id()}));

    Tweens::StopAllOfKey(&key);
    Frames(1);
    EXPECT_TRUE(Tweens::OfKey(&key).empty());
    EXPECT_EQ(ids(&other), (std::vector{moved.Id()}));
    const int again = Tweens::Custom(nullptr, 1, {}).SetTarget(&key).Id();
    EXPECT_EQ(ids(&key), (std::vector{again})) << "a key whose tweens were all swept takes new ones";
}

TEST_F(TweenTest, RepeatsBackAndForth) {
    Traced(Tweens::Custom(nullptr, 0.2f, [this](float t) { trace += fmt::format("{:.1f} ", t); })).SetRepeat(1, true);
    Frames(6);
    EXPECT_EQ(trace, "0.5 1.0 0.5 0.0 complete ");
}

// Every frame steps every tween. Made from the heap they would lie among whatever was made with them, as far apart as
// the heap's history had scattered its free pieces, and a long-running process would step them slower.
TEST_F(TweenTest, TweensLieSideBySideWhateverIsMadeWithThem) {
    constexpr size_t kTweens = 200, kPage = 4096;
    std::set<uintptr_t> pages;
    std::vector<std::vector<std::byte>> others;
    for (size_t i = 0; i < kTweens; ++i) {
        others.emplace_back(kPage / 4);
        const Tween& tween = Tweens::Custom(SceneObject::Create(), 1, {});
        pages.insert(reinterpret_cast<uintptr_t>(&tween) / kPage);
    }
    // A tween with its counts, and a page more where a block of them ends.
    EXPECT_LE(pages.size(), kTweens * (sizeof(Tween) + 64) / kPage + 2);
}

}  // namespace
}  // namespace Engine
