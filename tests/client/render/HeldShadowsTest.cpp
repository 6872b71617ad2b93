#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "client/platform/quality/DeviceQuality.h"
#include "client/render/shadows/HeldShadows.h"
#include "engine/graphics/Lighting.h"
#include "tests/support/client/TestClient.h"

namespace GameFramework {
namespace {

using Engine::Lighting;
using Engine::ShadowQuality;

/// A scene or display that takes the shadows and casts over a reach of its own, as the shows and the world map do.
struct Holder {
    float reach = 0;
    HeldShadows held;

    void Take() {
        held.Hold([this] { Cast(); });
        Cast();
    }
    void Cast() const { Lighting::Current().shadowDistance = reach; }
};

class HeldShadowsTest : public testing::Test {
protected:
    HeldShadowsTest() { DeviceQuality::Instance().ChangeQuality(QualityEnum::High); }

    Testing::TestClient client;
};

// Three scenes take the shadows one over another, as a switch that enters the new scene before the one beneath hides
// lets them, and let go in every order that hiding, leaving and disposing can reach. Each time the one on top keeps
// what it cast; the one that goes from under another leaves it be; and once all have gone the place behind them casts
// as it did.
TEST_F(HeldShadowsTest, HoldersLetGoInAnyOrderLeaveTheOneOnTopItsOwnAndGiveTheFirstFoundBackLast) {
    Lighting& lighting = Lighting::Current();
    const float place = lighting.shadowDistance;
    std::array<int, 3> order{0, 1, 2};
    do {
        SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
        std::array<std::unique_ptr<Holder>, 3> holders;
        for (size_t i = 0; i < holders.size(); ++i) {
            holders[i] = std::make_unique<Holder>();
            holders[i]->reach = 10.0f * static_cast<float>(i + 1);
            holders[i]->Take();
        }
        for (const int going : order) {
            holders[going]->held.Release(HeldShadows::Restore::All);
            holders[going].reset();
            const auto top = std::find_if(holders.rbegin(), holders.rend(), [](const auto& h) { return h != nullptr; });
            EXPECT_EQ(lighting.shadowDistance, top == holders.rend() ? place : (*top)->reach) << "after " << going;
        }
    } while (std::ranges::next_permutation(order).found);
}

// A level chosen while two holders hold sets the shadows as it gives every scene. Each holder then sets its own again
// in the order they took them, so that the one on top casts as it chose, and each gives back what the level and those
// beneath it set, whichever of them first heard of levels.
TEST_F(HeldShadowsTest, ALevelChosenUnderTwoHoldersLeavesTheTopOneItsOwnAndEachGivesBackTheNewLevels) {
    Lighting& lighting = Lighting::Current();
    Holder under, over;
    under.reach = 10;
    over.reach = 30;
    // The one that goes on top heard of levels first.
    over.Take();
    over.held.Release(HeldShadows::Restore::All);
    under.Take();
    over.Take();
    DeviceQuality::Instance().ChangeQuality(QualityEnum::Perfect);
    EXPECT_EQ(lighting.shadowDistance, over.reach);
    over.held.Release(HeldShadows::Restore::All);
    EXPECT_EQ(lighting.shadowDistance, under.reach);
    under.held.Release(HeldShadows::Restore::All);
    EXPECT_EQ(lighting.shadowDistance, 250) << "the new level's own";
    EXPECT_EQ(lighting.shadowResolution, 2048);
}

}  // namespace
}  // namespace GameFramework
