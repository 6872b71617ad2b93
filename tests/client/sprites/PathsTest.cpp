#include <gtest/gtest.h>

#include "client/sprites/paths/KitLitePathManager.h"
#include "client/sprites/paths/PathAnimSequence.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/client/TestClient.h"

using namespace Engine;
using namespace GameFramework;

TEST(PathSequence, WalksThereAndBackAndCompletesOnceARun) {
    Testing::TestClient client;
    const auto path = SceneObject::Create()->AddComponent<KitLitePath>();
    path->m_pathName = "lane";
    path->m_nodes = {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}};
    const auto sequence = SceneObject::Create()->AddComponent<PathAnimSequence>();
    sequence->SetCurPathManager(std::make_shared<KitLitePathManager>(std::vector{path}));
    sequence->pathName = "Lane";
    sequence->actionList.resize(sequence->m_count = 2);
    for (AnimationAction& action : sequence->actionList) {
        action.m_speed = 4;
        action.endNode = 3;
    }
    sequence->actionList[1].m_moveType = MoveType::Reversed;
    Transform& walker = SceneObject::Create()->GetTransform();
    sequence->AddMoveTransform(walker, 0);
    int completions = 0;
    sequence->onComplete.Add([&] { ++completions; });

    for (int run = 1; run <= 2; ++run) {
        sequence->PlaySpriteAnimation();
        client.Frames(30);
        EXPECT_NEAR(walker.Position().x, 4, 0.2f);
        client.Frames(36);
        EXPECT_NEAR(walker.Position().x, 0, 1e-4f);
        EXPECT_EQ(completions, run);
    }
}
