/*
 * Makes small videos in memory and checks that the player, the decoder and the reader show, sound,
 * loop and fail as they should. The fixture's player writes a word into one string for each event
 * it raises, so a test can compare the whole order of events at once. Time passes only as a test
 * runs frames or sleeps, and the waits have an upper bound so that a stuck video fails its test.
 * The tests of the decoder and the reader use those classes directly, without a scene.
 */
#include <algorithm>
#include <random>
#include <stdexcept>
#include <thread>

#include "engine/graphics/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoReader.h"
#include "engine/video/VideoWriter.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/graphics/DrawingTest.h"

namespace Engine {
namespace {

using namespace Testing;

/// One second with a tone. The lower half is blue; the upper is red, and green from half time.
const Bytes& TestVideo() {
    // Encoded once, on the first call, and shared after that. Callers may pair iterators from
    // separate calls, since each call returns the same object.
    static const Bytes file = [] {
        std::vector<int16_t> tone(44'100);
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(8000 * std::sin(i * 0.06));
        const auto picture = [](int frame) {
            Image image{50, 50};
            // The rows run from the bottom up: pixels 0 to 1,249 are the lower 25 rows and blue.
            // Frames 0 to 4 have red above them, frames 5 to 9 green.
            for (int i = 0; i < 50 * 50; ++i) {
                const Color32 c = (i < 50 * 25 ? kBlue : frame < 5 ? kRed : kGreen).ToColor32();
                image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, c.a});
            }
            return image;
        };
        return WriteVideo({.frameCount = 10, .frameRate = 10, .picture = picture, .sound = tone});
    }();
    return file;
}

/// Grey pictures for `frames / frameRate` seconds, with a tone for `soundSeconds`.
Bytes VideoWithSound(int frames, int frameRate, int soundSeconds) {
    std::vector<int16_t> tone(static_cast<size_t>(soundSeconds) * 44'100);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(8000 * std::sin(i * 0.06));
    const auto picture = [](int) { return Image{16, 16, Bytes(16 * 16 * 4, 128)}; };
    return WriteVideo({.frameCount = frames, .frameRate = frameRate, .picture = picture, .sound = tone});
}

// Counts the values of all channels together: with two channels at 44,100 Hz, 88,200 values make
// one second.
double Seconds(const VideoReader::Sound& sound) {
    return static_cast<double>(sound.size()) / VideoReader::kChannels / VideoReader::kSampleRate;
}

class VideoTest : public DrawingTest {
protected:
    // Each word ends in a space, so that the tests can match the latest events with ends_with.
    VideoTest() {
        player->Prepared.Add([this] { events += "prepared "; });
        player->Started.Add([this] { events += "started "; });
        player->EndReached.Add([this] { events += "end "; });
        player->Failed.Add([this](const std::string&) { events += "failed "; });
    }

    // Forgets the earlier events first, so that what a test then reads belongs to this file alone.
    void Play(const Bytes& file) {
        events.clear();
        player->SetSource(std::make_shared<MemoryStream>(file));
        player->Play();
    }

    // Runs frames until the condition holds, 3,000 at most, sleeping a millisecond before each so
    // that decoding gets real time. The condition is asked once more for the result, so it must
    // not change anything.
    bool Until(const std::function<bool()>& condition) {
        for (int frame = 0; frame < 3000 && !condition(); ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame();
        }
        return condition();
    }

    Handle<VideoPlayer> player = SceneObject::Create()->AddComponent<VideoPlayer>();
    std::string events;
};

TEST_F(VideoTest, PlaysRightWayUpOverACameraThatSeesNothing) {
    // With no layer drawn by the camera, the colours read below can come only from the video.
    camera->SetCullingMask(0);
    Play(TestVideo());
    ASSERT_TRUE(Until([&] { return player->IsPlaying(); }));
    EXPECT_EQ(player->Info().Duration(), 1);
    EXPECT_TRUE(Looks(At(0, 0.5f), kRed, 0.05f));
    EXPECT_TRUE(Looks(At(0, -0.5f), kBlue, 0.05f));

    player->SetAlpha(0.5f);
    ASSERT_TRUE(Until([&] { return !player->IsPlaying(); }));
    // The last picture stays up after the end, here at half strength over black.
    EXPECT_TRUE(Looks(At(0, 0.5f), kGreen * 0.5f, 0.05f));
    EXPECT_EQ(events, "prepared started end ");
    player->SetEnabled(false);
    player->Play();
    Frame();
    EXPECT_TRUE(Looks(At(0, 0.5f), kBlack));
}

TEST_F(VideoTest, LoopsUntilAHandlerDestroysIt) {
    player->SetLooping(true);
    // The fixture's own handler was added first, so the third "end " is already written when this
    // one looks. The player is then destroyed from within its own event.
    player->EndReached.Add([this] {
        if (events.ends_with("end end end ")) player->Owner().DestroyNow();
    });
    Play(TestVideo());
    EXPECT_TRUE(Until([&] { return !player; }));
    EXPECT_EQ(events, "prepared started end end end ");
}

TEST_F(VideoTest, ASoundTrackThatOutrunsItsPicturesEndsWithThem) {
    player->SetLooping(true);
    player->EndReached.Add([this] {
        if (events.ends_with("end end ")) player->Stop();
    });
    // Two seconds of pictures against thirty of sound.
    Play(VideoWithSound(20, 10, 30));
    EXPECT_TRUE(Until([&] { return events.ends_with("end end "); }));
    EXPECT_EQ(events, "prepared started end end ");
}

TEST(VideoDecoder, HoldsAFewSecondsOfSoundAndNonePastThePictures) {
    // Eight pictures ahead are eight seconds here; the sound runs twice as long as they do.
    VideoDecoder decoder(std::make_shared<MemoryStream>(VideoWithSound(12, 1, 24)));
    for (int wait = 0; wait < 10'000 && !decoder.Info(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(decoder.Info());
    // Nothing is taken meanwhile, so the decoder can fill up to its limit.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    double heard = Seconds(decoder.TakeSound(false));
    EXPECT_LE(heard, VideoDecoder::kSoundHeld + 0.1);

    // All of the first pass, and a while longer to see whether more comes.
    const auto TakeAll = [&] {
        // Pictures must be taken too: twelve are more than the eight held ahead, and untaken ones
        // would keep the sound from coming to its end.
        decoder.TakePicture(INFINITY);
        heard += Seconds(decoder.TakeSound(false));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    // Stops just short of the twelve seconds expected; the 300 further rounds would then show any
    // sound beyond the pictures.
    for (int wait = 0; wait < 10'000 && heard < 11.9; ++wait) TakeAll();
    for (int wait = 0; wait < 300; ++wait) TakeAll();
    EXPECT_TRUE(decoder.TakeEnd());
    EXPECT_NEAR(heard, 12, 0.05);
    EXPECT_FALSE(decoder.Failure());
}

TEST(VideoReader, GivesTheSoundInEveryPass) {
    VideoReader reader(std::make_shared<MemoryStream>(TestVideo()));
    for (int pass = 0; pass < 2; ++pass) {
        VideoReader::Sound all;
        // The second pass goes on with the same reader after its End, without reopening the
        // stream.
        for (auto piece = reader.Next(); !std::holds_alternative<VideoReader::End>(piece); piece = reader.Next()) {
            if (const auto* sound = std::get_if<VideoReader::Sound>(&piece))
                all.insert(all.end(), sound->begin(), sound->end());
        }
        EXPECT_NEAR(all.size() / 2.0, 44'100, 2100);
        // Half the tone's peak of 8,000, which leaves room for lossy coding but rules out silence.
        EXPECT_GT(std::ranges::max(all), 4000);
    }
}

TEST(VideoReader, AStreamThatFailsMidwayEndsTheVideoWithItsError) {
    /// Throws past the middle, as a file that can't be opened again does.
    struct Failing final : Stream {
        uint64_t Length() const override { return TestVideo().size(); }
        size_t ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
            // Judged by where a read ends: of 1,000 bytes, 100 read from 400 still succeed, but
            // from 401 they throw.
            if (offset + buffer.size() > Length() / 2) throw std::runtime_error("the disk went away");
            std::copy_n(TestVideo().begin() + static_cast<std::ptrdiff_t>(offset), buffer.size(), buffer.begin());
            return buffer.size();
        }
    };
    const LogCapture log;
    std::string crossed;
    try {
        VideoReader reader(std::make_shared<Failing>());
        // The bound keeps a reader that never gives End from hanging the test.
        for (int piece = 0; piece < 100 && !std::holds_alternative<VideoReader::End>(reader.Next()); ++piece) {
        }
    } catch (const std::exception& error) {
        // The reader may refuse the file in its own words, but the stream's error must not cross the decoder.
        crossed = error.what();
    }
    EXPECT_NE(crossed, "the disk went away");
    EXPECT_TRUE(log.Contains("the disk went away"));
}

TEST_F(VideoTest, DamagedFilesFailOrEndButNeverHang) {
    Play(Bytes(TestVideo().begin(), TestVideo().begin() + TestVideo().size() / 2));
    ASSERT_TRUE(Until([&] { return !events.empty(); }));
    EXPECT_EQ(events, "failed ");

    // A fixed seed damages the same bits in every run.
    std::mt19937 random(1);
    player->SetSpeed(10);
    for (int round = 0; round < 60; ++round) {
        Bytes file = TestVideo();
        // Odd rounds flip bits only in the last 2,000 bytes, even rounds anywhere in the file. A
        // remainder of 0 picks the last byte.
        for (int flip = 0; flip < 6; ++flip)
            file[file.size() - 1 - random() % (round % 2 ? 2000 : file.size())] ^= 1 << random() % 8;
        Play(file);
        ASSERT_TRUE(Until([&] { return events.ends_with("failed ") || events.ends_with("end "); })) << round;
    }
}

}  // namespace
}  // namespace Engine
