#include <limits>

#include "engine/assets/DataAsset.h"
#include "engine/base/ByteReader.h"
#include "engine/graphics/Camera.h"
#include "engine/motion/CameraBrain.h"
#include "engine/motion/Director.h"
#include "engine/motion/TimelineTracks.h"
#include "tests/engine/motion/MotionTest.h"
#include "tests/support/common/LogCapture.h"

namespace Engine {
namespace {

class DirectorTest : public MotionTest {
protected:
    DirectorTest() { director->SetTimeline(timeline); }

    /// Bound to the director's own object unless `bound` is false.
    template <class Track>
    Track& Add(std::vector<typename Track::Clip> clips, bool bound = true) {
        const auto track = std::make_shared<Track>();
        track->clips = std::move(clips);
        timeline->tracks.push_back(track);
        if (bound) director->SetBinding(track, object);
        return *track;
    }

    /// A main camera with a brain, and below the director's object the shots "Wide" at x 10 and "Close" at x 20.
    Handle<Camera> MainCameraAndShots() {
        const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        camera->Owner().SetTag(std::string(Camera::kMainTag));
        camera->Owner().AddComponent<CameraBrain>();
        for (const auto& [name, x] : {std::pair{"Wide", 10}, {"Close", 20}}) {
            const auto shot = SceneObject::Create(name, object->GetTransform());
            shot->GetTransform().SetPosition({x, 0, 0});
            shot->AddComponent<VirtualCamera>();
        }
        return camera;
    }

