#include <gtest/gtest.h>

#include "client/sprites/appoint/CBDelegationCommanderVisibleAnim.h"
#include "client/sprites/crowd/AnimSprite.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/client/TestClient.h"

using namespace Engine;
using namespace GameFramework;

// A commander fades in and out in the same time at any frame rate and speed: frames too short for a whole step of
// alpha would otherwise never fade at all, and the commander would neither come nor go.
TEST(CommanderFade, TakesItsTimeAtAnyFrameRateAndSpeed) {
    Testing::TestClient client;
    struct Case {
        float frame;
        float speed;
        float seconds;
    };
    for (const Case& c :
         {Case{1 / 30.0f, 0.5f, 2}, Case{1 / 144.0f, 0.5f, 2}, Case{1 / 30.0f, 0.1f, 10}, Case{1 / 60.0f, 2, 0.5f}}) {
        const auto fade = SceneObject::Create()->AddComponent<CBDelegationCommanderVisibleAnim>();
        const auto sprite = std::make_shared<AnimSprite>();
        fade->SetAnimSprite(sprite);
        fade->_DoInit(sprite);
        for (const bool forwards : {true, false}) {
            fade->Begin(forwards);
            int frames = 1;
            const int most = static_cast<int>(2 * c.seconds / c.frame);
            while (frames < most && !fade->_DoProcessUpdate(c.frame * c.speed * (forwards ? 1.0f : -1.0f))) ++frames;
            EXPECT_NEAR(static_cast<float>(frames) * c.frame, c.seconds, 2 * c.frame)
                << "frames of " << c.frame << " s at speed " << c.speed << (forwards ? ", in" : ", out");
            EXPECT_EQ(sprite->color.a, forwards ? 1 : 0);
        }
    }
}

// The fade counts the commander's alpha in bytes, made from the colour as every colour of the client is: halves go to
// the even byte (0.3 is 76.5 bytes, 0.7 is 178.5), so a fade that has not yet stepped leaves a script's alpha at the
// byte that its colour gives anywhere else.
TEST(CommanderFade, TakesTheAlphaAsTheColoursByteRoundingHalvesToEven) {
    Testing::TestClient client;
    const auto fade = SceneObject::Create()->AddComponent<CBDelegationCommanderVisibleAnim>();
    const auto sprite = std::make_shared<AnimSprite>();
    fade->SetAnimSprite(sprite);
    for (const auto& [alpha, byte] : {std::pair{0.3f, 76}, {0.7f, 178}, {0.5f, 128}, {1.5f, 255}, {-0.2f, 0}}) {
        sprite->color.a = alpha;
        fade->Begin(true);
        fade->_DoProcessUpdate(0);
        EXPECT_EQ(sprite->color.a, static_cast<float>(byte) / 255) << alpha;
    }
}
