#include <functional>
#include <span>

#include <gtest/gtest.h>

#include "client/scenes/show/AnimatorHeadLookAtCtrl.h"
#include "client/scenes/show/CharacterAction.h"
#include "client/scenes/show/CharacterLookatShowCamera.h"
#include "engine/base/Time.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/motion/Animator.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/common/LogCapture.h"

namespace GameFramework {
namespace {

using Engine::Handle;
using Engine::SceneObject;

std::shared_ptr<Engine::AnimationClip> Clip(const std::string& name, float length = 2) {
    auto clip = std::make_shared<Engine::AnimationClip>(Engine::AnimationClipData{length, true, {}, {}});
    clip->SetName(name);
    return clip;
}

/// A body with the authored clips, a fake real clock, and three attachments below a bone "Hand".
class CharacterActionTest : public testing::Test {
protected:
    CharacterActionTest() {
        Engine::Time::SetRealClock([this] { return now; });
        for (const char* name : {"Walk", "Idle", "Idle1", "Specialidle", "Idle2", "Dance"}) {
            controller->states.push_back({.name = name, .clip = Clip(name)});
        }
        animator->SetController(controller);
        for (int i = 0; i < 3; ++i) {
            const auto item = SceneObject::Create("Item" + std::to_string(i), body->GetTransform());
            action->m_AttachObjects.push_back(&item->GetTransform());
        }
    }
    ~CharacterActionTest() override {
        Engine::Time::SetRealClock({});
        Engine::Scene::Reset();
    }

    std::vector<std::string> EventsOf(const std::string& clip) const {
        std::vector<std::string> names;
        for (const auto& event : controller->FindClip(clip)->Events()) {
            names.push_back(event.function + "@" + std::to_string(event.time));
        }
        return names;
    }

    /// An attachment command, and what it leaves true of each attachment in turn.
    struct Command {
        std::string text;
        std::vector<bool> after;
    };
    /// Gives each command in turn, and checks `state` of each attachment after it.
    void Give(std::span<const Command> commands, const std::function<bool(size_t)>& state) {
        for (const Command& command : commands) {
            action->AttachObject(command.text);
            for (size_t i = 0; i < command.after.size(); ++i) {
                EXPECT_EQ(state(i), command.after[i]) << command.text << " item " << i;
            }
        }
    }

