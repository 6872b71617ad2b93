#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include "engine/sound/SoundSystemLog.h"
#include "tests/support/common/LogCapture.h"

namespace {

// With no sound device, the device library's complaints went to the terminal of a player who had been told that the
// log held everything for developers.
TEST(SoundSystemLog, TheDeviceLibrarysMessagesGoToTheLogNotTheTerminal) {
    Engine::SoundSystemLog::Take();
    Testing::LogCapture log;
    // As a run off-screen echoes the log: its problems only.
    Engine::Log::SetEcho(Engine::Log::Echo::Problems);
    testing::internal::CaptureStderr();
    snd_pcm_t* device = nullptr;
    const int opened = snd_pcm_open(&device, "marchland_no_such_device", SND_PCM_STREAM_PLAYBACK, 0);
    const std::string printed = testing::internal::GetCapturedStderr();
    Engine::Log::SetEcho(Engine::Log::Echo::Everything);
    if (opened == 0) snd_pcm_close(device);
    ASSERT_LT(opened, 0);
    EXPECT_EQ(printed, "");
    EXPECT_TRUE(log.Contains("marchland_no_such_device"));
    EXPECT_TRUE(log.Errors().empty()) << "a missing device is no error of the game's";
}

}  // namespace
