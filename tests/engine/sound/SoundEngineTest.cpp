#include <cstdlib>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "engine/base/ByteReader.h"
#include "engine/base/File.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/base/Time.h"
#include "engine/sound/PcmVoice.h"
#include "engine/sound/SoundDecoder.h"
#include "engine/sound/SoundEngine.h"
#include "engine/sound/SoundPackage.h"
#include "engine/system/Settings.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/sound/Tones.h"

namespace Engine {
namespace {

using Testing::AddTone;
using Testing::Recording;
using Ear = Recording::Ear;
using Kind = SoundBank::Action::Kind;
using enum SoundResult;

constexpr SoundObjectId kEars = 1;
constexpr SoundObjectId kEmitter = 2;

/// What the sound library's file writer wrote, once its device has closed: a RIFF header, then chunks, "data" among
/// them.
Recording WrittenByTheDevice(const std::filesystem::path& wave) {
    const Bytes file = File::ReadBytes(wave).value_or(Bytes());
    ByteReader reader(file);
    reader.Skip(std::min<size_t>(12, file.size()));
    Recording heard;
    while (heard.samples.empty() && reader.Remaining() >= 8) {
        const auto id = reader.ReadBytes(4);
        const auto size = reader.Read<uint32_t>();
        const ByteSpan body = reader.ReadBytes(std::min<size_t>(size, reader.Remaining()));
        if (std::string_view(reinterpret_cast<const char*>(id.data()), 4) != "data") continue;
        heard.samples.resize(body.size() / sizeof(float));
        std::memcpy(heard.samples.data(), body.data(), heard.samples.size() * sizeof(float));
    }
    return heard;
}

class SoundEngineTest : public testing::Test {
protected:
    void SetUp() override { m_libraryStartedBefore = s_testsStarted++ > 0; }
    void TearDown() override { Settings::Clear(); }

    /// The sound library reads its settings once a process, when it first opens a device: a test that gives it
    /// settings of its own must be the first to run.
    bool LibraryStartedBefore() const { return m_libraryStartedBefore; }

    void Start(const char* output = "capture") {
        Settings::Set("sound.output", output);
        m_files["Main.bnk"] = m_bank.Write();
        m_sound.Start([this](const std::string& name) -> std::shared_ptr<Stream> {
            return m_files.contains(name) ? std::make_shared<MemoryStream>(m_files[name]) : nullptr;
        });
        ASSERT_EQ(m_sound.LoadBank("Main"), Success);
        m_sound.RegisterObject(kEars);
        m_sound.RegisterObject(kEmitter);
        m_sound.AddDefaultListener(kEars);
    }

    Recording Listen(double seconds) {
        return Testing::Record(seconds, [this](float delta) { m_sound.Update(delta); });
    }

    /// A one-second loop "Music" that beats at `beat` seconds, and changes over to another clip in a second while the
    /// state "Region" is "North".
    void AddRegionMusic(float beat) {
        m_bank.groups = {{"Region", false, {"North"}}};
        auto& music = AddTone(m_bank, "Music", 400, 1, true);
        m_bank.clips.emplace_back().file = Testing::ToneFile(600, 1);
        for (auto& clip : m_bank.clips) clip.markers = {{beat, "beat"}};
        music.variants.insert(music.variants.begin(), {{{"Region", "North"}}, {1}});
        music.crossfade = 1;
    }

    /// What is heard once a change has had a moment to take hold.
    Recording Settled() {
        Listen(0.1);
        return Listen(0.2);
    }