    std::shared_ptr<Timeline> timeline = std::make_shared<Timeline>();
    Handle<Director> director = object->AddComponent<Director>();
};

TEST_F(DirectorTest, ItsTimeShowsTheDurationForAFrameBeforeItStops) {
    Add<MotionTrack>({{{0.5, 0}, Slide(4, 8, false, {{1, "end"}})}});
    director->Evaluate();
    EXPECT_EQ(After(0), 4);
    director->Play();
    EXPECT_EQ(After(3), 5);
    director->Pause();
    EXPECT_EQ(After(3), 5);
    director->Resume();
    EXPECT_EQ(After(3), 8);
    EXPECT_EQ(director->GetTime(), 1.5);
    EXPECT_EQ(After(1), 8);
    EXPECT_EQ(director->GetTime(), 0);
    EXPECT_FALSE(director->IsPlaying());
    EXPECT_EQ(ear->Take(), "end ");

    director->wrapMode = Director::WrapMode::Hold;
    director->initialTime = 1;
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(After(1), 7);
    After(9);
    EXPECT_EQ(director->GetTime(), 1.5);
    EXPECT_EQ(ear->Take(), "end ");
}

// A jump stays within the timeline, an authored length below 0 reads 0, a jump made while stopped is where playing
// starts, and pausing what does not play leaves it stopped.
TEST_F(DirectorTest, JumpsAndPausesKeepToTheTimeline) {
    Add<MotionTrack>({{{0, 2}, Slide(0, 4)}});
    director->initialTime = 1;
    for (const auto& [jump, time] : {std::pair{-1.0, 0.0}, {0.5, 0.5}, {5.0, 2.0}}) {
        director->SetTime(jump);
        EXPECT_EQ(director->GetTime(), time) << jump;
    }
    director->SetTime(0.5);
    director->Play();
    EXPECT_EQ(director->GetTime(), 0.5);
    director->Stop();
    director->Pause();
    EXPECT_TRUE(director->IsStopped());
    director->Play();
    EXPECT_EQ(director->GetTime(), 1);

    timeline->duration = -1;
    EXPECT_EQ(director->Duration(), 0);
}

TEST_F(DirectorTest, ClipsBlendAndTracksCanBeRebound) {
    Add<MotionTrack>({{{0, 1}, Slide(0, 4)}, {{1, 1}, Slide(10, 10), 0.5f}});
    auto& activation = Add<ActivationTrack>({{0.5, 0.5}, {1.75, 0.25}}, false);
    activation.streamName = "rebind_Gate";
    activation.target = "Missing";
    // Neither an empty path nor one to nothing drives the director's own object, which would switch it off.
    Add<ActivationTrack>({{1, 1}}, false).streamName = "rebind_Absent";
    const auto gate = SceneObject::Create("Gate");
    director->wrapMode = Director::WrapMode::Hold;
    director->Play();
    After(1);
    EXPECT_TRUE(gate->ActiveSelf());
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_TRUE(director->IsPlaying());

    director->SetBinding("rebind_Gate", gate);
    for (const auto& [x, isActive] :
         {std::pair{2, true}, {3, true}, {4, false}, {7, false}, {10, false}, {10, true}, {10, true}, {10, true}}) {
        EXPECT_EQ(After(1), x);
        EXPECT_EQ(gate->ActiveSelf(), isActive) << director->GetTime();
    }
}

TEST_F(DirectorTest, AnActivationTrackWithNoClipsLeavesItsObjectAsItWas) {
    Add<MotionTrack>({{{0, 1}, Slide(0, 4)}});
    const auto shown = SceneObject::Create("Shown"), hidden = SceneObject::Create("Hidden");
    hidden->SetActive(false);
    for (const auto& target : {shown, hidden}) {
        Add<ActivationTrack>({}, false);
        director->SetBinding(timeline->tracks.back(), target);
    }
    director->Play();
    for (int step = 0; step < 5; ++step) {
        After(1);
        EXPECT_TRUE(shown->ActiveSelf()) << step;
        EXPECT_FALSE(hidden->ActiveSelf()) << step;
    }
}

TEST_F(DirectorTest, SignalsComeOnceAndNotForWhatIsJumpedOver) {
    Add<SignalTrack>({{{0}, "first"}, {{0.5}, "second"}, {{1}, "skipped"}, {{2}, "last"}});
    director->Evaluate();
    director->Play();
    After(3);
    director->SetTime(director->Duration() - 0.01);
    After(4);
    EXPECT_EQ(ear->Take(), "first second last ");

    const Testing::LogCapture log;
    Add<SignalTrack>({{{0}, "too late"}});
    ear->onMessage = [&] { director->Stop(); };
    director->Play();
    After(2);
    EXPECT_EQ(ear->Take(), "first ");
    ear->onMessage = [&] { object->DestroyNow(); };
    director->Play();
    After(2);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(DirectorTest, ShotsBlendTheMainCameraWhileItsBrainIsOn) {
    const auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->Owner().SetTag(std::string(Camera::kMainTag));
    const auto brain = camera->Owner().AddComponent<CameraBrain>();
    for (const auto& [name, x, fieldOfView] : {std::tuple{"Wide", 10, 80.0f}, {"Close", 20, 20.0f}}) {
        const auto shot = SceneObject::Create(name, object->GetTransform());
        shot->GetTransform().SetPosition({x, 0, 0});
        shot->AddComponent<VirtualCamera>()->fieldOfView = fieldOfView;
    }
    Add<ShotTrack>({{{0, 1}, "Wide", 0.5f}, {{1, 1}, "Close", 0.5f}});
    const auto viewAfter = [&](int steps) {
        After(steps);
        return Vector2(camera->GetTransform().Position().x, camera->FieldOfView());
    };

    director->Play();
    EXPECT_EQ(viewAfter(1), Vector2(5, 70));
    EXPECT_EQ(viewAfter(1), Vector2(10, 80));
    EXPECT_EQ(viewAfter(3), Vector2(15, 50));
    brain->SetEnabled(false);
    EXPECT_EQ(viewAfter(1), Vector2(15, 50));
    brain->SetEnabled(true);
    EXPECT_EQ(viewAfter(3), Vector2(20, 20));
    camera->SetFieldOfView(45);
    EXPECT_EQ(viewAfter(1).y, 45);
}

class ShotTracksInEitherOrder : public DirectorTest, public testing::WithParamInterface<bool> {};

// A track of shots that has none at the time, or none at all, leaves the camera to the others, and one whose shot ends
// in the frame where another's begins takes nothing from that one, whichever of the two the timeline lists first.
TEST_P(ShotTracksInEitherOrder, ATrackWithoutAShotAtTheTimeLeavesTheCameraToAnother) {
    const auto camera = MainCameraAndShots();
    const std::vector<Shot> wide{{{0, 2}, "Wide"}}, close{{{2, 1}, "Close"}};
    Add<ShotTrack>(GetParam() ? close : wide);
    Add<ShotTrack>({});
    Add<ShotTrack>(GetParam() ? wide : close);
    director->Play();
    for (const auto& [steps, cameraX] : {std::pair{1, 10}, {4, 10}, {3, 20}, {1, 20}}) {
        After(steps);
        EXPECT_EQ(camera->GetTransform().Position().x, cameraX) << director->GetTime();
    }
}

INSTANTIATE_TEST_SUITE_P(DirectorTest, ShotTracksInEitherOrder, testing::Bool());

// A timeline from another packer may list a track's clips in any order: each still plays from its own start, and a
// shot blends from the one before it in time.
TEST_F(DirectorTest, ClipsAndShotsListedOutOfOrderPlayAtTheirStarts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Add<MotionTrack>({{{1, 1}, Slide(10, 10), 0.5f}, {{nan, 1}, Slide(99, 99)}, {{0, 1}, Slide(0, 4)}});
    const auto camera = MainCameraAndShots();
    Add<ShotTrack>({{{1, 1}, "Close", 0.5f}, {{nan, 1}, "Wide", 0.5f}, {{0, 1}, "Wide", 0.5f}});
    director->Play();
    for (const auto& [x, cameraX] : {std::pair{1, 5}, {2, 10}, {3, 10}, {4, 10}, {7, 15}, {10, 20}}) {
        EXPECT_EQ(After(1), x);
        EXPECT_EQ(camera->GetTransform().Position().x, cameraX) << director->GetTime();
    }
}

// A timeline that lasted forever would never end, so its player's completion would never come and what waits for it
// would wait for good; a clip's endless or missing time would do the same, or sort the track into no order. Such a
// file is refused as it is read, as an animation of such a length is.
TEST(TimelineFile, TimesThatAreNoFiniteNumberAreRefused) {
    struct NoReferences : ReferenceResolver {
        // Tracks are written in place, as a packed timeline has them.
        std::shared_ptr<Object> ResolveAsset(const Value& track, const std::type_info&) override {
            return DataAsset::From(track, *this);
        }
        Handle<SceneObject> ResolveObject(const Value&) override { return nullptr; }
    } resolver;
    const auto read = [&resolver](Value duration, Value start, Value length) {
        const Value::Record clip{{"start", start}, {"duration", length}};
        const Value::Record track{{"class", "ActivationTrack"}, {"clips", Value::List{Value(clip)}}};
        return std::dynamic_pointer_cast<Timeline>(DataAsset::From(
            Value::Record{{"duration", duration}, {"tracks", Value::List{Value(track)}}}, resolver, "Timeline"));
    };
    EXPECT_EQ(read(6.0, 1.0, 2.0)->Duration(), 6);
    EXPECT_EQ(read(Value(), 1.0, 2.0)->Duration(), 3);
    EXPECT_EQ(read(-1.0, 1.0, 2.0)->Duration(), 0);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    for (const double bad : {inf, -inf, nan}) {
        EXPECT_THROW(read(bad, 1.0, 2.0), FormatError) << bad;
        EXPECT_THROW(read(6.0, bad, 2.0), FormatError) << bad;
        EXPECT_THROW(read(6.0, 1.0, bad), FormatError) << bad;
    }
}

}  // namespace
}  // namespace Engine