    double now = 100;
    std::shared_ptr<Engine::AnimatorController> controller = std::make_shared<Engine::AnimatorController>();
    Handle<SceneObject> body = SceneObject::Create("body");
    Handle<SceneObject> hand =
        SceneObject::Create("Hand", SceneObject::Create("Arm", body->GetTransform())->GetTransform());
    Handle<Engine::Animator> animator = body->AddComponent<Engine::Animator>();
    Handle<CharacterAction> action = body->AddComponent<CharacterAction>();
};

TEST_F(CharacterActionTest, InstallsClipEventsOnceForAClipSetSharedByCharacters) {
    action->Init(animator, nullptr);
    EXPECT_EQ(EventsOf("Walk"), (std::vector<std::string>{"onEndWalk@2.000000", "onEnterWalk@0.050000"}));
    EXPECT_EQ(EventsOf("Idle"), (std::vector<std::string>{"onEnterIdle@0.500000"}));
    EXPECT_EQ(EventsOf("Idle1"), (std::vector<std::string>{"onEndIdle1@2.000000", "onEnterIdle1@0.500000"}));
    EXPECT_TRUE(controller->FindClip("Dance")->Events().empty());

    // The same animator again re-arms the walk-in and installs nothing.
    now += 10;
    action->Init(animator, nullptr);
    EXPECT_TRUE(action->IsPlayWalk());
    EXPECT_EQ(EventsOf("Walk").size(), 2u);

    // Another character on the same controller stops at the first clip with a walk event: here the first clip.
    const auto other = SceneObject::Create("other");
    const auto otherAnimator = other->AddComponent<Engine::Animator>();
    otherAnimator->SetController(controller);
    other->AddComponent<CharacterAction>()->Init(otherAnimator, nullptr);
    EXPECT_EQ(EventsOf("Idle").size(), 1u);
}

// A model's clips come in its own order, and a lord or soldier may have no walk at all: characters shown one after
// another, or side by side, on the same clips must not add the events again and again.
TEST_F(CharacterActionTest, CharactersOnSharedClipsInstallEachEventOnceWhateverTheClipsOrder) {
    for (const std::vector<std::string>& order : {std::vector<std::string>{"Idle", "Idle1", "Specialidle", "Walk"},
                                                  std::vector<std::string>{"Idle", "Idle1", "Specialidle"}}) {
        const auto shared = std::make_shared<Engine::AnimatorController>();
        for (const std::string& name : order) shared->states.push_back({.name = name, .clip = Clip(name)});
        for (int character = 0; character < 3; ++character) {
            const auto model = SceneObject::Create("model");
            const auto modelAnimator = model->AddComponent<Engine::Animator>();
            modelAnimator->SetController(shared);
            model->AddComponent<CharacterAction>()->Init(modelAnimator, nullptr);
        }
        EXPECT_EQ(shared->FindClip("Idle")->Events().size(), 1u) << order.size() << " clips";
        EXPECT_EQ(shared->FindClip("Idle1")->Events().size(), 2u) << order.size() << " clips";
        EXPECT_EQ(shared->FindClip("Specialidle")->Events().size(), 2u) << order.size() << " clips";
    }
}

TEST_F(CharacterActionTest, CyclesIdleVariationsAfterARestAndRefusesTheLevelUpDuringTheWalkIn) {
    const auto lookat = SceneObject::Create("camera")->AddComponent<CharacterLookatShowCamera>();
    action->Init(animator, lookat);
    EXPECT_TRUE(action->IsPlayWalk());
    action->PlayUpAction();
    EXPECT_NE(animator->CurrentState().name, "Specialidle");

    action->onEnterWalk();
    EXPECT_FALSE(lookat->isLookCamera);
    EXPECT_EQ(AnimatorHeadLookAtCtrl::blendTimeCount, 1);
    action->onEndWalk();
    action->onEnterIdle();
    EXPECT_TRUE(lookat->isLookCamera);
    EXPECT_EQ(AnimatorHeadLookAtCtrl::blendTimeCount, 0);
    const float due = action->AutoEnterStateTime();
    EXPECT_GE(due, 105);
    EXPECT_LE(due, 108);

    // The variations go Idle1, Specialidle, Idle2, Idle1, each chosen when the body stands in Idle again.
    std::vector<std::string> chosen;
    for (const char* variation : {"Idle1", "Specialidle", "Idle2", "Idle1"}) {
        now = action->AutoEnterStateTime();
        action->PlayNext();
        EXPECT_EQ(action->AutoEnterStateTime(), 0);
        action->OnMessage(std::string("onEnter") + variation, {});
        action->PlayNext();  // does nothing outside Idle
        action->OnMessage(std::string("onEnd") + variation, {});
        chosen.push_back(action->LastState());
        action->onEnterIdle();
    }
    EXPECT_EQ(chosen, (std::vector<std::string>{"Idle1", "Specialidle", "Idle2", "Idle1"}));

    now += 5;
    action->PlayUpAction();
    animator->Update(0);
    EXPECT_EQ(animator->CurrentState().name, "Specialidle");
    EXPECT_EQ(action->AutoEnterStateTime(), 0);
}

TEST_F(CharacterActionTest, AttachmentCommandsCheckTheirIndexAndMoveOntoBones) {
    const auto& items = action->m_AttachObjects;
    const Command commands[] = {
        {"ON", {true, true, true}},           {"OFF$1", {true, false, true}},  {"OFF", {false, false, false}},
        {"ON$3$Hand", {false, false, false}}, {"ON$x", {false, false, false}}, {"ON$2", {false, false, true}},
        {"ON$0$Hand", {true, false, true}},   {"", {true, false, true}},
    };
    Give(commands, [&](size_t i) { return items[i]->Owner().ActiveSelf(); });
    EXPECT_EQ(items[0]->Parent(), &hand->GetTransform());
    EXPECT_EQ(items[2]->Parent(), &body->GetTransform());

    action->AttachObject("ON$1$NoSuchBone");
    EXPECT_EQ(items[1]->Parent(), &body->GetTransform());
    EXPECT_TRUE(items[1]->Owner().ActiveSelf());
}

// Pause and Resume reach every particle system under the attachments, inactive ones too, or under the one at a valid
// index.
TEST_F(CharacterActionTest, PauseAndResumeStopAndPlayTheParticlesOfAllAttachmentsOrOfOne) {
    const auto& items = action->m_AttachObjects;
    std::vector<Handle<Engine::ParticleSystem>> systems;
    for (size_t i = 0; i < items.size(); ++i) {
        const auto effect = SceneObject::Create("Sparks", items[i]->GetTransform());
        effect->SetActive(i != 1);
        systems.push_back(effect->AddComponent<Engine::ParticleSystem>());
    }
    const Command commands[] = {
        {"Resume", {true, true, true}},    {"Pause$1", {true, false, true}}, {"Pause$x", {true, false, true}},
        {"Pause$3", {true, false, true}},  {"Pause", {false, false, false}}, {"Resume$2", {false, false, true}},
        {"Resume$1", {false, true, true}},
    };
    Give(commands, [&](size_t i) { return !systems[i]->IsStopped(); });
}

// A costume part skinned to the model's skeleton carries bones named like the model's: shown on the hand, it goes onto
// the model's hand, not into itself, which the hierarchy refuses, leaving it where it was. Nor is a bone of the model
// looked for inside an attachment that holds the body itself.
TEST_F(CharacterActionTest, AnAttachmentGoesOntoTheModelsBoneThoughItCarriesABoneOfThatNameItself) {
    const Testing::LogCapture log;
    const auto cape = SceneObject::Create("Cape", body->GetTransform());
    SceneObject::Create("Hand", SceneObject::Create("Arm", cape->GetTransform())->GetTransform());
    cape->GetTransform().SetSiblingIndex(0);  // searched before the model's own arm
    action->m_AttachObjects.push_back(&cape->GetTransform());
    action->AttachObject("ON$3$Hand");
    EXPECT_EQ(cape->GetTransform().Parent(), &hand->GetTransform());
    action->AttachObject("ON$3$Cape");
    EXPECT_EQ(cape->GetTransform().Parent(), &body->GetTransform()) << "no bone of that name but itself";

    const auto rig = SceneObject::Create("Rig");
    body->GetTransform().SetParent(rig->GetTransform());
    action->m_AttachObjects.push_back(&rig->GetTransform());
    action->AttachObject("ON$4$Hand");
    EXPECT_EQ(body->GetTransform().Parent(), &rig->GetTransform());
    EXPECT_FALSE(rig->GetTransform().Parent());
    EXPECT_TRUE(rig->ActiveSelf());
    EXPECT_TRUE(log.Errors().empty());
}

// The controller answers each trigger by going to the state of that name ("IdleIn" to a state of its own), so that the
// state after a step tells which trigger the component set.
class CharacterTriggersTest : public CharacterActionTest {
protected:
    CharacterTriggersTest() {
        triggered->states.push_back({.name = "Stand"});
        for (const char* name : {"Walk", "Idle", "Idle1", "Specialidle", "Idle2"}) {
            triggered->states.push_back({.name = name, .clip = Clip(name)});
        }
        triggered->states.push_back({.name = "IdleIn"});
        for (const char* trigger : {"Idle", "Idle1", "Idle2", "Specialidle", "IdleIn"}) {
            triggered->fromAnyState.push_back({.to = trigger, .when = {trigger}, .fade = 0});
        }
    }

