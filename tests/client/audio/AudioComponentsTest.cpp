#include <limits>

#include "client/audio/EmitterManager.h"
#include "client/audio/GlobalAudioEmitter.h"
#include "client/audio/ListenerManager.h"
#include "client/audio/SceneBankManager.h"
#include "client/audio/components/AudioListener3D.h"
#include "client/audio/components/AudioObjectEnvironmentData.h"
#include "client/audio/components/AudioSetters.h"
#include "client/audio/components/ColliderSound.h"
#include "client/audio/components/EffectSound.h"
#include "client/audio/components/EmitterSound.h"
#include "engine/assets/LoaderThreads.h"
#include "engine/base/Random.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "tests/client/audio/AudioTest.h"
#include "tests/support/common/Near.h"

namespace Melvane::Components {
namespace {

using Engine::BoxCollider;
using Engine::Handle;
using Engine::Vector3;
using Ear = Testing::Recording::Ear;

Handle<BoxCollider> AddBox(Engine::Component& beside, float size, bool isTrigger) {
    const auto box = beside.Owner().AddComponent<BoxCollider>();
    box->SetSize(Vector3(size));
    box->SetIsTrigger(isTrigger);
    return box;
}

class ComponentsTest : public AudioTest {
protected:
    static Handle<EmitterSound> SpawnBell(const Vector3& position,
                                          const std::function<void(EmitterSound&)>& configure = {}) {
        return Spawn<EmitterSound>(
            [&](EmitterSound& emitter) {
                emitter.AudioEvents = {Ref("Bell")};
                emitter.FadeOutTime = 0;
                if (configure) configure(emitter);
            },
            position);
    }

    static Handle<ReverbZone> SpawnZone(int bus, uint8_t priority, const Vector3& position = {}) {
        return Spawn<ReverbZone>(
            [&](ReverbZone& zone) {
                zone.AuxBus.SetupReference("Room", bus);
                zone.Priority = priority;
                AddBox(zone, 10, true);
            },
            position);
    }

    float RightOverLeft() {
        const auto heard = Settled();
        return heard.Level(kBell, Ear::Right) / heard.Level(kBell, Ear::Left);
    }

    float TailOfClap(const AudioObject& emitter) {
        Listen(4);
        AudioManager::PlaySound("Clap", emitter);
        Listen(0.4);
        return Listen(0.3).Peak();
    }

