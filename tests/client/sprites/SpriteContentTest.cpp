#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "client/sprites/SpriteContent.h"
#include "engine/assets/TextAsset.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/resources/ServedResources.h"
#include "tests/support/resources/TestContent.h"

namespace GameFramework {
namespace {

using Engine::TextAsset;

// "Art/Near" and "Art/Far" both need "art/shared". While a read of the one loads it, a read of the other that must
// answer at once answers once it has loaded, and the crowd that asked waits for it.
class SpriteContentTest : public testing::Test {
protected:
    SpriteContentTest() {
        content.Text("Art/Near.txt", "near", {"art/shared"})
            .Text("Art/Far.txt", "far", {"art/shared"})
            .Text("Art/Shared.txt", "shared")
            .Publish("1.0");
        client.Boot();
        served.emplace(content.Release());
        SpriteContent::ResourceLoader::ReadSimpleRes<TextAsset>(nullptr, "Art/Near", [](auto&&...) {});
    }

    /// Loader threads take real time.
    bool Until(const std::function<bool()>& condition) {
        return client.RunUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return condition();
            },
            5000);
    }

    Testing::TestContent content;
    Testing::TestClient client;
    std::optional<Testing::ServedResources> served;
};

TEST_F(SpriteContentTest, AReadThatMeetsALoadInFlightAnswersWhenItHasLoaded) {
    std::string heard = "nothing";
    SpriteContent::Read<TextAsset>(nullptr, "Art/Far", [&](const std::shared_ptr<TextAsset>& text) {
        heard = text ? std::string(text->Text()) : "none";
    });
    EXPECT_EQ(heard, "nothing") << "the shared bundle is still loading";
    ASSERT_TRUE(Until([&] { return heard != "nothing"; }));
    EXPECT_EQ(heard, "far");
}

TEST_F(SpriteContentTest, ALateAnswerGoesUnheardOnceItsOwnerHasEnded) {
    int heard = 0;
    auto owner = std::make_unique<Engine::Lifetime>();
    SpriteContent::Read<TextAsset>(nullptr, "Art/Far",
                                   {owner.get(), [&](const std::shared_ptr<TextAsset>&) { ++heard; }});
    owner.reset();
    bool loaded = false;
    SpriteContent::ResourceLoader::ReadSimpleRes<TextAsset>(nullptr, "Art/Near", [&](auto&&...) { loaded = true; });
    ASSERT_TRUE(Until([&] { return loaded; }));
    client.Frames(3);
    EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace GameFramework