    /// The state that one step takes the animator to; "Stand" when no trigger was set.
    std::string Step() {
        animator->Update(0.01f);
        const std::string state = animator->CurrentState().name;
        animator->Play("Stand");
        animator->Update(0);
        return state;
    }

    std::shared_ptr<Engine::AnimatorController> triggered = std::make_shared<Engine::AnimatorController>();
};

TEST_F(CharacterTriggersTest, TheEndOfEachStateSetsItsTriggerAndTheNextVariationFollowsTheLast) {
    animator->SetController(triggered);
    action->Init(animator, nullptr);
    ASSERT_EQ(Step(), "Stand");
    struct Case {
        const char* ended;
        const char* trigger;
    };
    for (const Case& test : {Case{"onEndIdle1", "Idle"}, Case{"onEndIdle2", "Idle"}, Case{"onEndSpecialidle", "Idle"},
                             Case{"onEndWalkIn", "IdleIn"}, Case{"onEndWalk", "Stand"}}) {
        action->OnMessage(test.ended, {});
        EXPECT_EQ(Step(), test.trigger) << test.ended;
    }

    // Outside "Idle" no variation is played, however due.
    action->onEnterIdle1();
    action->PlayNext();
    EXPECT_EQ(Step(), "Stand");

    // After "Specialidle" comes "Idle2" only where the model has that clip; "Idle1" after a walk.
    for (const bool hasIdle2 : {true, false}) {
        triggered->states[5].clip->SetName(hasIdle2 ? "Idle2" : "Dance");
        action->onEnterSpecialidle();
        action->onEndSpecialidle();
        ASSERT_EQ(Step(), "Idle");
        action->onEnterIdle();
        action->PlayNext();
        EXPECT_EQ(Step(), hasIdle2 ? "Idle2" : "Idle1") << hasIdle2;
    }
    action->onEndWalk();
    action->onEnterIdle();
    action->PlayNext();
    EXPECT_EQ(Step(), "Idle1");
}

// The walk-in lasts four seconds of real time from `Init`: the level-up action is refused until then, and played from
// then on.
TEST_F(CharacterActionTest, TheWalkInEndsFourSecondsAfterInit) {
    action->Init(animator, nullptr);
    now += 3.9;
    EXPECT_TRUE(action->IsPlayWalk());
    action->PlayUpAction();
    animator->Update(0);
    EXPECT_NE(animator->CurrentState().name, "Specialidle");
    now += 0.1;
    EXPECT_FALSE(action->IsPlayWalk());
    action->PlayUpAction();
    animator->Update(0);
    EXPECT_EQ(animator->CurrentState().name, "Specialidle");
}

// An "Idle" entered again while the body stands in it leaves the variation due when it was.
TEST_F(CharacterActionTest, IdleEnteredAgainKeepsTheVariationDue) {
    action->Init(animator, nullptr);
    action->onEnterIdle();
    const float due = action->AutoEnterStateTime();
    ASSERT_GT(due, 0);
    now += 2;
    AnimatorHeadLookAtCtrl::blendTimeCount = 0.5f;
    action->onEnterIdle();
    EXPECT_EQ(action->AutoEnterStateTime(), due);
    EXPECT_EQ(AnimatorHeadLookAtCtrl::blendTimeCount, 0.5f);
}

// The box is the union of the renderers' own boxes, wherever the node stands: a body drawn by a part away from it
// does not stretch to the node.
TEST_F(CharacterActionTest, BoundsAreTheUnionOfTheRenderersBoxesAlone) {
    const auto character = SceneObject::Create("character");
    for (const Engine::Vector3 at : {Engine::Vector3(2, 1, 0), Engine::Vector3(4, 1, 0)}) {
        const auto part = SceneObject::Create("part", character->GetTransform());
        part->GetTransform().SetPosition(at);
        part->AddComponent<Engine::MeshRenderer>()->SetSharedMesh(Engine::Mesh::Cube());
    }
    const Engine::Bounds bounds = character->AddComponent<CharacterAction>()->GetBounds();
    EXPECT_EQ(bounds.Min(), Engine::Vector3(1.5f, 0.5f, -0.5f));
    EXPECT_EQ(bounds.Max(), Engine::Vector3(4.5f, 1.5f, 0.5f));
}

TEST_F(CharacterActionTest, BoundsWithoutRenderersAreAnEmptyBoxAtTheNode) {
    body->GetTransform().SetPosition({1, 2, 3});
    const Engine::Bounds bounds = action->GetBounds();
    EXPECT_EQ(bounds.center, Engine::Vector3(1, 2, 3));
    EXPECT_EQ(bounds.Size(), Engine::Vector3(0));
}

}  // namespace
}  // namespace GameFramework
