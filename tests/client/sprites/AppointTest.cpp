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