    /// A trigger zone whose contacts set "Mood" to "B" and hold the bank "Outer".
    static AudioObject SpawnMoodZone() {
        return Spawn<SetState>([](SetState& made) {
                   made.SetOn = TriggerCondition::TriggerEnterExit;
                   made.OnStates = {Ref<StateRefExt>("B", "Mood")};
                   AddBox(made, 10, true);
                   const auto loader = made.Owner().AddComponent<LoadBank>();
                   loader->SetOn = TriggerCondition::TriggerEnterExit;
                   loader->Banks = {Ref<BankRefExt>("Outer")};
               })
            ->Owner();
    }
};

TEST_F(ComponentsTest, AnEmitterIsHeardFromItsSideUntilItIsDisabled) {
    const auto bell = SpawnBell({10, 0, 0});
    const auto listener = Spawn<AudioListener3D>({});
    EXPECT_GT(RightOverLeft(), 3);
    listener->GetTransform().SetPosition({20, 0, 0});
    EXPECT_LT(RightOverLeft(), 0.3);

    bell->GetTransform().SetEulerAngles({0, 90, 0});
    bell->PositionOffset = {0, 0, 20};
    EXPECT_GT(RightOverLeft(), 3);
    bell->SetEnabled(false);
    EXPECT_FALSE(Settled().Has(kBell));
}

TEST_F(ComponentsTest, AnEmitterIsHeardOnlyByItsListenersAndBadIndicesArePassedOver) {
    Initialize(1);
    const auto second = Spawn<AudioListener3D>([](auto& listener) { listener.Index = 1; }, {500, 0, 0});
    Spawn<AudioListener3D>([](auto& listener) { listener.Index = 2; });
    SpawnBell({510, 0, 0}, [](auto& bell) { bell.Listeners = "0, 1,x,9"; });
    EXPECT_GT(RightOverLeft(), 3);
    EXPECT_EQ(m_log.Count("Listener index out of range"), 3);

    const auto leader = Spawn<AudioListener3D>([](auto& listener) { listener.Index = 1; }, {520, 0, 0});
    EXPECT_LT(RightOverLeft(), 0.3);
    leader->DestroyNow();
    EXPECT_GT(RightOverLeft(), 3);
    second->DestroyNow();
    EXPECT_FALSE(Settled().Has(kBell));
}

// An emitter that sends no place is heard from the global object, as loud in either ear wherever the listener stands;
// taken for one with a place, it would be heard from the world's origin by the listener far from it, or not at all.
TEST_F(ComponentsTest, AnEmitterWithoutAPlaceIsHeardFromTheGlobalObjectWhereverTheListenerIs) {
    Spawn<AudioListener3D>({}, {200, 0, 0});
    const auto flat = Spawn<AudioEmitter3D>([](auto& made) { made.IsUpdatePosition = false; }, {210, 0, 0});
    AudioManager::PlaySound("Bell", flat->Owner());
    const auto heard = Settled();
    ASSERT_TRUE(heard.Has(kBell));
    EXPECT_NEAR(heard.Level(kBell, Ear::Right) / heard.Level(kBell, Ear::Left), 1, 0.05);
}

// The default listener keeps hearing its emitters when its last component goes, from where that one last stood.
TEST_F(ComponentsTest, TheDefaultListenerKeepsItsEmittersWhenItsLastComponentGoes) {
    const auto listener = Spawn<AudioListener3D>({});
    SpawnBell({10, 0, 0});
    EXPECT_GT(RightOverLeft(), 3);
    listener->DestroyNow();
    EXPECT_GT(RightOverLeft(), 3);
}

TEST_F(ComponentsTest, AListenerFollowsItsReferenceInOnePlane) {
    using enum ForwardDirection;
    const float half = std::sqrt(0.5f);
    const struct {
        bool followsForward, followsUp;
        ForwardDirection direction;
        Vector3 angles, forward, up;
    } cases[] = {
        {true, false, Forward, {45, 90, 0}, {1, 0, 0}, {0, 1, 0}},
        {true, false, Right, {90, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {false, true, Forward, {0, 180, 0}, {0, 0, 1}, {0, 1, 0}},
        {false, true, Forward, {45, 0, 0}, {0, -half, half}, {0, half, half}},
        {false, true, Right, {45, 90, 0}, {half, -half, 0}, {half, half, 0}},
        {false, true, Backward, {45, 20, 0}, {0, 0, -1}, {0, 1, 0}},
    };
    for (const auto& test : cases) {
        const auto listener = Spawn<AudioListener3D>([&](auto& made) {
            made.FollowCameraForward = test.followsForward;
            made.FollowCameraUpward = test.followsUp;
            made.ForwardDirection = test.direction;
            made.FixRotation = true;
        });
        m_client.Frames(1);
        listener->GetTransform().SetEulerAngles(test.angles);
        EXPECT_TRUE(Testing::Near(listener->GetForward(), test.forward)) << &test - cases;
        EXPECT_TRUE(Testing::Near(listener->GetUp(), test.up)) << &test - cases;
    }
}

// A listener with fixed axes keeps the world's: the direction that it names, and up, however its object stood when it
// came to life or turns since. One without keeps the axes that its object had then.
TEST_F(ComponentsTest, AFixedListenerKeepsTheWorldsAxesAndAFreeOneThoseItStartedWith) {
    using enum ForwardDirection;
    const struct {
        bool fixed;
        ForwardDirection direction;
        Vector3 forward;
    } cases[] = {
        {true, Left, {-1, 0, 0}},
        {true, Right, {1, 0, 0}},
        {true, Backward, {0, 0, -1}},
        {false, Left, {}},
    };
    for (const auto& test : cases) {
        const auto listener = Spawn<AudioListener3D>([&](auto& made) {
            made.FollowCameraForward = made.FollowCameraUpward = false;
            made.ForwardDirection = test.direction;
            made.FixRotation = test.fixed;
            made.GetTransform().SetEulerAngles({0, 90, 90});
        });
        m_client.Frames(1);
        const Engine::Transform& own = listener->GetTransform();
        const Vector3 forward = test.fixed ? test.forward : own.Forward();
        const Vector3 up = test.fixed ? Engine::Math::kUp : own.Up();
        listener->GetTransform().SetEulerAngles({30, 200, 40});
        EXPECT_TRUE(Testing::Near(listener->GetForward(), forward)) << &test - cases;
        EXPECT_TRUE(Testing::Near(listener->GetUp(), up)) << &test - cases;
    }
}

// An effect that is switched off stops what it asked to stop before it posts its disable events, so that one of them
// may start the same sound again. An emitter fades out over its own time.
TEST_F(ComponentsTest, SwitchedOffAnEffectStopsBeforeItPostsAndAnEmitterFadesOverItsTime) {
    const auto effect = Spawn<EffectSound>([](EffectSound& made) {
        made.EnableEvents = {Ref<AudioEventRefExt>("Hum")};
        made.EnableEvents[0].StopOnDisable = true;
        made.EnableEvents[0].FadeOutTime = 0;
        made.DisableEvents = {Ref("Hum")};
    });
    m_client.Frames(1);
    ASSERT_EQ(Playing("Hum"), 1);
    effect->SetEnabled(false);
    m_client.Frames(1);
    EXPECT_EQ(Playing("Hum"), 1) << "the disable event's own";

    const auto bell = SpawnBell({}, [](EmitterSound& emitter) { emitter.FadeOutTime = 0.5f; });
    ASSERT_TRUE(Settled().Has(kBell));
    bell->SetEnabled(false);
    Listen(0.25);
    EXPECT_TRUE(Listen(0.1).Has(kBell)) << "half way through its fade";
    EXPECT_FALSE(Settled().Has(kBell));
}

TEST_F(ComponentsTest, PositionsAreSentAtTheChosenRate) {
    struct Counter : AudioEmitter3D {
        void SetObjectPosition() override { ++sent; }
        int sent = 0;
    };
    using enum UpdateFrequency;
    // Mid at the 1st, 4th, 8th, 12th and 16th call; Low at the 1st, 9th and 18th.
    const struct {
        UpdateFrequency frequency;
        int frames, sent;
    } cases[] = {{High, 18, 18}, {Mid, 18, 5}, {Low, 18, 3}, {Never, 18, 1}, {Mid, 15, 4}, {Low, 17, 2}};
    for (const auto& [frequency, frames, sent] : cases) {
        const auto emitter = Spawn<Counter>([&](Counter& made) { made.UpdateFrequency = frequency; });
        m_client.Frames(frames);
        EXPECT_EQ(emitter->sent, sent) << static_cast<int>(frequency) << " " << frames;
    }
}

// A crowd's emitters come and go together, each taking its own place out of the list: those that stay send their
// position every frame, one switched off and on again sends it once a frame, and one that went sends nothing more.
TEST_F(ComponentsTest, EmittersThatComeAndGoTogetherLeaveTheOthersSendingOncePerFrame) {
    struct Counter : AudioEmitter3D {
        void SetObjectPosition() override { ++sent; }
        int sent = 0;
    };
    std::vector<Handle<Counter>> crowd;
    for (int index = 0; index < 12; ++index) crowd.push_back(Spawn<Counter>({}));
    for (int index = 0; index < 12; index += 2) crowd[index]->Owner().Destroy();
    crowd[1]->Owner().SetActive(false);
    crowd[1]->Owner().SetActive(true);
    m_client.Frames(1);
    for (int index = 1; index < 12; index += 2) crowd[index]->sent = 0;
    m_client.Frames(3);
    for (int index = 1; index < 12; index += 2) EXPECT_EQ(crowd[index]->sent, 3) << index;
    for (int index = 0; index < 12; index += 2) EXPECT_FALSE(crowd[index]) << index;
}

// Until its first position is sent, an emitter sounds from the world's origin, where the listener stands here.
TEST_F(ComponentsTest, AnEmitterThatSendsItsPlaceSeldomIsHeardFromItFromItsFirstSound) {
    Spawn<AudioListener3D>({});
    for (const auto frequency : {UpdateFrequency::Mid, UpdateFrequency::Low}) {
        const auto bell = SpawnBell({10, 0, 0}, [&](EmitterSound& made) { made.UpdateFrequency = frequency; });
        const auto heard = Listen(0.2);
        EXPECT_GT(heard.Level(kBell, Ear::Right) / heard.Level(kBell, Ear::Left), 3) << static_cast<int>(frequency);
        bell->Owner().DestroyNow();
        Sound().StopAll();  // not to hear its stop fade out in the next case
        ASSERT_FALSE(Settled().Has(kBell));
    }
}

// Content is made where its template lies and put in its place afterwards, as the world map puts its objects.
TEST_F(ComponentsTest, AnEmitterThatSendsItsPlaceOnceSendsTheOneItWasPutIn) {
    Spawn<AudioListener3D>({});
    for (const auto mode : {MultiPositionType::SimpleMode, MultiPositionType::LargeMode}) {
        const AudioObject prototype = Engine::SceneObject::CreatePrototype("Bells");
        const auto emitter = prototype->AddComponent<EmitterSound>();
        emitter->AudioEvents = {Ref("Bell")};
        emitter->FadeOutTime = 0;
        emitter->UpdateFrequency = UpdateFrequency::Never;
        emitter->MultiPositionType = mode;
        emitter->MultiPositionArray = {{0, 0, 0}};
        const AudioObject bells = prototype->Instantiate();
        bells->GetTransform().SetPosition({10, 0, 0});
        EXPECT_GT(RightOverLeft(), 3) << static_cast<int>(mode);
        bells->DestroyNow();
        prototype->DestroyNow();
    }
}

TEST_F(ComponentsTest, APeriodicEmitterKeepsToOneLoop) {
    const auto ticker = SpawnBell({}, [](auto& emitter) {
        emitter.AudioEvents = {Ref("Hum")};
        emitter.PlayMode = EventPlayMode::PeriodTrigger;
        emitter.InitialDelay = 1;
        emitter.MinInterval = emitter.MaxInterval = 2;
    });
    m_client.Frames(15);
    ticker->SetEnabled(false);
    ticker->SetEnabled(true);
    m_client.Frames(10);
    EXPECT_EQ(Playing("Hum"), 0);
    m_client.Frames(90);
    EXPECT_EQ(Playing("Hum"), 2);

    ticker->SetEnabled(false);
    ticker->Owner().SetActive(false);
    ticker->Owner().SetActive(true);
    ticker->SetEnabled(true);
    m_client.Frames(40);
    EXPECT_EQ(Playing("Hum"), 1);
}

// A periodic emitter waits a time drawn from its whole range between posts, its longest one included.
TEST_F(ComponentsTest, APeriodicEmitterWaitsATimeDrawnFromItsRange) {
    Engine::Random::SetSource([] { return 1.0; });
    SpawnBell({}, [](auto& emitter) {
        emitter.AudioEvents = {Ref("Hum")};
        emitter.PlayMode = EventPlayMode::PeriodTrigger;
        emitter.MinInterval = 1;
        emitter.MaxInterval = 3;
    });
    m_client.Frames(10);
    EXPECT_EQ(Playing("Hum"), 1);
    m_client.Frames(70);
    EXPECT_EQ(Playing("Hum"), 1) << "two seconds and a bit later";
    m_client.Frames(20);
    EXPECT_EQ(Playing("Hum"), 2);
    Engine::Random::SetSource(nullptr);
}

TEST_F(ComponentsTest, AnEmitterOutOfSightPausesAndCanStillBeStopped) {
    const auto bell = SpawnBell({}, [](EmitterSound& emitter) {
        emitter.PauseIfInvisible = true;
        emitter.FadeOutTime = 0.02f;
        emitter.Owner().AddComponent<Engine::MeshRenderer>();
    });
    auto& seenInFrame = bell->GetComponent<Engine::Renderer>()->culling.seenInFrame;
    for (const bool seen : {false, true, false}) {
        seenInFrame = seen ? UINT32_MAX : 0;
        Listen(0.2);
        EXPECT_EQ(Settled().Level(kBell) > 0.01f, seen);
        EXPECT_EQ(Playing("Bell"), 1);
    }
    bell->SetEnabled(false);
    Settled();
    EXPECT_EQ(Playing("Bell"), 0);
}

// The pause of an emitter out of sight fades as every other fade does: over at most 10 s, and at once when its time is
// no number or below 0. Content may hold any float, and one beyond the range of whole milliseconds used to cut at once.
TEST_F(ComponentsTest, AnEmitterOutOfSightFadesOverItsTimeBoundedTo10Seconds) {
    constexpr float kInfinite = std::numeric_limits<float>::infinity();
    const struct {
        float fadeOutTime;
        float lowest, highest;  // the level 1 s after it is hidden, over the level while seen
    } cases[] = {
        {3e6f, 0.8f, 0.97f},  // 10 s
        {kInfinite, 0.8f, 0.97f}, {std::numeric_limits<float>::quiet_NaN(), 0, 0.02f}, {-1, 0, 0.02f}, {2, 0.3f, 0.6f},
    };
    for (const auto& [fadeOutTime, lowest, highest] : cases) {
        SCOPED_TRACE(fadeOutTime);
        const auto bell = SpawnBell({}, [fadeOutTime](EmitterSound& emitter) {
            emitter.PauseIfInvisible = true;
            emitter.FadeOutTime = fadeOutTime;
            emitter.Owner().AddComponent<Engine::MeshRenderer>()->culling.seenInFrame = UINT32_MAX;
        });
        const float seen = Settled().Level(kBell);
        ASSERT_GT(seen, 0.01f);
        bell->GetComponent<Engine::Renderer>()->culling.seenInFrame = 0;
        Listen(1);
        const float hidden = Listen(0.2).Level(kBell) / seen;
        EXPECT_GE(hidden, lowest);
        EXPECT_LE(hidden, highest);
        bell->Owner().DestroyNow();
        Sound().StopAll();  // not to hear its stop fade out in the next case
        ASSERT_FALSE(Settled().Has(kBell));
    }
}

// A periodic emitter out of sight keeps its loop but posts nothing: a period that fell while it was hidden would sound
// unpaused, since only what plays when it is hidden is paused.
TEST_F(ComponentsTest, APeriodicEmitterOutOfSightPostsNothingUntilItIsSeenAgain) {
    const auto ticker = SpawnBell({}, [](EmitterSound& emitter) {
        emitter.AudioEvents = {Ref("Hum")};
        emitter.PlayMode = EventPlayMode::PeriodTrigger;
        emitter.PauseIfInvisible = true;
        emitter.MinInterval = emitter.MaxInterval = 1;
        emitter.Owner().AddComponent<Engine::MeshRenderer>();
    });
    auto& seenInFrame = ticker->GetComponent<Engine::Renderer>()->culling.seenInFrame;
    seenInFrame = 0;
    m_client.Frames(75);
    EXPECT_EQ(Playing("Hum"), 0);
    seenInFrame = UINT32_MAX;
    m_client.Frames(35);
    EXPECT_GE(Playing("Hum"), 1);
}

TEST_F(ComponentsTest, OneSoundCanComeFromManyPlaces) {
    Spawn<AudioListener3D>({}, {500, 0, 0});
    const auto share = [reference = Ref("Bell")](EmitterSound& emitter) {
        emitter.MultiPositionType = MultiPositionType::MultiPositionMode;
        emitter.AudioEvents = {reference};
    };
    const auto right = SpawnBell({510, 0, 0}, share);
    const auto left = SpawnBell({490, 0, 0}, share);
    EXPECT_NEAR(RightOverLeft(), 1, 0.05);
    EXPECT_EQ(Playing("Bell"), 1);
    right->SetEnabled(false);
    EXPECT_LT(RightOverLeft(), 0.3);
    left->Owner().DestroyNow();
    EXPECT_FALSE(Settled().Has(kBell) || Engine::Scene::Find("Bell(MultiPos Emitter)"));

    const auto large = SpawnBell({}, [](auto& emitter) {
        emitter.MultiPositionType = MultiPositionType::LargeMode;
        emitter.MultiPositionArray = {{0, 0, 0}, {510, 0, 0}};
    });
    EXPECT_GT(RightOverLeft(), 3);
    large->Owner().DestroyNow();
    SpawnBell({}, [](auto& emitter) {
        emitter.MultiPositionType = MultiPositionType::MovingPointMode;
        AddBox(emitter, 980, true);
    });
    EXPECT_LT(RightOverLeft(), 0.3);
}

// An object may carry an emitter of its own beside one that shares its sound with others: the own one goes on sounding
// from the object, whichever comes to life first, or later.
TEST_F(ComponentsTest, AnEmitterBesideASharedOneGoesOnSoundingFromItsObject) {
    Spawn<AudioListener3D>({});
    const auto addBell = [](const AudioObject& object) {
        const auto bell = object->AddComponent<EmitterSound>();
        bell->AudioEvents = {Ref("Bell")};
        bell->FadeOutTime = 0;
    };
    const auto addSharedHum = [](const AudioObject& object) {
        const auto hum = object->AddComponent<EmitterSound>();
        hum->AudioEvents = {Ref("Hum")};
        hum->FadeOutTime = 0;
        hum->MultiPositionType = MultiPositionType::MultiPositionMode;
    };
    for (const int order : {0, 1, 2}) {
        const AudioObject object = Engine::SceneObject::Create("Subject");
        object->SetActive(false);
        object->GetTransform().SetPosition({10, 0, 0});
        if (order == 0) addBell(object);
        addSharedHum(object);
        if (order == 1) addBell(object);
        object->SetActive(true);
        if (order == 2) addBell(object);
        EXPECT_GT(RightOverLeft(), 3) << order << ": from its side";
        EXPECT_EQ(Playing("Hum"), 1) << order;
        EXPECT_EQ(Playing("Bell"), 1) << order;
        object->DestroyNow();
        EXPECT_FALSE(Settled().Has(kBell)) << order;
    }
}

TEST_F(ComponentsTest, AnEffectWaitsForItsFirstFrameAndPlaysThePlayersVariant) {
    const auto configure = [](EffectSound& effect) {
        effect.EnableEvents = {Ref<AudioEventRefExt>("Tick"), {}};
        effect.EnableEvents[0].StopOnDisable = true;
        effect.EnableEvents[0].FadeOutTime = 0;
        effect.DisableEvents = {Ref("Vo_Line")};
    };
    Spawn<EffectSound>(configure)->Owner().SetActive(false);
    const auto effect = Spawn<EffectSound>(configure);
    effect->DelayTime = 0.3f;
    EmitterManager::SetPlayer(effect->Owner());
    EXPECT_LT(Listen(0.3).Peak(), 1e-4);
    EXPECT_TRUE(Settled().Has(kTickOfPlayer));

    effect->Owner().DestroyNow();
    const auto heard = Settled();
    EXPECT_TRUE(heard.Has(kVoLine) && !heard.Has(kTickOfPlayer));
    EXPECT_TRUE(m_log.Errors().empty());
}

// The player's emitters are those of the object that stands for the player now: a new player takes them from the last.
TEST_F(ComponentsTest, ANewPlayerTakesThePlayersPartFromTheLast) {
    const auto first = Spawn<AudioEmitter3D>([](auto&) {});
    const auto second = Spawn<AudioEmitter3D>([](auto&) {});
    EmitterManager::SetPlayer(first->Owner());
    EXPECT_TRUE(first->UnderPlayerControl());
    EXPECT_FALSE(second->UnderPlayerControl());
    EmitterManager::SetPlayer(second->Owner());
    EXPECT_FALSE(first->UnderPlayerControl());
    EXPECT_TRUE(second->UnderPlayerControl());
    EmitterManager::SetPlayer({});
    EXPECT_FALSE(second->UnderPlayerControl());
}

/// Writes "A" for each activation and "D" for each deactivation, in capitals for its own object.
struct Recorder : MvPhysicsHandler {
    void Activate(AudioObject source) override { *calls += source == AudioObject(Owner()) ? "A" : "a"; }
    void Deactivate(AudioObject source) override { *calls += source == AudioObject(Owner()) ? "D" : "d"; }
    std::shared_ptr<std::string> calls = std::make_shared<std::string>();
};

// Its first hook waits for the start, and after it the two alternate, whatever turns the component on and off; being
// enabled and disabled acts on its own object even when contacts act on the other.
TEST_F(ComponentsTest, AComponentsHooksWaitForItsStartAndThenAlternate) {
    Initialize();
    const auto recorder = Spawn<Recorder>([](Recorder& made) { made.PostFrom = PostFrom::Other; });
    const auto calls = recorder->calls;
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    recorder->SetEnabled(false);
    m_client.Frames(2);
    EXPECT_EQ(*calls, "");
    recorder->SetEnabled(true);
    m_client.Frames(1);
    recorder->SetEnabled(true);
    recorder->SetEnabled(false);
    recorder->SetEnabled(false);
    recorder->SetEnabled(true);
    recorder->Owner().SetActive(false);
    recorder->Owner().SetActive(true);
    recorder->Owner().Destroy();
    m_client.Frames(1);
    EXPECT_EQ(*calls, "ADADAD");

    const auto silent = Spawn<AudioEmitter3D>(
        [](AudioEmitter3D& made) { made.StopOnDestroy = made.IsUpdatePosition = made.IsEnvironmentAware = false; });
    EXPECT_FALSE(EmitterManager::IsObjectRegistered(silent->Owner()));
}

TEST_F(ComponentsTest, ContactsActivateHandlersForMatchingTags) {
    const auto walker = Spawn<AudioEmitter3D>([](auto& made) { AddBox(made, 1, false); }, {100, 0, 0});
    AudioManager::PlaySound("Hum", walker->Owner());
    Spawn<SetSwitch>([](SetSwitch& made) {
        made.SetOn = TriggerCondition::TriggerEnterExit;
        made.PostFrom = PostFrom::Other;
        made.MatchTags = AudioTags::Player;
        made.OnSwitches = {Ref<SwitchRef>("Stone", "Ground")};
        made.OffSwitches = {Ref<SwitchRef>("None", "Ground")};
        AddBox(made, 10, true);
    });
    const auto onStoneAt = [&](float x) {
        walker->GetTransform().SetPosition({x, 0, 0});
        return Settled().Has(kHumOnStone);
    };
    EXPECT_FALSE(onStoneAt(0) || onStoneAt(100));
    walker->Owner().AddComponent<AudioTag>()->Tags = AudioTags::AllTags;
    EXPECT_TRUE(onStoneAt(0));
    EXPECT_FALSE(onStoneAt(100));

    const auto wall = Spawn<ColliderSound>([](ColliderSound& made) {
        made.EnterEvents = {Ref("Tick")};
        made.CollisionForceRTPC = Ref<RTPCRef>("Force");
        made.ValueScale = 0.1f;
    });
    wall->OnCollisionEnter({*walker->GetComponent<BoxCollider>(), {3, 4, 0}});
    EXPECT_NEAR(Settled().Level(kTick), 0.5, 0.06);
}

// The force of a collision is given only with the sounds of its beginning: a wall that sounds only when it is left
// leaves its force alone.
TEST_F(ComponentsTest, ACollisionSetsItsForceOnlyWhereItsBeginningSounds) {
    const auto walker = Spawn<AudioEmitter3D>([](auto& made) { AddBox(made, 1, false); });
    const auto wall = Spawn<ColliderSound>([](ColliderSound& made) {
        made.ExitEvents = {Ref("Tick")};
        made.CollisionForceRTPC = Ref<RTPCRef>("Force");
        made.ValueScale = 0.1f;
    });
    wall->OnCollisionEnter({*walker->GetComponent<BoxCollider>(), {3, 4, 0}});
    AudioManager::PlaySound("Tick", wall->Owner());
    EXPECT_NEAR(Settled().Level(kTick), 1, 0.1) << "at the project's own force";
}

TEST_F(ComponentsTest, TagsAreAuthoredAsSetsOfFlags) {
    using Engine::Value;
    const auto author = [](Engine::Component& component, const std::string& field, const Value& value) {
        Engine::Fields::Of(component).Assign(Value::Record{{field, value}});
    };
    const auto handler = Spawn<SetSwitch>({});
    const auto tagged = Spawn<AudioTag>([](AudioTag& made) { AddBox(made, 1, false); });
    const auto collider = tagged->GetComponent<BoxCollider>();
    for (const auto& [match, tags, accepts] : {
             std::tuple{Value("Enemy"), Value(Value::List{"Player", "Enemy"}), true},
             {Value(6), Value("player"), true},
             {Value(Value::List{"Ground", 16}), Value(6), false},
             {Value(), Value(), true},
             {Value("AllTags"), Value(16), true},
         }) {
        author(*handler, "MatchTags", match);
        author(*tagged, "Tags", tags);
        EXPECT_EQ(handler->CompareAudioTag(*collider), accepts) << static_cast<int>(AudioTags(handler->MatchTags));
    }
    EXPECT_THROW(author(*tagged, "Tags", "Friend"), Engine::FormatError);
}

TEST_F(ComponentsTest, SettersUndoWhatTheyDid) {
    Initialize();
    AudioManager::SetState("Mood", "A");
    AudioManager::PlayMusic("Music_Login");
    const AudioObject object = Spawn<LoadBank>([](LoadBank& loader) {
                                   loader.Banks = {Ref<BankRefExt>("Outer")};
                                   loader.Banks[0].LoadFinishEvents = {Ref("Hum")};
                                   loader.Owner().AddComponent<SetState>()->OnStates = {Ref<StateRefExt>("B", "Mood")};
                                   const auto music = loader.Owner().AddComponent<MusicSwitch>();
                                   music->OnMusic = Ref("Music_City");
                                   music->PlayLastMusic = true;
                               })->Owner();
    m_client.Frames(1);
    Engine::LoaderThreads::Wait();
    auto heard = Settled();
    EXPECT_TRUE(heard.Has(kHum) && heard.Has(kMusicCity));
    EXPECT_EQ(AudioManager::GetState("Mood"), "B");

    object->SetActive(false);
    heard = Settled();
    EXPECT_TRUE(!heard.Has(kHum) && heard.Has(kMusicLogin));
    EXPECT_EQ(AudioManager::GetState("Mood"), "A");
    EXPECT_FALSE(Sound().IsBankLoaded("Outer"));

    // What is marked to stay, stays.
    const AudioObject keeping = Spawn<LoadBank>([](LoadBank& loader) {
                                    loader.Banks = {Ref<BankRefExt>("Outer")};
                                    loader.Banks[0].UnloadOnDisable = false;
                                    auto& state = loader.Owner().AddComponent<SetState>()->OnStates;
                                    state = {Ref<StateRefExt>("B", "Mood")};
                                    state[0].ResetOnDisable = false;
                                })->Owner();
    m_client.Frames(1);
    Engine::LoaderThreads::Wait();
    keeping->SetActive(false);
    Settled();
    EXPECT_EQ(AudioManager::GetState("Mood"), "B");
    EXPECT_TRUE(Sound().IsBankLoaded("Outer"));
}

// A state setter that is switched off resets its flagged states first and then sets its off-states, which have the
// last word.
TEST_F(ComponentsTest, AStateSetterSetsItsOffStatesAfterItsResets) {
    Initialize();
    AudioManager::SetState("Mood", "A");
    const AudioObject object = Spawn<SetState>([](SetState& setter) {
                                   setter.OnStates = {Ref<StateRefExt>("B", "Mood")};
                                   setter.OffStates = {Ref<StateRef>("B", "Mood")};
                               })->Owner();
    m_client.Frames(1);
    ASSERT_EQ(AudioManager::GetState("Mood"), "B");
    object->SetActive(false);
    EXPECT_EQ(AudioManager::GetState("Mood"), "B") << "back to A, then the off-state";
}

// A music switch posts its trigger on its source, over what plays there.
TEST_F(ComponentsTest, AMusicSwitchPostsItsTriggerOnItsSource) {
    const auto drone = Spawn<EmitterSound>([](EmitterSound& emitter) { emitter.AudioEvents = {Ref("Drone")}; });
    ASSERT_TRUE(Settled().Has(kDrone));
    drone->Owner().AddComponent<MusicSwitch>()->OnTrigger = Ref<TriggerRef>("Flourish");
    EXPECT_TRUE(Settled().Has(kFlourish));
}

// A loader disabled before its background load has been reported gives its bank back at once; a bank may also fail.
// Either way there is nothing for the finish events to follow: "Done" would be missing, and "Hum" would sound alone.
TEST_F(ComponentsTest, ALoadersFinishEventsFollowOnlyABankThatIsStillLoaded) {
    Engine::SoundBank late;
    Testing::AddTone(late, "Done", kBell, 1, true);
    Ship("Late.bnk", late.Write());
    Initialize();
    const auto loaderOf = [](const std::string& bank, const std::string& finish) {
        return Spawn<LoadBank>([&](LoadBank& loader) {
            loader.Banks = {Ref<BankRefExt>(bank)};
            loader.Banks[0].LoadFinishEvents = {Ref(finish)};
        });
    };
    const auto left = loaderOf("Late", "Done");
    m_client.Frames(1);
    left->SetEnabled(false);
    Engine::LoaderThreads::Wait();
    m_client.Frames(2);
    EXPECT_TRUE(m_log.Errors().empty());

    loaderOf("Missing", "Hum");
    m_client.Frames(1);
    Engine::LoaderThreads::Wait();
    m_client.Frames(2);
    EXPECT_TRUE(m_log.Contains("FileNotFound"));
    EXPECT_EQ(Playing("Done") + Playing("Hum"), 0);

    // Given back and taken again before either load was reported, as a pooled effect is: the bank is loaded once
    // more, and its finish events follow that load alone.
    const auto again = loaderOf("Late", "Done");
    m_client.Frames(1);
    again->SetEnabled(false);
    again->SetEnabled(true);
    Engine::LoaderThreads::Wait();
    m_client.Frames(2);
    EXPECT_EQ(Playing("Done"), 1);
}

// Another holder keeps the bank loaded when a loader lets go of its own hold before its load is reported. The finish
// events were the loader's: they would sound on its disabled object, or, once that is gone, on the global emitter for
// the rest of the run.
TEST_F(ComponentsTest, ALoadersFinishEventsEndWithItsOwnHoldOnASharedBank) {
    Engine::SoundBank late;
    Testing::AddTone(late, "Done", kBell, 1, true);
    Ship("Late.bnk", late.Write());
    Initialize();
    const std::vector<std::function<void(LoadBank&)>> lettingGo{
        [](LoadBank& loader) { loader.SetEnabled(false); },
        [](LoadBank& loader) { loader.Owner().DestroyNow(); },
    };
    for (const auto& letGo : lettingGo) {
        const auto loader = Spawn<LoadBank>([&](LoadBank& made) {
            made.Banks = {Ref<BankRefExt>("Late")};
            made.Banks[0].LoadFinishEvents = {Ref("Done")};
        });
        m_client.Frames(1);
        AudioManager::LoadBank("Late");
        letGo(*loader);
        Engine::LoaderThreads::Wait();
        m_client.Frames(2);
        EXPECT_TRUE(Sound().IsBankLoaded("Late"));
        EXPECT_EQ(Playing("Done"), 0);
        AudioManager::UnloadBank("Late", false);
        m_client.Frames(1);
    }
}

// Two sources in one loader's trigger share its hold on the bank. The first leaving before the load is reported lets go
// of its own hold only: the second still holds the bank, and the finish events sound once, from it.
TEST_F(ComponentsTest, ALoadersFinishEventsSoundForTheSourceThatStillHoldsTheBank) {
    Engine::SoundBank late;
    Testing::AddTone(late, "Done", kBell, 1, true);
    Ship("Late.bnk", late.Write());
    Initialize();
    const auto loader = Spawn<LoadBank>([](LoadBank& made) {
        made.SetOn = TriggerCondition::ManuallyControl;
        made.Banks = {Ref<BankRefExt>("Late")};
        made.Banks[0].LoadFinishEvents = {Ref("Done")};
    });
    const auto first = Spawn<AudioEmitter3D>({});
    const auto second = Spawn<AudioEmitter3D>({});
    loader->Activate(first->Owner());
    loader->Activate(second->Owner());
    loader->Deactivate(first->Owner());
    Engine::LoaderThreads::Wait();
    m_client.Frames(2);
    EXPECT_TRUE(Sound().IsBankLoaded("Late"));
    EXPECT_EQ(Playing("Done"), 1);
    loader->Deactivate(second->Owner());
    m_client.Frames(1);
    EXPECT_FALSE(Sound().IsBankLoaded("Late"));
}

TEST_F(ComponentsTest, AZoneAndAGlobalSendEachAddATailToTheirOwnEmitters) {
    const auto local = Spawn<AudioEmitter3D>([](auto& made) {
        made.IsEnvironmentAware = true;
        AddBox(made, 1, false);
    });
    const auto global = Spawn<AudioEmitter3D>([](auto& made) { made.IsEnvironmentAware = true; });
    const auto zone = SpawnZone(kHallBus, 0);
    EXPECT_GT(TailOfClap(local->Owner()), 3e-3);
    EXPECT_LT(TailOfClap(global->Owner()), 1e-4);

    zone->GetTransform().SetPosition({100, 0, 0});
    const auto send = Spawn<GlobalAuxSend>([](auto& made) { made.AuxBuses = {Ref<AuxBusRefExt>("Hall")}; });
    EXPECT_LT(TailOfClap(local->Owner()), 1e-4);
    EXPECT_GT(TailOfClap(global->Owner()), 3e-3);
    send->SetEnabled(false);
    EXPECT_LT(TailOfClap(global->Owner()), 1e-4);
}

// A bus that is already active is not sent a second time: the room would ring twice as loud, and would take a place
// among the few sends that an object has.
TEST_F(ComponentsTest, ABusAddedTwiceIsSentOnce) {
    const auto hearer = Spawn<AudioEmitter3D>([](auto& made) {
        made.IsEnvironmentAware = true;
        made.EnvironmentSource = EnvironmentSource::Global;
    });
    const auto hall = Ref<AuxBusRefExt>("Hall");
    EmitterManager::AddAuxBuses({&hall, 1});
    const float once = TailOfClap(hearer->Owner());
    ASSERT_GT(once, 3e-3);
    EmitterManager::AddAuxBus(hall);
    EmitterManager::AddAuxBuses({&hall, 1});
    EXPECT_NEAR(TailOfClap(hearer->Owner()), once, once * 0.1);
    EmitterManager::RemoveAuxBus(hall);
    EXPECT_LT(TailOfClap(hearer->Owner()), 1e-4);
}

// A trigger reports no exit when it is destroyed, as a scene that is left destroys it with the emitter still inside.
TEST_F(ComponentsTest, AGlobalSendGoesWithItsComponent) {
    const auto emitter = Spawn<AudioEmitter3D>([](auto& made) {
        made.IsEnvironmentAware = true;
        made.EnvironmentSource = EnvironmentSource::Global;
        AddBox(made, 1, false);
    });
    for (const auto condition : {TriggerCondition::TriggerEnterExit, TriggerCondition::ManuallyControl}) {
        const auto send = Spawn<GlobalAuxSend>([&](GlobalAuxSend& made) {
            made.SetOn = condition;
            made.AuxBuses = {Ref<AuxBusRefExt>("Hall")};
            AddBox(made, 10, true);
        });
        if (condition == TriggerCondition::ManuallyControl) send->Activate(nullptr);
        EXPECT_GT(TailOfClap(emitter->Owner()), 3e-3);
        send->Owner().DestroyNow();
        EXPECT_LT(TailOfClap(emitter->Owner()), 1e-4);
    }
}

// A send zone is on while anybody is in it, as a state zone is: the first walker to leave takes the room from nobody.
// What it opened by hand as well closes when it goes.
TEST_F(ComponentsTest, ASendZoneThatTwoWalkersShareClosesWhenTheLastLeaves) {
    const auto hearer = Spawn<AudioEmitter3D>([](auto& made) {
        made.IsEnvironmentAware = true;
        made.EnvironmentSource = EnvironmentSource::Global;
    });
    const auto send = Spawn<GlobalAuxSend>([](GlobalAuxSend& made) {
        made.SetOn = TriggerCondition::TriggerEnterExit;
        made.AuxBuses = {Ref<AuxBusRefExt>("Hall")};
        AddBox(made, 10, true);
    });
    const auto walker = [this] {
        const AudioObject made = Spawn<AudioEmitter3D>([](auto& emitter) { AddBox(emitter, 1, false); })->Owner();
        m_client.Frames(2);
        return made;
    };
    const AudioObject first = walker(), second = walker();
    first->DestroyNow();
    m_client.Frames(2);
    EXPECT_GT(TailOfClap(hearer->Owner()), 3e-3);
    second->DestroyNow();
    m_client.Frames(2);
    EXPECT_LT(TailOfClap(hearer->Owner()), 1e-4);

    walker();
    send->Activate(nullptr);
    send->Owner().DestroyNow();
    EXPECT_LT(TailOfClap(hearer->Owner()), 1e-4);
}

// Nor do the setters that a contact turned on hear an exit when they are destroyed with somebody inside, as when their
// scene is left: the state stayed for the scenes after, and the bank was held once more at every visit.
TEST_F(ComponentsTest, ASetterThatAContactTurnedOnUndoesItWhenItIsDestroyed) {
    Initialize();
    AudioManager::SetState("Mood", "A");
    Spawn<AudioEmitter3D>([](auto& made) { AddBox(made, 1, false); });
    for (int visit = 0; visit < 2; ++visit) {
        const AudioObject setters = SpawnMoodZone();
        m_client.Frames(2);
        ASSERT_EQ(AudioManager::GetState("Mood"), "B");
        ASSERT_TRUE(Sound().IsBankLoaded("Outer"));
        setters->DestroyNow();
        m_client.Frames(2);
        EXPECT_EQ(AudioManager::GetState("Mood"), "A");
        EXPECT_FALSE(Sound().IsBankLoaded("Outer"));
    }
}

// A contact ends the same whichever way its walker goes, and ends once when the zone goes too in any order: the bank,
// which the code holds as well, is given back exactly once.
TEST_F(ComponentsTest, ASetterThatAContactTurnedOnUndoesItWhenTheOtherSideGoes) {
    Initialize();
    AudioManager::SetState("Mood", "A");
    using Ending = std::function<void(Engine::SceneObject & zone, Engine::SceneObject & walker)>;
    const std::pair<const char*, Ending> endings[] = {
        {"walker destroyed", [](auto&, auto& walker) { walker.DestroyNow(); }},
        {"walker made inactive", [](auto&, auto& walker) { walker.SetActive(false); }},
        {"walker, then zone destroyed",
         [](auto& zone, auto& walker) {
             walker.DestroyNow();
             zone.DestroyNow();
         }},
        {"zone, then walker destroyed",
         [](auto& zone, auto& walker) {
             zone.DestroyNow();
             walker.DestroyNow();
         }},
        {"both destroyed in one tree",
         [](auto& zone, auto& walker) {
             walker.GetTransform().SetParent(zone.GetTransform());
             zone.DestroyNow();
         }},
    };
    for (const auto& [name, end] : endings) {
        AudioManager::LoadBank("Outer");
        const AudioObject walker = Spawn<AudioEmitter3D>([](auto& made) { AddBox(made, 1, false); })->Owner();
        const AudioObject zone = SpawnMoodZone();
        m_client.Frames(2);
        ASSERT_EQ(AudioManager::GetState("Mood"), "B") << name;
        end(*zone, *walker);
        m_client.Frames(2);
        EXPECT_EQ(AudioManager::GetState("Mood"), "A") << name;
        EXPECT_TRUE(Sound().IsBankLoaded("Outer")) << name;
        if (zone) zone->DestroyNow();
        if (walker) walker->DestroyNow();
        AudioManager::UnloadBank("Outer");
        m_client.Frames(2);
        EXPECT_FALSE(Sound().IsBankLoaded("Outer")) << name;
    }
}

// A zone is on while anybody is in it. The state rule takes a state set twice as its own previous one, so a second
// walker's entry, told as a second setting, kept the zone's state for good once both had left, into the scenes after.
TEST_F(ComponentsTest, AStateZoneThatTwoWalkersShareGoesBackWhenTheLastLeaves) {
    Initialize();
    AudioManager::SetState("Mood", "A");
    const AudioObject zone = SpawnMoodZone();
    for (const bool firstLeavesFirst : {true, false}) {
        const AudioObject first = Spawn<AudioEmitter3D>([](auto& made) { AddBox(made, 1, false); })->Owner();
        m_client.Frames(2);
        const AudioObject second = Spawn<AudioEmitter3D>([](auto& made) { AddBox(made, 1, false); })->Owner();
        m_client.Frames(2);
        ASSERT_EQ(AudioManager::GetState("Mood"), "B");
        (firstLeavesFirst ? first : second)->DestroyNow();
        m_client.Frames(2);
        EXPECT_EQ(AudioManager::GetState("Mood"), "B") << firstLeavesFirst;
        (firstLeavesFirst ? second : first)->DestroyNow();
        m_client.Frames(2);
        EXPECT_EQ(AudioManager::GetState("Mood"), "A") << firstLeavesFirst;
        EXPECT_FALSE(Sound().IsBankLoaded("Outer")) << firstLeavesFirst;
    }
    zone->DestroyNow();
    m_client.Frames(2);
    EXPECT_EQ(AudioManager::GetState("Mood"), "A");
}

// Nor does a music zone: the music that it plays is heard until the last walker leaves, and then the music from
// before comes back, instead of the zone's own playing on for good as the music "from before" the second leaving.
TEST_F(ComponentsTest, AMusicZoneThatTwoWalkersShareGivesTheMusicBackWhenTheLastLeaves) {
    Initialize();
    for (const bool playLast : {true, false}) {
        AudioManager::PlayMusic("Music_Login");
        const AudioObject zone = Spawn<MusicSwitch>([&](MusicSwitch& made) {
                                     made.SetOn = TriggerCondition::TriggerEnterExit;
                                     made.OnMusic = Ref("Music_City");
                                     made.PlayLastMusic = playLast;
                                     if (!playLast) made.OffMusic = Ref("Music_Login");
                                     AddBox(made, 10, true);
                                 })->Owner();
        const AudioObject first = Spawn<AudioEmitter3D>([](auto& made) { AddBox(made, 1, false); })->Owner();
        m_client.Frames(2);
        const AudioObject second = Spawn<AudioEmitter3D>([](auto& made) { AddBox(made, 1, false); })->Owner();
        m_client.Frames(2);
        first->DestroyNow();
        auto heard = Settled();
        EXPECT_TRUE(heard.Has(kMusicCity) && !heard.Has(kMusicLogin)) << playLast;
        second->DestroyNow();
        heard = Settled();
        EXPECT_TRUE(heard.Has(kMusicLogin) && !heard.Has(kMusicCity)) << playLast;
        zone->DestroyNow();
    }
}

TEST_F(ComponentsTest, ZonesAreChosenByRankAndPassagesCrossFade) {
    const auto body = AddBox(*Spawn<AudioTag>({}), 1, false);
    AudioObjectEnvironmentData environment;
    const auto sendsAt = [&](float x) {
        environment.UpdateAuxSend(body->Owner(), {x, 0, 0});
        std::string sends;
        for (const auto& send : environment.AuxSendValues()) sends += fmt::format("{}:{} ", send.busId, send.amount);
        return sends;
    };
    const auto enter = [&](Handle<ReverbZone> zone) { environment.AddReverbZone(*zone->Collider()); };
    const auto leave = [&](Handle<ReverbZone> zone) { environment.RemoveReverbZone(*zone->Collider(), *body); };

    const auto fallback = SpawnZone(9, 0), only = SpawnZone(8, 7), west = SpawnZone(1, 5, {-7, 0, 0}),
               east = SpawnZone(2, 5, {7, 0, 0});
    fallback->IsDefault = only->ExcludeOthers = true;
    enter(fallback);
    EXPECT_EQ(sendsAt(0), "9:1 ");
    enter(west);
    enter(SpawnZone(3, 2));
    EXPECT_EQ(sendsAt(0), "3:1 1:1 ");
    enter(only);
    EXPECT_EQ(sendsAt(0), "8:1 ");
    only->DestroyNow();
    EXPECT_EQ(sendsAt(0), "3:1 1:1 ");

    // Both sides have one priority, and each is reported twice.
    environment = {};
    const auto passage = SpawnZone(0, 0);
    passage->GetTransform().SetLocalScale(Vector3(0.4f));
    passage->Owner().AddComponent<ReverbZoneConnector>()->Environments = {west, east};
    for (const auto& zone : {west, passage, east}) enter(zone);
    leave(west);
    EXPECT_EQ(sendsAt(0), "1:0.25 2:0.25 ");
    EXPECT_EQ(sendsAt(-2), "1:1 2:0 ");
    body->GetTransform().SetPosition({7, 0, 0});
    leave(passage);
    EXPECT_EQ(sendsAt(7), "2:1 ");
    leave(east);
    EXPECT_EQ(sendsAt(20), "");
}

// A passage sends for those of its zones that are among the four first by priority, and the zones' own walk fills the
// rest: a zone of low priority that the passage leads to sends nothing while four come before it.
TEST_F(ComponentsTest, APassageSendsOnlyForItsZonesAmongTheFourFirst) {
    const auto body = AddBox(*Spawn<AudioTag>({}), 1, false);
    AudioObjectEnvironmentData environment;
    const auto enter = [&](Handle<ReverbZone> zone) { environment.AddReverbZone(*zone->Collider()); };
    const auto first = SpawnZone(1, 1), far = SpawnZone(9, 9);
    enter(first);
    for (const auto& [bus, priority] : {std::pair{2, 2}, {3, 3}, {4, 4}}) enter(SpawnZone(bus, priority));
    const auto passage = SpawnZone(0, 0);
    passage->GetTransform().SetLocalScale(Vector3(0.4f));
    passage->Owner().AddComponent<ReverbZoneConnector>()->Environments = {first, far};
    enter(passage);
    environment.UpdateAuxSend(body->Owner(), {0, 0, 0});
    std::string sends;
    for (const auto& send : environment.AuxSendValues()) sends += fmt::format("{}:{} ", send.busId, send.amount);
    EXPECT_EQ(sends, "1:0.25 2:1 3:1 4:1 ");
}

// One that joins the listener's environment while a global send is active hears the send at once, and an object that is
// registered again is registered once and said to be so.
TEST_F(ComponentsTest, AnEmitterThatComesWhileAGlobalSendIsOnHearsItAtOnce) {
    const auto hall = Ref<AuxBusRefExt>("Hall");
    EmitterManager::AddAuxBuses({&hall, 1});
    const auto hearer = Spawn<AudioEmitter3D>([](auto& made) {
        made.IsEnvironmentAware = true;
        made.EnvironmentSource = EnvironmentSource::Global;
    });
    EXPECT_GT(TailOfClap(hearer->Owner()), 3e-3);
    EXPECT_TRUE(EmitterManager::RegisterAudioObject(*hearer));
    EXPECT_TRUE(EmitterManager::IsObjectRegistered(hearer->Owner()));
    EmitterManager::RemoveAuxBus(hall);
}

// The shared object is named after its event; a sound of it that does not loop stops when its last emitter goes.
TEST_F(ComponentsTest, ASharedSoundStopsWhenItsLastEmitterGoes) {
    Spawn<AudioListener3D>({});
    const auto share = [reference = Ref("Tick")](EmitterSound& emitter) {
        emitter.MultiPositionType = MultiPositionType::MultiPositionMode;
        emitter.AudioEvents = {reference};
        emitter.FadeOutTime = 0;
    };
    const auto first = Spawn<EmitterSound>(share, {1, 0, 0}), second = Spawn<EmitterSound>(share, {-1, 0, 0});
    EXPECT_TRUE(Listen(0.05).Has(kTick));
    EXPECT_TRUE(Engine::Scene::Find("Tick(MultiPos Emitter)"));
    first->SetEnabled(false);
    second->SetEnabled(false);
    EXPECT_FALSE(Settled().Has(kTick));
}

// An index whose last listener went is heard by its emitters again once it has a listener again; the default
// listener's place is that of its own components only, and each alternative listener object is named by its index.
TEST_F(ComponentsTest, AnIndexThatGetsAListenerAgainIsHeardByItsEmittersAgain) {
    Initialize(1);
    const auto first = Spawn<AudioListener3D>([](auto& listener) { listener.Index = 1; }, {500, 0, 0});
    SpawnBell({510, 0, 0}, [](auto& bell) { bell.Listeners = "1"; });
    EXPECT_GT(RightOverLeft(), 3);
    first->DestroyNow();
    EXPECT_FALSE(Settled().Has(kBell));
    Spawn<AudioListener3D>([](auto& listener) { listener.Index = 1; }, {520, 0, 0});
    EXPECT_LT(RightOverLeft(), 0.3);
    EXPECT_EQ(ListenerManager::DefaultListenerPosition(), Vector3(0));
    EXPECT_TRUE(GlobalAudioEmitter::GlobalObject()->GetTransform().Find("Alternative Listener #1"));
}

// Leaving the world map or the city stops what the placed emitters sound.
TEST_F(ComponentsTest, LeavingTheMapStopsWhatThePlacedEmittersSound) {
    Spawn<AudioListener3D>({});
    SpawnBell({10, 0, 0});
    ASSERT_TRUE(Settled().Has(kBell));
    SceneBankManager::UnloadBankByScene(GameFramework::SceneType::OuterCity,
                                        GameFramework::SceneDetailLoadingType::None);
    EXPECT_FALSE(Settled().Has(kBell));
}

}  // namespace
}  // namespace Melvane::Components
