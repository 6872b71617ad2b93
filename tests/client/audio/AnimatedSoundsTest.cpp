#include "client/audio/components/AudioState.h"
#include "client/audio/components/LegacyAnimationSound.h"
#include "client/audio/components/SoundTimeline.h"
#include "client/audio/components/TimelineSound.h"
#include "engine/motion/AnimationPlayer.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Director.h"
#include "tests/client/audio/AudioTest.h"

namespace Melvane::Components {
namespace {

using namespace Engine;

class AnimatedSoundsTest : public AudioTest {
protected:
    static std::shared_ptr<AnimationClip> Clip(float length, std::vector<AnimationEvent> events = {}) {
        return std::make_shared<AnimationClip>(AnimationClipData{length, false, {}, std::move(events)});
    }

    static AudioEventRefExt StoppedAtTheEnd(const std::string& name) {
        auto event = Ref<AudioEventRefExt>(name);
        event.StopOnDisable = true;
        event.FadeOutTime = 0;
        return event;
    }
};

TEST_F(AnimatedSoundsTest, ClipEventsChooseByStateAndAnimatorState) {
    const std::tuple<const char*, const char*, int, int> cases[] = {
        {"PlaySound", "Hum", 0, 1},        {"PlaySound", "Hum", 1, 1},           {"PlaySound", "Hum", 2, 0},
        {"PlaySound", "Hum.WalkIn", 0, 0}, {"PlaySound", "Hum.Walk.Idle", 9, 2}, {"PlayVoice", "Hum", 1, 1},
        {"PlayVoice", "Hum", 2, 0},
    };
    for (const auto& [function, text, integer, plays] : cases) {
        const auto controller = std::make_shared<AnimatorController>();
        // By the time that the event is sent, the animator has moved on.
        const Value argument = Value::Record{{"text", text}, {"integer", integer}};
        controller->states = {{"Idle", Clip(0.1f, {{0.1f, function, argument}}), 1, {{"Next"}}}, {"Next"}};
        Spawn<AnimationSound>({})->Owner().AddComponent<Animator>()->SetController(controller);
        m_client.Frames(6);
        EXPECT_EQ(Playing("Hum"), plays) << function << " " << text << " " << integer;
        Sound().StopAll();
    }
}

TEST_F(AnimatedSoundsTest, AStateSoundsWhileItLastsOnEachOfItsAnimators) {
    const auto state = std::make_shared<AudioState>();
    state->EnterEvents = {StoppedAtTheEnd("Hum")};
    state->EnterSwitches = {Ref<SwitchRef>("Stone", "Ground")};
    state->ExitStates = {Ref<StateRef>("B", "Mood")};
    const auto controller = std::make_shared<AnimatorController>();
    controller->states = {{"Run", nullptr, 1, {}, {state}}, {"Rest"}};

    std::vector<Handle<Animator>> animators;
    for (int count = 0; count < 2; ++count) {
        animators.push_back(Spawn<AnimationSound>({})->Owner().AddComponent<Animator>());
        animators.back()->SetController(controller);
    }
    EXPECT_TRUE(Settled().Has(kHumOnStone));
    for (const int left : {1, 0}) {
        animators[1 - left]->Play("Rest");
        m_client.Frames(2);
        EXPECT_EQ(Playing("Hum"), left);
    }
    EXPECT_EQ(AudioManager::GetState("Mood"), "B");
}

// An animator that goes in the middle of a state, its object destroyed or put away, or itself destroyed (a script may
// destroy any component), has left that state: what the state started and asked to stop goes, and its exit states are
// set. Its loop plays on the global emitter when the object is no emitter, and would otherwise play on for good.
TEST_F(AnimatedSoundsTest, AnAnimatorThatGoesInTheMiddleOfAStateLeavesIt) {
    Initialize();
    const auto state = std::make_shared<AudioState>();
    state->EnterEvents = {StoppedAtTheEnd("Hum")};
    state->ExitStates = {Ref<StateRef>("B", "Mood")};
    const auto controller = std::make_shared<AnimatorController>();
    controller->states = {{"Run", nullptr, 1, {}, {state}}, {"Rest"}};
    for (const std::string_view gone : {"object destroyed", "put away", "animator destroyed"}) {
        AudioManager::SetState("Mood", "A");
        const Handle<SceneObject> walker = SceneObject::Create("Walker");
        const Handle<Animator> animator = walker->AddComponent<Animator>();
        animator->SetController(controller);
        m_client.Frames(2);
        ASSERT_EQ(Playing("Hum"), 1);
        if (gone == "object destroyed") walker->Destroy();
        if (gone == "put away") walker->SetActive(false);
        if (gone == "animator destroyed") animator->Destroy();
        m_client.Frames(2);
        EXPECT_EQ(Playing("Hum"), 0) << gone;
        EXPECT_EQ(AudioManager::GetState("Mood"), "B");
        Sound().StopAll();
    }
}

// A state gives the object's movement sound its own on entry, None too, and keeps it there once the animator has left,
// unless it is to reset it: a clip event of the next state then hears which it is.
TEST_F(AnimatedSoundsTest, AStateLeavesItsMovementSoundBehindUnlessItResetsIt) {
    const struct {
        AnimationAudioState state;
        bool reset;
        int integer, plays;
    } cases[] = {{AnimationAudioState::None, false, 3, 1},
                 {AnimationAudioState::WalkIn, false, 2, 1},
                 {AnimationAudioState::WalkIn, true, 3, 1},
                 {AnimationAudioState::WalkIn, true, 2, 0}};
    for (const auto& each : cases) {
        const auto state = std::make_shared<AudioState>();
        state->AnimationAudioState = each.state;
        state->ResetStateOnExit = each.reset;
        const Value argument = Value::Record{{"text", "Hum"}, {"integer", each.integer}};
        const auto controller = std::make_shared<AnimatorController>();
        controller->states = {{"Enter", Clip(0.1f), 1, {{"After", {}, {}, 0}}, {state}},
                              {"After", Clip(0.3f, {{0.1f, "PlaySound", argument}})}};
        Spawn<AnimationSound>({})->Owner().AddComponent<Animator>()->SetController(controller);
        m_client.Frames(12);
        EXPECT_EQ(Playing("Hum"), each.plays) << &each - cases;
        Sound().StopAll();
    }
}

// Leaving a state stops what it was asked to stop before it posts its exit events, so that one of them may start the
// same sound again.
TEST_F(AnimatedSoundsTest, LeavingAStateStopsBeforeItPostsItsExitEvents) {
    const auto state = std::make_shared<AudioState>();
    state->EnterEvents = {StoppedAtTheEnd("Hum")};
    state->ExitEvents = {Ref("Hum")};
    const auto controller = std::make_shared<AnimatorController>();
    controller->states = {{"Run", nullptr, 1, {}, {state}}, {"Rest"}};
    const auto animator = Spawn<AnimationSound>({})->Owner().AddComponent<Animator>();
    animator->SetController(controller);
    m_client.Frames(2);
    ASSERT_EQ(Playing("Hum"), 1);
    animator->Play("Rest");
    m_client.Frames(2);
    EXPECT_EQ(Playing("Hum"), 1) << "the exit event's own";
}

TEST_F(AnimatedSoundsTest, ASharedClipIsGivenEachSoundOnce) {
    const auto clip = Clip(2);
    clip->SetName("Swing");
    for (const int frameRate : {0, 30, 60}) {
        Spawn<LegacyAnimationSound>([&](LegacyAnimationSound& sound) {
            sound.FrameRate = frameRate;
            sound.AudioEvents = {{"Swing", 45, AudioEventAction::Play, Ref("Hum")}, {"Other", 0, {}, Ref("Bell")}};
            sound.Owner().AddComponent<AnimationPlayer>()->SetClips({clip});
        });
    }
    m_client.Frames(43);
    EXPECT_EQ(Playing("Hum"), 0);
    m_client.Frames(4);
    EXPECT_EQ(Playing("Hum"), 3);
    EXPECT_EQ(clip->Events().size(), 1u);
}

// A clip may start a loop and stop it again, or sound one step twice: every record of a table is written, and only a
// second object on the same clip, which finds them there already, writes nothing.
TEST_F(AnimatedSoundsTest, AClipThatStartsAndStopsOneSoundGetsBothOnceWhateverShareIt) {
    const auto clip = Clip(2);
    clip->SetName("Swing");
    for (int object = 0; object < 2; ++object) {
        Spawn<LegacyAnimationSound>([&](LegacyAnimationSound& sound) {
            sound.AudioEvents = {{"Swing", 15, AudioEventAction::Play, Ref("Hum")},
                                 {"Swing", 30, AudioEventAction::Stop, Ref("Hum")},
                                 {"Swing", 3, AudioEventAction::Play, Ref("Clap")},
                                 {"Swing", 9, AudioEventAction::Play, Ref("Clap")}};
            sound.Owner().AddComponent<AnimationPlayer>()->SetClips({clip});
        });
    }
    m_client.Frames(20);
    EXPECT_EQ(clip->Events().size(), 4u);
    EXPECT_EQ(Playing("Hum"), 2);
    m_client.Frames(25);
    EXPECT_EQ(Playing("Hum"), 0) << "the loop is stopped where the clip says";
}

// An object that a script makes in the middle of a frame plays its clip in that frame, before the frame's starts: the
// sounds of the clip's first moments are written in time for them, as they are for one made between frames.
TEST_F(AnimatedSoundsTest, AClipsFirstSoundsAreHeardOnAnObjectMadeInTheMiddleOfAFrame) {
    struct Maker : ScriptComponent {
        void OnUpdate() override {
            if (make) std::exchange(make, {})();
        }
        std::function<void()> make;
    };
    for (const int frame : {0, 1}) {
        const auto clip = Clip(2);
        clip->SetName("Swing");
        const auto maker = SceneObject::Create("Maker")->AddComponent<Maker>();
        maker->make = [&] {
            Spawn<LegacyAnimationSound>([&](LegacyAnimationSound& sound) {
                sound.AudioEvents = {{"Swing", frame, AudioEventAction::Play, Ref("Hum")}};
                sound.Owner().AddComponent<AnimationPlayer>()->SetClips({clip});
            });
        };
        m_client.Frames(5);
        EXPECT_EQ(Playing("Hum"), 1) << frame;
        EXPECT_EQ(clip->Events().size(), 1u) << frame;
        Sound().StopAll();
    }
}

// A table that the content ships switched off writes nothing into the shared clip, which would sound it for every
// object that plays the clip, until it is switched on and starts.
TEST_F(AnimatedSoundsTest, ASwitchedOffTableWritesNothingUntilItStarts) {
    const auto clip = Clip(2);
    clip->SetName("Swing");
    const auto sound = Spawn<LegacyAnimationSound>([&](LegacyAnimationSound& sound) {
        sound.SetEnabled(false);
        sound.AudioEvents = {{"Swing", 3, AudioEventAction::Play, Ref("Hum")}};
        sound.Owner().AddComponent<AnimationPlayer>()->SetClips({clip});
    });
    m_client.Frames(10);
    EXPECT_TRUE(clip->Events().empty());
    EXPECT_EQ(Playing("Hum"), 0);
    sound->SetEnabled(true);
    m_client.Frames(1);
    EXPECT_EQ(clip->Events().size(), 1u) << "written at its start";
}

// The player's animation plays the player's variant of a sound, and its stop stops that variant.
TEST_F(AnimatedSoundsTest, ThePlayersStopEndsThePlayersVariant) {
    const auto sound = Spawn<AnimationSound>({});
    sound->SetUnderPlayerControl(true);
    m_client.Frames(1);
    sound->PlaySound(Value::Record{{"text", "Tick"}, {"integer", 0}});
    ASSERT_EQ(Playing("Tick_PC"), 1);
    sound->StopSound("Tick");
    Listen(0.25);
    EXPECT_EQ(Playing("Tick_PC"), 0);
}

// A timeline's emitter stops what plays on its object when it is switched off, whatever its template says.
TEST_F(AnimatedSoundsTest, ATimelinesEmitterStopsItsSoundsWhenSwitchedOff) {
    const auto timeline = Spawn<TimelineSound>([](TimelineSound& made) { made.StopOnDestroy = false; });
    m_client.Frames(1);
    AudioManager::PlaySound("Hum", timeline->Owner());
    ASSERT_EQ(Playing("Hum"), 1);
    timeline->SetEnabled(false);
    Settled();
    EXPECT_EQ(Playing("Hum"), 0);
}

TEST_F(AnimatedSoundsTest, ATimelineClipPausedMidwayStartsOnceAndEndsOnce) {
    const auto clip = std::make_shared<SoundTimelineClip>();
    clip->StartEvents = {StoppedAtTheEnd("Hum")};
    clip->EndEvents = {Ref("Bell")};
    clip->StartStates = {Ref<StateRefExt>("B", "Mood")};
    clip->EmitterIndex = 1;
    const auto track = std::make_shared<SoundTimelineTrack>();
    track->clips = {{{1, 1}, clip}};
    const auto timeline = std::make_shared<Timeline>();
    timeline->tracks = {track};

    const AudioObject speaker = Spawn<AudioEmitter3D>({})->Owner();
    AudioManager::SetSwitch("Ground/Stone", speaker);
    const auto director =
        Spawn<TimelineSound>([&](auto& sound) { sound.Emitters = {speaker}; })->Owner().AddComponent<Director>();
    director->SetTimeline(timeline);
    const auto after = [&](int frames) {
        m_client.Frames(frames);
        return fmt::format("{} {} {}", Playing("Hum"), Playing("Bell"), AudioManager::GetState("Mood"));
    };

    director->Play();
    EXPECT_EQ(after(40), "1 0 B");
    director->Pause();
    EXPECT_TRUE(Settled().Has(kHumOnStone));
    director->Resume();
    EXPECT_EQ(after(5), "1 0 B");
    EXPECT_EQ(after(30), "0 1 None");

    director->Play();
    EXPECT_EQ(after(40), "1 1 B");
    director->Pause();
    director->Stop();
    EXPECT_EQ(after(2).substr(0, 3), "0 2");
}

// Jumps of the playhead, as the city's skips and loops make them. A clip that has begun ends once, when the playhead is
// past its end or the director stops; one that is jumped over, or scrubbed back into, does not begin again.
TEST_F(AnimatedSoundsTest, ATimelineClipJumpedAboutStartsAndEndsAtMostOnce) {
    struct Case {
        const char* what;
        double from, to;
        const char* afterJump;
        const char* atTheEnd;
    };
    const Case cases[] = {
        {"skipped past its end", 1.5, 3.5, "0 1", "0 1"},
        {"scrubbed back before it", 1.5, 0.5, "1 0", "0 1"},
        {"scrubbed back inside it", 1.8, 1.2, "1 0", "0 1"},
        {"jumped over", 0.5, 3.5, "0 0", "0 0"},
        {"jumped into", 0.5, 1.5, "1 0", "0 1"},
        // The playhead has moved on from 0 by the time that the clip hears of it.
        {"rewound to 0", 1.5, 0, "1 0", "0 1"},
    };
    for (const auto& [what, from, to, afterJump, atTheEnd] : cases) {
        const auto clip = std::make_shared<SoundTimelineClip>();
        clip->StartEvents = {StoppedAtTheEnd("Hum")};
        clip->EndEvents = {Ref("Bell")};
        const auto track = std::make_shared<SoundTimelineTrack>();
        track->clips = {{{1, 1}, clip}, {{3, 1}, std::make_shared<SoundTimelineClip>()}};
        const auto timeline = std::make_shared<Timeline>();
        timeline->tracks = {track};
        const auto director = Spawn<TimelineSound>({})->Owner().AddComponent<Director>();
        director->SetTimeline(timeline);
        director->Play();
        const auto counts = [] { return fmt::format("{} {}", Playing("Hum"), Playing("Bell")); };

        m_client.Frames(Math::RoundToInt(from * 30) + 1);
        director->SetTime(to);
        m_client.Frames(2);
        EXPECT_EQ(counts(), afterJump) << what;
        m_client.Frames(150);
        EXPECT_TRUE(director->IsStopped()) << what;
        EXPECT_EQ(counts(), atTheEnd) << what;
        director->Owner().Destroy();
        Sound().StopAll();
        m_client.Frames(1);
    }
}

// A clip ends where it ends, whoever else plays its settings: a track may give one clip asset, read from a file of its
// own, two places, and a clip on the track for the game's own clips has no track to tell it where it ends.
TEST_F(AnimatedSoundsTest, ATimelineClipEndsAtItsOwnEndWhereverItsSettingsComeFrom) {
    for (const bool isSoundTrack : {true, false}) {
        const auto clip = std::make_shared<SoundTimelineClip>();
        clip->StartEvents = {StoppedAtTheEnd("Hum")};
        clip->EndEvents = {Ref("Bell")};
        std::shared_ptr<BehaviourTrack> track = std::make_shared<SoundTimelineTrack>();
        if (!isSoundTrack) track = std::make_shared<BehaviourTrack>();
        track->clips = {{{1, 1}, clip}, {{3, 1}, clip}};
        const auto timeline = std::make_shared<Timeline>();
        timeline->tracks = {track};
        const auto director = Spawn<TimelineSound>({})->Owner().AddComponent<Director>();
        director->SetTimeline(timeline);
        director->Play();
        const auto counts = [&](int frames) {
            m_client.Frames(frames);
            return fmt::format("{} {}", Playing("Hum"), Playing("Bell"));
        };

        EXPECT_EQ(counts(45), "1 0") << isSoundTrack;
        director->Pause();
        EXPECT_EQ(counts(2), "1 0") << isSoundTrack << ": paused inside the first";
        director->Resume();
        EXPECT_EQ(counts(30), "0 1") << isSoundTrack << ": past the first";
        EXPECT_EQ(counts(30), "1 1") << isSoundTrack << ": inside the second";
        EXPECT_EQ(counts(40), "0 2") << isSoundTrack << ": past the second";
        director->Owner().Destroy();
        Sound().StopAll();
        m_client.Frames(1);
    }
}

// A clip sounds from the entry of its 1-based index among the player's emitters, from the player's own object when the
// index lies outside them; at its end it resets its start states before it sets its end states.
TEST_F(AnimatedSoundsTest, ATimelineClipSoundsFromItsEmitterAndResetsBeforeItsEndStates) {
    const AudioObject plain = Spawn<AudioEmitter3D>({})->Owner(), stone = Spawn<AudioEmitter3D>({})->Owner();
    AudioManager::SetSwitch("Ground/Stone", stone);
    for (const auto& [index, onStone] : {std::pair{1, false}, {2, true}, {3, false}, {0, false}}) {
        auto start = Ref<StateRefExt>("B", "Mood");
        start.ResetOnDisable = true;
        const auto clip = std::make_shared<SoundTimelineClip>();
        clip->StartEvents = {StoppedAtTheEnd("Hum")};
        clip->StartStates = {start};
        clip->EndStates = {Ref<StateRef>("A", "Mood")};
        clip->EmitterIndex = index;
        const auto track = std::make_shared<SoundTimelineTrack>();
        track->clips = {{{0.1, 0.5}, clip}};
        const auto timeline = std::make_shared<Timeline>();
        timeline->tracks = {track};
        const auto director = Spawn<TimelineSound>([&](auto& sound) {
                                  sound.Emitters = {plain, stone};
                              })
                                  ->Owner()
                                  .AddComponent<Director>();
        director->SetTimeline(timeline);
        director->Play();
        m_client.Frames(10);
        EXPECT_EQ(Settled().Has(kHumOnStone), onStone) << index;
        m_client.Frames(20);
        EXPECT_EQ(AudioManager::GetState("Mood"), "A") << index;
        director->Owner().Destroy();
        Sound().StopAll();
        m_client.Frames(1);
    }
}

}  // namespace
}  // namespace Melvane::Components