    SoundBank m_bank;
    std::map<std::string, Bytes> m_files;
    static inline int s_testsStarted = 0;
    bool m_libraryStartedBefore = false;
    SoundEngine m_sound;
};

TEST_F(SoundEngineTest, EventsFadePauseAndStop) {
    AddTone(m_bank, "Hum", 400, 1, true);
    EXPECT_EQ(m_sound.PostEvent("Hum", kEmitter), 0u);
    Start();
    EXPECT_EQ(m_sound.PostEvent("Unknown", kEmitter), 0u);
    EXPECT_EQ(m_sound.PostEvent("Hum", 99), 0u);
    EXPECT_NE(m_sound.PostEvent("Hum", kEmitter), 0u);
    Listen(1.5);
    EXPECT_NEAR(Settled().Level(400), 1, 0.1);

    m_sound.ExecuteAction("Hum", SoundAction::Pause, kEmitter);
    EXPECT_FALSE(Settled().Has(400));
    m_sound.ExecuteAction("Hum", SoundAction::Resume, kEmitter);
    m_sound.ExecuteAction("Hum", SoundAction::Stop, kEars);
    EXPECT_TRUE(Settled().Has(400));

    m_sound.ExecuteAction("Hum", SoundAction::Stop, kEmitter, 1000);
    Listen(0.4);
    EXPECT_NEAR(Listen(0.2).Level(400), 0.5, 0.1);
    Listen(0.5);
    EXPECT_EQ(m_sound.PlayingCount("Hum"), 0);
    EXPECT_EQ(m_sound.ExecuteAction("Unknown", SoundAction::Stop, kEmitter), IdNotFound);
}

// What the device's libraries say while it opens goes to the log; a terminal that shows no log shows none of it.
TEST_F(SoundEngineTest, TheDeviceLibrariesLinesGoToTheLogAndNotToTheTerminal) {
    const Testing::LogCapture log;
    Log::SetEcho(Log::Echo::Nothing);
    testing::internal::CaptureStderr();
    Start("device");
    const std::string printed = testing::internal::GetCapturedStderr();
    Log::SetEcho(Log::Echo::Everything);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(log.Count("no sound device"), SoundOutput::Shared()->IsSilent() ? 1 : 0);
}

TEST_F(SoundEngineTest, WithoutADeviceItWarnsOnceAndStillCallsBackOnTime) {
    const Testing::LogCapture log;
    AddTone(m_bank, "Line", 400, 1, false);
    m_bank.clips[0].markers = {{0.625f, "second"}, {0, "first"}};
    Start("device");
    EXPECT_TRUE(m_sound.IsInitialised());
    EXPECT_EQ(log.Count("no sound device"), SoundOutput::Shared()->IsSilent() ? 1 : 0);

    int frame = 0;
    std::string heard;
    m_sound.PostEvent("Line", kEmitter, 5, [&](SoundCallbackType type, const SoundCallbackInfo& info) {
        heard += fmt::format("{}@{} ", type == SoundCallbackType::Marker ? info.label : "end", frame);
    });
    for (; frame < 10; ++frame) {
        frame == 2 || frame == 3 ? m_sound.Suspend() : m_sound.WakeUp();
        m_sound.Update(0.25f);
    }
    EXPECT_EQ(heard, "first@1 second@5 end@6 ");
}

// The device's own path, which a loopback never takes: the device opened by name, its mixer's thread at its own pace,
// and its close. The sound library can write what a device would play to a file, and does so here, where the machine
// has no sound card. (Its writer loses the file's header when the device is paused and resumed, so a pause is not
// tried through it.)
TEST_F(SoundEngineTest, ADevicePlaysWhatItIsGivenAtItsOwnPace) {
    if (LibraryStartedBefore()) GTEST_SKIP() << "the sound library has read its settings in this process";
    const TemporaryFolder folder;
    const std::string wave = (folder / "device.wav").string();
    File::Write(folder / "device.conf", fmt::format("[general]\ndrivers = wave\nchannels = stereo\n"
                                                    "sample-type = float32\nfrequency = {}\n[wave]\nfile = {}\n",
                                                    SoundOutput::kCaptureRate, wave));
    // Read when the library first opens a device, so only in a process where nothing has yet.
    setenv("ALSOFT_CONF", (folder / "device.conf").c_str(), 1);
    Settings::Set("sound.output", "device");
    AddTone(m_bank, "Hum", 400, 1, true);
    const Bytes bank = m_bank.Write();
    const auto opened = std::chrono::steady_clock::now();
    {
        SoundEngine sound;
        sound.Start([&](const std::string&) { return std::make_shared<MemoryStream>(bank); });
        unsetenv("ALSOFT_CONF");
        if (SoundOutput::Shared()->IsSilent()) GTEST_SKIP() << "the sound library had opened a device before";
        ASSERT_EQ(sound.LoadBank("Main"), Success);
        sound.RegisterObject(kEars);
        sound.AddDefaultListener(kEars);
        sound.PostEvent("Hum", kEars);
        for (int frame = 0; frame < 27; ++frame) {
            sound.Update(1.0f / 30);
            std::this_thread::sleep_for(std::chrono::microseconds(33'333));
        }
    }
    const double open = std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count();

    Recording heard = WrittenByTheDevice(wave);
    const double seconds = static_cast<double>(heard.samples.size()) / 2 / SoundOutput::kCaptureRate;
    EXPECT_GT(seconds, 0.8);
    EXPECT_LT(seconds, open + 0.1);
    heard.samples.erase(heard.samples.begin(), heard.samples.begin() + heard.samples.size() / 3);
    heard.samples.resize(heard.samples.size() / 2);
    EXPECT_NEAR(heard.Level(400), 1, 0.15);
}

// A device may be missing when the game starts (headphones plugged in only later, a sound server still starting) and
// appear while it runs: it is asked for now and then, as one that went away is, and once there it plays. The file
// writer stands for it, missing while the folder of its file is.
TEST_F(SoundEngineTest, ADeviceMissingAtTheStartIsTakenWhenItAppears) {
    if (LibraryStartedBefore()) GTEST_SKIP() << "the sound library has read its settings in this process";
    const Testing::LogCapture log;
    const TemporaryFolder folder;
    const std::filesystem::path later = folder / "later";
    File::Write(folder / "device.conf", fmt::format("[general]\ndrivers = wave\nchannels = stereo\n"
                                                    "sample-type = float32\nfrequency = {}\n[wave]\nfile = {}\n",
                                                    SoundOutput::kCaptureRate, (later / "device.wav").string()));
    // Read when the library first opens a device, so only in a process where nothing has yet.
    setenv("ALSOFT_CONF", (folder / "device.conf").c_str(), 1);
    Settings::Set("sound.output", "device");
    AddTone(m_bank, "Hum", 400, 1, true);
    const Bytes bank = m_bank.Write();
    {
        SoundEngine sound;
        sound.Start([&](const std::string&) { return std::make_shared<MemoryStream>(bank); });
        unsetenv("ALSOFT_CONF");
        if (!SoundOutput::Shared()->IsSilent()) GTEST_SKIP() << "the sound library had opened a device before";
        ASSERT_EQ(sound.LoadBank("Main"), Success);
        sound.RegisterObject(kEars);
        sound.AddDefaultListener(kEars);
        sound.PostEvent("Hum", kEars);
        // A video begun meanwhile, whose sound comes with its pictures.
        PcmVoice film(Testing::kToneRate, 1);
        film.Play();
        const auto frame = [&](float seconds) {
            Time::BeginFrame(seconds);
            sound.Update(seconds);
            if (film.QueuedSeconds() < 0.5) film.Append(Testing::ToneSamples(700, 0.5));
        };
        for (int step = 0; step < 30; ++step) frame(0.1f);
        EXPECT_EQ(log.Count("no sound device"), 1);

        std::filesystem::create_directory(later);
        for (int step = 0; step < 30 && SoundOutput::Shared()->IsSilent(); ++step) frame(0.1f);
        EXPECT_FALSE(SoundOutput::Shared()->IsSilent());
        EXPECT_EQ(log.Count("sound device is back"), 1);
        for (int step = 0; step < 10; ++step) {
            frame(1.0f / 30);
            std::this_thread::sleep_for(std::chrono::microseconds(33'333));
        }
    }
    Time::Reset();
    Recording heard = WrittenByTheDevice(later / "device.wav");
    EXPECT_GT(heard.samples.size(), SoundOutput::kCaptureRate / 10u);
    heard.samples.erase(heard.samples.begin(), heard.samples.begin() + heard.samples.size() / 3);
    EXPECT_NEAR(heard.Level(400), 1, 0.15);
    EXPECT_TRUE(heard.Has(700)) << "the video's sound";
}

TEST_F(SoundEngineTest, BusesAndParametersScaleWhatIsBelowThem) {
    m_bank.buses = {{"All", "", 1, false, {{"Volume", {}, {{0, 0}, {100, 1}}}}}, {"Music", "All", 1, true, {}}};
    m_bank.parameters = {{"Volume", 100}};
    AddTone(m_bank, "Tune", 400, 1, true, "Music");
    AddTone(m_bank, "Motor", 600, 1, true, "All").controls = {
        {"Speed", SoundBank::Control::Target::Pitch, {{0, 1}, {1, 2}}}};
    m_bank.events.insert(
        m_bank.events.end(),
        {{"Off", {{Kind::Mute, "Music"}}}, {"On", {{Kind::Unmute, "Music"}}}, {"Hush", {{Kind::StopBus, "All"}}}});
    Start();
    m_sound.PostEvent("Tune", kEars);
    m_sound.PostEvent("Motor", kEmitter);
    m_sound.PostEvent("Off", kEars);
    EXPECT_FALSE(Settled().Has(400));
    EXPECT_TRUE(Settled().Has(600));

    m_sound.PostEvent("On", kEars);
    m_sound.SetParameter("Volume", 50);
    m_sound.SetParameter("Speed", 1);
    m_sound.SetParameter("Speed", 0.5f, kEmitter);
    EXPECT_NEAR(Settled().Level(400), 0.5, 0.05);
    EXPECT_NEAR(Settled().Level(900), 0.5, 0.05);

    m_sound.SetBackgroundMusicMuted(true);
    EXPECT_FALSE(Settled().Has(400));
    m_sound.PostEvent("Hush", kEars);
    Listen(0.1);
    EXPECT_EQ(m_sound.PlayingCount("Tune") + m_sound.PlayingCount("Motor"), 0);
}

// Banks may nest buses as deep as they like; a ring among them still ends.
TEST_F(SoundEngineTest, EveryBusOfADeepChainScalesAndStopsWhatIsBelow) {
    constexpr int kDepth = 20;
    for (int level = 0; level < kDepth; ++level) {
        m_bank.buses.push_back({"Bus" + std::to_string(level),
                                level + 1 < kDepth ? "Bus" + std::to_string(level + 1) : "",
                                level + 1 < kDepth ? 1.0f : 0.5f});
    }
    m_bank.buses.insert(m_bank.buses.end(), {{"RingA", "RingB"}, {"RingB", "RingA"}});
    AddTone(m_bank, "Deep", 400, 1, true, "Bus0");
    AddTone(m_bank, "Round", 600, 1, true, "RingA");
    m_bank.events.push_back({"Hush", {{Kind::StopBus, "Bus" + std::to_string(kDepth - 1)}}});
    Start();
    m_sound.PostEvent("Deep", kEars);
    m_sound.PostEvent("Round", kEars);
    const Recording heard = Settled();
    EXPECT_NEAR(heard.Level(400), 0.5, 0.05);
    EXPECT_TRUE(heard.Has(600));

    m_sound.PostEvent("Hush", kEars);
    Listen(0.1);
    EXPECT_EQ(m_sound.PlayingCount("Deep"), 0);
    EXPECT_EQ(m_sound.PlayingCount("Round"), 1);
}

TEST_F(SoundEngineTest, StatesSwitchesAndTriggersChangeAPlayingLoop) {
    m_bank.groups = {{"Region", false, {"North"}}, {"Ground", true, {"Stone"}}};
    auto& music = AddTone(m_bank, "Music", 400, 1, true);
    for (const int hertz : {600, 800, 1000}) m_bank.clips.emplace_back().file = Testing::ToneFile(hertz, 1);
    music.variants.insert(music.variants.begin(), {{{{"Ground", "Stone"}}, {2}}, {{{"Region", "North"}}, {1}}});
    music.stingers = {{"Fanfare", 3}};
    music.crossfade = 0.05f;
    Start();
    m_sound.PostEvent("Music", kEmitter);

    EXPECT_EQ(m_sound.SetState("Region", "West"), IdNotFound);
    EXPECT_EQ(m_sound.SetState("Ground", "Stone"), IdNotFound);
    EXPECT_EQ(m_sound.SetState("Region", "North"), Success);
    m_sound.SetSwitch("Ground", "Stone", kEars);
    Recording heard = Settled();
    EXPECT_TRUE(heard.Has(600) && !heard.Has(400) && !heard.Has(800));

    m_sound.SetSwitch("Ground", "Stone", kEmitter);
    m_sound.PostTrigger("Fanfare", kEmitter);
    heard = Settled();
    EXPECT_TRUE(heard.Has(800) && heard.Has(1000) && !heard.Has(600));

    m_sound.SetSwitch("Ground", "None", kEmitter);
    m_sound.SetState("Region", "None");
    EXPECT_TRUE(Settled().Has(400));

    // A paused sound lays nothing over itself.
    m_sound.ExecuteAction("Music", SoundAction::Pause, kEmitter);
    m_sound.PostTrigger("Fanfare", kEmitter);
    EXPECT_LT(Settled().Peak(), 1e-4);
}

// Both variants mark the beat: while the loop changes over, each beat is reported once, not by both.
TEST_F(SoundEngineTest, ALoopThatChangesOverReportsEachMarkerOnce) {
    AddRegionMusic(0.5f);
    Start();
    std::string heard;
    m_sound.PostEvent("Music", kEmitter, 4,
                      [&](SoundCallbackType, const SoundCallbackInfo& info) { heard += info.label + " "; });
    for (int step = 0; step < 20; ++step) {
        if (step == 2) m_sound.SetState("Region", "North");
        m_sound.Update(0.1f);
    }
    EXPECT_EQ(heard, "beat beat ");
}

// A loop keeps its place however often it changes over: the states of a region change faster than its crossfade,
// and its beats still come when they would have had it never changed. Begun a frame late at each change, the loop
// would fall behind its old self, a frame at a time, and its beats with it.
TEST_F(SoundEngineTest, ALoopChangedOverFasterThanItsCrossfadeKeepsItsPlace) {
    AddRegionMusic(0.45f);
    Start();
    const auto beats = [&](bool changes) {
        std::vector<int> steps;
        int step = 0;
        m_sound.PostEvent("Music", kEmitter, 4,
                          [&](SoundCallbackType, const SoundCallbackInfo&) { steps.push_back(step); });
        for (; step < 30; ++step) {
            if (changes && step >= 2 && step < 12) m_sound.SetState("Region", step % 2 ? "North" : "None");
            m_sound.Update(0.1f);
        }
        m_sound.StopAll();
        m_sound.Update(1);
        return steps;
    };
    const std::vector<int> unchanged = beats(false);
    ASSERT_EQ(unchanged.size(), 3u);
    EXPECT_EQ(beats(true), unchanged);
}

// A half-second loop beats twice a second: six seconds give twelve beats, whether a frame holds a part of a round
// or several rounds.
TEST_F(SoundEngineTest, ALoopReportsTheMarkersOfEveryRoundThatAFramePasses) {
    AddTone(m_bank, "Drum", 400, 0.5, true);
    m_bank.clips[0].markers = {{0.25f, "beat"}};
    Start();
    const struct {
        float frame;
        int frames, beats;
    } cases[] = {{2, 3, 12}, {1.0f / 30, 180, 12}, {0.0005f, 12000, 12}, {0, 10, 0}};
    int beats = 0;
    for (const auto& each : cases) {
        beats = 0;
        m_sound.PostEvent("Drum", kEmitter, 4, [&](SoundCallbackType, const SoundCallbackInfo&) { ++beats; });
        // Its time starts with the first mix.
        m_sound.Update(0);
        for (int frame = 0; frame < each.frames; ++frame) m_sound.Update(each.frame);
        EXPECT_EQ(beats, each.beats) << each.frames << " frames of " << each.frame << " s";
        m_sound.StopAll();
        m_sound.Update(1);
    }
}

// A marker is reported in the frame that reaches it, one at the very end of a clip that plays once included.
TEST_F(SoundEngineTest, AMarkerComesInTheFrameThatReachesIt) {
    AddTone(m_bank, "Horn", 400, 0.5, false);
    m_bank.clips[0].markers = {{0.25f, "half"}, {0.5f, "end"}};
    Start();
    std::string heard;
    m_sound.PostEvent("Horn", kEmitter, 4,
                      [&](SoundCallbackType, const SoundCallbackInfo& info) { heard += info.label + " "; });
    m_sound.Update(0);
    for (const char* expected : {"half ", "half end "}) {
        m_sound.Update(0.25f);
        EXPECT_EQ(heard, expected);
    }
}

// A pitch plays a clip faster, up to eight times; a pitch of 0 still plays it, an eighth as fast.
TEST_F(SoundEngineTest, APitchKeepsToItsBounds) {
    auto& chirp = AddTone(m_bank, "Chirp", 400, 1, false);
    Start();
    const struct { float pitch, playing, ended; } cases[] = {{1, 0.9f, 1.1f}, {64, 0.1f, 0.2f}, {0, 7.5f, 8.5f}};
    for (const auto& each : cases) {
        chirp.pitch = each.pitch;
        m_sound.UnloadBank("Main");
        m_files["Main.bnk"] = m_bank.Write();
        ASSERT_EQ(m_sound.LoadBank("Main"), Success);
        m_sound.PostEvent("Chirp", kEmitter);
        m_sound.Update(0);
        m_sound.Update(each.playing);
        EXPECT_EQ(m_sound.PlayingCount("Chirp"), 1) << each.pitch;
        m_sound.Update(each.ended - each.playing);
        EXPECT_EQ(m_sound.PlayingCount("Chirp"), 0) << each.pitch;
    }
}

// Of an emitter's listeners the one that hears it loudest counts, in whatever order they were added.
TEST_F(SoundEngineTest, TheListenerThatHearsAnEmitterBestCounts) {
    constexpr SoundObjectId kScout = 3;
    auto& bell = AddTone(m_bank, "Bell", 400, 1, true);
    bell.nearDistance = 1;
    bell.farDistance = 21;
    Start();
    m_sound.RegisterObject(kScout);
    m_sound.SetPosition(kScout, {{100, 0, 0}});
    m_sound.PostEvent("Bell", kEmitter);
    for (const auto& listeners : {std::vector{kEars, kScout}, std::vector{kScout, kEars}}) {
        m_sound.SetListeners(kEmitter, listeners);
        EXPECT_NEAR(Settled().Level(400), 1, 0.1) << listeners.front();
    }
}

TEST_F(SoundEngineTest, EmittersAreHeardFromWhereTheirListenersStand) {
    auto& bell = AddTone(m_bank, "Bell", 400, 1, true);
    bell.nearDistance = 1;
    bell.farDistance = 21;
    Start();
    const auto rightOverLeft = [&] {
        const Recording heard = Settled();
        return heard.Level(400, Ear::Right) / heard.Level(400, Ear::Left);
    };
    m_sound.PostEvent("Bell", kEmitter);
    m_sound.SetPosition(kEmitter, {{5, 0, 0}});
    EXPECT_GT(rightOverLeft(), 3);
    m_sound.SetPosition(kEars, {{0, 0, 0}, {0, 0, -1}});
    EXPECT_LT(rightOverLeft(), 0.3);

    const SoundPose both[] = {{{11, 0, 0}}, {{-11, 0, 0}}};
    m_sound.SetPositions(kEmitter, both, MultiPositionMode::Directions);
    const float oneSource = Settled().Level(400);
    EXPECT_NEAR(rightOverLeft(), 1, 0.05);
    m_sound.SetPositions(kEmitter, both, MultiPositionMode::Sources);
    EXPECT_NEAR(Settled().Level(400) / oneSource, std::sqrt(2), 0.05);

    constexpr SoundObjectId kScout = 3;
    m_sound.SetPosition(kEmitter, {{100, 0, 0}});
    EXPECT_FALSE(Settled().Has(400));
    m_sound.RegisterObject(kScout);
    m_sound.SetPosition(kScout, {{100, 0, -1}});
    m_sound.AddListener(kEmitter, kScout);
    m_sound.SetListenerVolume(kEmitter, kScout, 0.5f);
    EXPECT_NEAR(Settled().Level(400), 0.5, 0.1);

    EXPECT_EQ(m_sound.UnregisterObject(kEmitter), Success);
    EXPECT_EQ(m_sound.UnregisterObject(kEmitter), Success);
    Listen(0.2);
    EXPECT_EQ(m_sound.PlayingCount("Bell"), 0);
}

TEST_F(SoundEngineTest, ASendLeavesATail) {
    AddTone(m_bank, "Clap", 400, 0.2, false);
    m_bank.auxBuses = {{7, {2, 0.8f, 1}}};
    Start();
    const auto tail = [&] {
        m_sound.PostEvent("Clap", kEmitter);
        Listen(0.4);
        return Listen(0.3).Peak();
    };
    EXPECT_LT(tail(), 1e-4);
    m_sound.SetAuxSends(kEmitter, std::vector<AuxSend>{{99, 1}, {7, 1}});
    EXPECT_GT(tail(), 3e-3);
    EXPECT_EQ(m_sound.SetAuxSends(kEmitter, std::vector<AuxSend>(5)), InvalidParameter);
}

// Where two banks declare one room, the one loaded later holds, in the mix as in the index.
TEST_F(SoundEngineTest, ASendTakesTheRoomThatTheLoadedBanksDeclare) {
    AddTone(m_bank, "Clap", 400, 0.2, false);
    m_bank.auxBuses = {{7, {0.1f, 0.8f, 1}}};
    SoundBank hall;
    hall.auxBuses = {{7, {3, 0.8f, 1}}};
    m_files["Hall.bnk"] = hall.Write();
    Start();
    m_sound.SetAuxSends(kEmitter, std::vector<AuxSend>{{7, 1}});
    const auto tail = [&] {
        m_sound.PostEvent("Clap", kEmitter);
        Listen(0.4);
        const float peak = Listen(0.3).Peak();
        Listen(3);
        return peak;
    };
    EXPECT_LT(tail(), 1e-4);
    ASSERT_EQ(m_sound.LoadBank("Hall"), Success);
    EXPECT_GT(tail(), 3e-3);
    m_sound.UnloadBank("Hall");
    EXPECT_LT(tail(), 1e-4);
}

TEST_F(SoundEngineTest, ALongCompressedClipStreamsRoundItsLoopAndThroughAHitch) {
    AddTone(m_bank, "Theme", 400, 7, true);
    const Bytes plain = m_bank.clips[0].file;
    m_bank.clips[0].file = SoundDecoder::Compress(plain);
    EXPECT_EQ(m_bank.clips[0].file, SoundDecoder::Compress(plain));
    Start();
    m_sound.PostEvent("Theme", kEars);
    Listen(6.8);
    EXPECT_NEAR(Listen(0.4).Level(400), 1, 0.1);
    SoundOutput::Shared()->Render(3);
    EXPECT_NEAR(Settled().Level(400), 1, 0.1);

    m_sound.UnloadBank("Main");
    Listen(0.2);
    EXPECT_LT(Listen(0.1).Peak(), 1e-4);
}

// An unload stops what its bank plays, so whoever stops or pauses one of its events afterwards (an emitter that goes
// with a scene whose banks have been given back) finds nothing left to do, and that is no failure. An event that no
// bank ever declared is still unknown.
TEST_F(SoundEngineTest, AnEventWhoseBankHasGoneStopsQuietly) {
    AddTone(m_bank, "Hum", 400, 1, true);
    Start();
    ASSERT_NE(m_sound.PostEvent("Hum", kEmitter), 0u);
    Listen(0.5);
    m_sound.UnloadBank("Main");
    Listen(0.5);
    EXPECT_EQ(m_sound.PlayingCount("Hum"), 0);
    for (const SoundAction action : {SoundAction::Stop, SoundAction::Pause, SoundAction::Resume})
        EXPECT_EQ(m_sound.ExecuteAction("Hum", action, kEmitter, 500), Success);
    EXPECT_EQ(m_sound.ExecuteAction("Unknown", SoundAction::Stop, kEmitter), IdNotFound);
    EXPECT_EQ(m_sound.PostEvent("Hum", kEmitter), 0u);
}

// Headphones pulled out stop every source of the device. Time goes on meanwhile, ends and markers come on time, and
// once the device is back each sound plays again from where it has got to, a loop decoded at once as well as a stream.
TEST_F(SoundEngineTest, ADeviceThatGoesAwayAndComesBackPlaysWhatWouldBePlayingThen) {
    const Testing::LogCapture log;
    AddTone(m_bank, "Hum", 400, 1, true);
    AddTone(m_bank, "Theme", 600, 7, true);
    m_bank.clips[1].file = SoundDecoder::Compress(m_bank.clips[1].file);
    AddTone(m_bank, "Line", 800, 2, false);
    m_bank.clips[2].markers = {{1.2f, "late"}};
    Start();
    m_sound.PostEvent("Hum", kEmitter);
    m_sound.PostEvent("Theme", kEars);
    std::string heard;
    m_sound.PostEvent("Line", kEmitter, 5, [&](SoundCallbackType type, const SoundCallbackInfo& info) {
        heard += type == SoundCallbackType::Marker ? info.label : "end";
    });
    const Recording before = Settled();
    EXPECT_TRUE(before.Has(400) && before.Has(600) && before.Has(800));

    SoundOutput::Shared()->SetCaptureConnected(false);
    EXPECT_LT(Listen(1.2).Peak(), 1e-4);
    EXPECT_EQ(heard, "late");
    Listen(0.8);
    EXPECT_EQ(heard, "lateend");
    SoundOutput::Shared()->SetCaptureConnected(true);
    const Recording after = Settled();
    EXPECT_NEAR(after.Level(400), 1, 0.1);
    EXPECT_NEAR(after.Level(600), 1, 0.1);
    EXPECT_FALSE(after.Has(800));
    EXPECT_EQ(log.Count("sound device has gone"), 1);
    EXPECT_EQ(log.Count("sound device is back"), 1);
    m_sound.StopAll();
    Listen(0.2);
}

// What begins while the device is away keeps time too: its markers and its end come when they would have, and a loop
// is heard from where it has got to once the device is back.
TEST_F(SoundEngineTest, WhatBeginsWhileTheDeviceIsAwayKeepsItsTime) {
    AddTone(m_bank, "Hum", 400, 1, true);
    AddTone(m_bank, "Line", 800, 2, false);
    m_bank.clips[1].markers = {{1.2f, "late"}};
    Start();
    SoundOutput::Shared()->SetCaptureConnected(false);
    Listen(0.1);
    std::string heard;
    m_sound.PostEvent("Line", kEmitter, 5, [&](SoundCallbackType type, const SoundCallbackInfo& info) {
        heard += type == SoundCallbackType::Marker ? info.label : "end";
    });
    m_sound.PostEvent("Hum", kEmitter);
    Listen(1.5);
    EXPECT_EQ(heard, "late");
    Listen(0.7);
    EXPECT_EQ(heard, "lateend");
    SoundOutput::Shared()->SetCaptureConnected(true);
    EXPECT_NEAR(Settled().Level(400), 1, 0.1);
    m_sound.StopAll();
    Listen(0.2);
}

/// A video's sound, as its player hands it over: at most a second ahead of its pictures, and a tone of its own for each
/// second of the video, so that what is heard tells whether it is in step with them.
class Film {
public:
    static int HertzAt(double seconds) { return 500 + 200 * static_cast<int>(seconds); }

    PcmVoice& Voice() { return m_voice; }

    /// Frames of the game while it plays, with what they let be heard.
    Recording Run(SoundEngine& sound, double seconds) {
        return Testing::Record(seconds, [&](float delta) {
            Time::BeginFrame(delta);
            sound.Update(delta);
            Frame(delta);
        });
    }

private:
    void Frame(float seconds) {
        m_time += seconds;
        while (m_handedOver < m_time + 1) {
            m_voice.Append(Testing::ToneSamples(HertzAt(m_handedOver), kPiece));
            m_handedOver += kPiece;
        }
    }

    static constexpr double kPiece = 0.25;
    PcmVoice m_voice{Testing::kToneRate, 1};
    double m_time = 0;
    double m_handedOver = 0;
};

// A device opened anew knows none of the old one's names, so nothing may hold a channel across the reopen: a video's
// sound, which plays for as long as the video (for good, if it loops), lets go of its own while the device is away.
// Back, it is heard in step with the pictures, though what it was handed meanwhile ran a second ahead of them.
TEST_F(SoundEngineTest, ADeviceComesBackThoughAVideosSoundPlaysOnThroughTheGap) {
    const Testing::LogCapture log;
    AddTone(m_bank, "Hum", 400, 1, true);
    Start();
    Film film;
    film.Voice().Play();
    const auto frames = [&](double seconds) { return film.Run(m_sound, seconds); };
    m_sound.PostEvent("Hum", kEmitter);
    frames(0.1);
    const Recording before = frames(0.2);
    EXPECT_TRUE(before.Has(400) && before.Has(Film::HertzAt(0)));

    SoundOutput::Shared()->SetCaptureConnected(false);
    EXPECT_LT(frames(1).Peak(), 1e-4);
    SoundOutput::Shared()->SetCaptureConnected(true);
    frames(0.1);
    const Recording after = frames(0.5);
    EXPECT_NEAR(after.Level(400), 1, 0.1);
    EXPECT_TRUE(after.Has(Film::HertzAt(1.5)));
    EXPECT_FALSE(after.Has(Film::HertzAt(2.5))) << "a second ahead";
    EXPECT_EQ(log.Count("sound device is back"), 1);
    m_sound.StopAll();
    Time::Reset();
}

// A video may begin while every channel is taken, as in a battle: its sound is heard over the faintest of them, and in
// step with its pictures.
TEST_F(SoundEngineTest, AVideoBegunWithEveryChannelTakenIsHeard) {
    std::vector<std::string> kinds;
    for (int kind = 0; kind * SoundEngine::kMostChannelsOfASound < SoundOutput::kMaxChannels; ++kind) {
        kinds.push_back(fmt::format("Step {}", kind));
        AddTone(m_bank, kinds.back(), 400, 1, true).volume = 0.01f;
    }
    Start();
    for (int step = 0; step < 100; ++step) {
        for (const std::string& kind : kinds) m_sound.PostEvent(kind, kEmitter);
    }
    Settled();
    Film film;
    film.Voice().Play();
    const auto frames = [&](double seconds) { return film.Run(m_sound, seconds); };
    frames(0.2);
    const Recording heard = frames(0.5);
    EXPECT_NEAR(heard.Level(Film::HertzAt(0)), 1, 0.1);
    EXPECT_NEAR(heard.Level(400), 0.01f * (SoundOutput::kMaxChannels - 1), 0.05);
    m_sound.StopAll();
    Time::Reset();
}

// The mixer has so many channels. With all of them taken, a sound that would be heard louder takes the channel of the
// faintest, which goes on keeping its time and comes back once there is room: the music of a battle is not lost to
// the distant steps of a march, and nothing changes places back and forth.
TEST_F(SoundEngineTest, WithEveryChannelTakenTheLouderSoundsAreHeard) {
    // Steps of a few kinds, since none takes more than its share of the channels.
    std::vector<std::string> steps;
    for (int kind = 0; kind * SoundEngine::kMostChannelsOfASound < SoundOutput::kMaxChannels; ++kind) {
        steps.push_back(fmt::format("Step {}", kind));
        AddTone(m_bank, steps.back(), 400, 1, true).volume = 0.002f;
    }
    AddTone(m_bank, "Theme", 600, 1, true);
    AddTone(m_bank, "Drum", 800, 1, true).volume = 0.001f;
    Start();
    for (int step = 0; step < SoundOutput::kMaxChannels; ++step)
        m_sound.PostEvent(steps[step % steps.size()], kEmitter);
    Settled();
    m_sound.PostEvent("Theme", kEars);
    m_sound.PostEvent("Drum", kEars);
    const Recording crowded = Settled();
    EXPECT_NEAR(crowded.Level(600), 1, 0.1);
    EXPECT_NEAR(crowded.Level(400), 0.002f * (SoundOutput::kMaxChannels - 1), 0.02);
    EXPECT_LT(crowded.Level(800), 1e-4);

    for (const std::string& step : steps) m_sound.ExecuteAction(step, SoundAction::Stop, kEmitter);
    const Recording cleared = Settled();
    EXPECT_NEAR(cleared.Level(600), 1, 0.1);
    EXPECT_NEAR(cleared.Level(800), 0.001f, 0.0005);
    m_sound.StopAll();
    Listen(0.2);
}

// Two sounds that come in one frame with every channel taken are served loudest first: the loud one takes the channel
// of the faintest, and the soft one, quieter than all that are left, waits from the first frame on. Served the other
// way round, the soft one would take the faintest's channel and the loud one a louder sound's, which would take the
// soft one's back a frame later.
TEST_F(SoundEngineTest, WithEveryChannelTakenTheLoudestOfThoseWaitingIsServedFirst) {
    // Each of its own sound, so that no copy of a crowded sound gives way before the faintest.
    std::vector<std::string> hums;
    for (int hum = 0; hum < SoundOutput::kMaxChannels - 1; ++hum) {
        hums.push_back(fmt::format("Hum {}", hum));
        AddTone(m_bank, hums.back(), 400, 1, true).volume = 0.05f;
    }
    AddTone(m_bank, "Faint", 500, 1, true).volume = 0.001f;
    AddTone(m_bank, "Soft", 1000, 1, true).volume = 0.01f;
    AddTone(m_bank, "Loud", 600, 1, true);
    Start();
    for (const std::string& hum : hums) m_sound.PostEvent(hum, kEmitter);
    m_sound.PostEvent("Faint", kEmitter);
    Settled();
    m_sound.PostEvent("Soft", kEars);
    m_sound.PostEvent("Loud", kEars);
    const Recording first = Listen(1.0 / 30);
    EXPECT_NEAR(first.Level(600), 1, 0.2);
    EXPECT_LT(first.Level(1000), 1e-3);
    const Recording crowded = Settled();
    EXPECT_NEAR(crowded.Level(600), 1, 0.1);
    EXPECT_NEAR(crowded.Level(400), 0.05f * (SoundOutput::kMaxChannels - 1), 0.25);
    EXPECT_LT(crowded.Level(1000), 1e-3);
    EXPECT_LT(crowded.Level(500), 1e-4);
    m_sound.StopAll();
    Listen(0.2);
}

// A battle asks for one sound hundreds of times a frame. Copies that start together only add up to a louder sound, so
// one sound takes no more than its share of the channels, and the music and the interface are heard over it.
TEST_F(SoundEngineTest, OneSoundAskedForHundredsOfTimesLeavesChannelsForTheRest) {
    constexpr SoundObjectId kCrowd = 3;
    AddTone(m_bank, "Clash", 400, 1, true);
    AddTone(m_bank, "Theme", 600, 1, true).volume = 0.3f;
    AddTone(m_bank, "Click", 800, 1, true);
    Start();
    m_sound.RegisterObject(kCrowd);
    m_sound.PostEvent("Theme", kEars);
    Listen(0.1);
    for (int clash = 0; clash < 300; ++clash) m_sound.PostEvent("Clash", clash < 100 ? kEmitter : kCrowd);
    m_sound.PostEvent("Click", kEars);
    const Recording battle = Settled();
    EXPECT_NEAR(battle.Level(600), 0.3f, 0.05);
    EXPECT_NEAR(battle.Level(800), 1, 0.1);
    EXPECT_NEAR(battle.Level(400), SoundEngine::kMostChannelsOfASound, 1);

    // Those beyond its share keep their time, and take the channels that the first let go.
    m_sound.ExecuteAction("Clash", SoundAction::Stop, kEmitter);
    const Recording later = Settled();
    EXPECT_EQ(m_sound.PlayingCount("Clash"), 200);
    EXPECT_NEAR(later.Level(400), SoundEngine::kMostChannelsOfASound, 1);
    EXPECT_NEAR(later.Level(600), 0.3f, 0.05);
    m_sound.StopAll();
    Listen(0.2);
}

// Several sounds asked for hundreds of times each (clashes, arrows, shouts) take every channel between them. A click
// then takes the channel of one of their copies, which is hardly missed, and not that of the quieter music: also a
// click quieter than a copy, which is still heard for being more than twice as loud as the music.
TEST_F(SoundEngineTest, SeveralFloodingSoundsLeaveTheMusicHeardWhenAClickComes) {
    std::vector<std::string> kinds;
    for (int kind = 0; kind * SoundEngine::kMostChannelsOfASound < SoundOutput::kMaxChannels; ++kind) {
        kinds.push_back(fmt::format("Clash {}", kind));
        AddTone(m_bank, kinds.back(), 400, 1, true);
    }
    AddTone(m_bank, "Theme", 600, 1, true).volume = 0.3f;
    AddTone(m_bank, "Click", 800, 1, true);
    AddTone(m_bank, "Soft click", 900, 1, true).volume = 0.7f;
    Start();
    m_sound.PostEvent("Theme", kEars);
    Listen(0.1);
    for (int clash = 0; clash < 100; ++clash) {
        for (const std::string& kind : kinds) m_sound.PostEvent(kind, kEmitter);
    }
    Settled();
    for (const auto& [click, tone, level] : {std::tuple("Click", 800, 1.0f), {"Soft click", 900, 0.7f}}) {
        m_sound.PostEvent(click, kEars);
        const Recording battle = Settled();
        EXPECT_NEAR(battle.Level(600), 0.3f, 0.05) << click;
        EXPECT_NEAR(battle.Level(tone), level, 0.1) << click;
        EXPECT_NEAR(battle.Level(400), SoundOutput::kMaxChannels - 2, 2) << click;
        m_sound.ExecuteAction(click, SoundAction::Stop, kEars);
        Settled();
    }
    m_sound.StopAll();
    Listen(0.2);
}

TEST_F(SoundEngineTest, BanksComeFromPackagesByLanguageAndLoadInOrder) {
    SoundBank english, fallback;
    AddTone(english, "Hello", 400, 0.1, false);
    AddTone(fallback, "Hm", 400, 0.1, false);
    m_files["Voice.pck"] =
        SoundPackage::Write({{"English/Voice.bnk", english.Write()}, {"Voice.bnk", fallback.Write()}});
    m_files["Bad.bnk"] = ToBytes("MLSB0001 and so on");
    m_files["../Far.bnk"] = english.Write();
    Start("silent");
    EXPECT_EQ(m_sound.LoadBank("Main"), BankAlreadyLoaded);
    EXPECT_EQ(m_sound.LoadBank("Voice"), FileNotFound);
    EXPECT_EQ(m_sound.LoadBank("../Far"), FileNotFound);

    SoundPackageId package = 0;
    EXPECT_EQ(m_sound.LoadPackage("Main.bnk", package), InvalidFile);
    ASSERT_EQ(m_sound.LoadPackage("Voice.pck", package), Success);
    m_sound.SetLanguage("English");
    std::vector<SoundResult> results;
    const auto note = [&](SoundResult result) { results.push_back(result); };
    m_sound.LoadBankAsync("Voice", note);
    m_sound.LoadBankAsync("Bad", note);
    m_sound.UnloadBankAsync("Voice", note);
    EXPECT_EQ(m_sound.LoadBank("Voice"), Success);
    EXPECT_TRUE(results.empty());
    m_sound.Update(0);
    EXPECT_EQ(results, (std::vector{Success, InvalidFile, Success}));

    EXPECT_EQ(m_sound.UnloadPackage(package), Success);
    EXPECT_NE(m_sound.PostEvent("Hello", kEars), 0u);
    EXPECT_EQ(m_sound.PostEvent("Hm", kEars), 0u);
}

// A bank made elsewhere than in the packer, which refuses such a project, may have an event that plays a sound it
// lacks. The rest of the bank is heard, and so are that event's other actions.
TEST_F(SoundEngineTest, AnEventThatPlaysASoundItsBankLacksLosesOnlyThatAction) {
    const Testing::LogCapture log;
    AddTone(m_bank, "Hum", 400, 1, true);
    m_bank.events.push_back({"Hush", {{Kind::Play, "Gone"}, {Kind::Stop, "Hum"}}});
    for (int more = 0; more < 1000; ++more) m_bank.events.push_back({fmt::format("Lost {}", more), {{Kind::Loop, ""}}});
    Start();
    EXPECT_EQ(log.Count("The sound bank Main has no sound \"Gone\", which its event \"Hush\" plays"), 1);
    EXPECT_EQ(log.Count("The sound bank Main"), 9);
    EXPECT_EQ(log.Count("leaves out 993 more"), 1);
    m_sound.PostEvent("Hum", kEars);
    EXPECT_TRUE(Settled().Has(400));
    EXPECT_NE(m_sound.PostEvent("Hush", kEars), 0u);
    EXPECT_FALSE(Settled().Has(400));
}

TEST_F(SoundEngineTest, DamagedFilesAreRefusedOrHarmless) {
    AddTone(m_bank, "Tick", 400, 0.002, true).controls = {{"Speed", {}, {{0, 1}}}};
    const Bytes whole = SoundPackage::Write({{"Damaged.bnk", m_bank.Write()}});
    Start();
    Log::SetEcho(Log::Echo::Nothing);
    for (size_t at = 0; at < 2 * whole.size(); ++at) {
        Bytes& file = m_files["All.pck"] = whole;
        at < whole.size() ? void(file[at] ^= 0xFF) : file.resize(at - whole.size());
        SoundPackageId package = 0;
        const SoundResult result = m_sound.LoadPackage("All.pck", package);
        ASSERT_TRUE(at < whole.size() || result == InvalidFile);
        m_sound.LoadBank("Damaged");
        m_sound.PostEvent("Tick", kEmitter);
        Listen(0.07);
        m_sound.StopAll();
        m_sound.UnloadBank("Damaged");
        m_sound.UnloadAllPackages();
    }
    Log::SetEcho(Log::Echo::Problems);
}

TEST_F(SoundEngineTest, APcmVoiceKeepsTheSameTimeHeardOrNot) {
    for (const bool captured : {true, false}) {
        Settings::Set("sound.output", captured ? "capture" : "silent");
        PcmVoice voice(Testing::kToneRate, 1);
        const auto pass = [&](double seconds) {
            Time::BeginFrame(seconds);
            return Recording{captured ? SoundOutput::Shared()->Render(seconds) : std::vector<float>()};
        };
        voice.Append(Testing::ToneSamples(400, 0.5));
        pass(0.2);
        voice.Play();
        EXPECT_EQ(pass(0.2).Has(400), captured);
        voice.Pause();
        pass(0.2);
        EXPECT_NEAR(voice.PlayedSeconds(), 0.2, 0.01);

        voice.Play();
        pass(1);
        voice.Append(Testing::ToneSamples(600, 0.5));
        const Recording afterRunningDry = pass(0.2);
        EXPECT_EQ(afterRunningDry.Has(600), captured);
        EXPECT_FALSE(afterRunningDry.Has(400));
        EXPECT_NEAR(voice.PlayedSeconds(), 0.7, 0.01);
    }
    Time::Reset();
}

}  // namespace
}  // namespace Engine
