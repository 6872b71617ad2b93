#include <gtest/gtest.h>

#include "engine/base/File.h"
#include "engine/base/TemporaryFolder.h"
#include "tools/driver/LogFile.h"

namespace Driver {
namespace {

// Every entry reaches the file as the terminal would show it, for as long as the file is kept, and a folder that
// isn't there leaves the log alone.
TEST(LogFile, KeepsEveryEntryWhileItLives) {
    const Engine::TemporaryFolder folder;
    const auto path = folder.Path() / "game.log";
    {
        const LogFile file(path);
        ASSERT_TRUE(file.IsOpen());
        Engine::Log::Info("使用语言English");
        Engine::Log::Write(Engine::LogKind::Error, "a script failed", "Main.lua:3");
    }
    Engine::Log::Warning("after the file was closed");
    EXPECT_EQ(Engine::File::ReadText(path).value(), "使用语言English\nerror: a script failed\nMain.lua:3\n");
    EXPECT_FALSE(LogFile(folder.Path() / "missing" / "game.log").IsOpen());
}

// What the terminal shows of the log in each way of playing: off-screen with a file only the errors, in a window
// nothing but where the file is, and with --verbose everything; the file keeps everything whatever the terminal shows.
// With no file the warnings and errors come to the terminal, in a window as off-screen, so that none is lost.
TEST(LogFile, TheTerminalShowsOnlyWhatConcernsThePlayer) {
    constexpr const char* kError = "error: a script failed\nMain.lua:3\n";
    constexpr const char* kWarning = "warning: SwitchScene    sceneType:Login\n";
    struct Case {
        bool headless, verbose, file;
        std::string terminal;
    };
    const Case cases[] = {
        {true, false, true,
         "The game plays off-screen. Its log is in {}, and only errors are shown here; --verbose prints it all.\n" +
             std::string(kError)},
        {false, false, true, "The game is open in its window. Its log is in {}; --verbose prints it here.\n"},
        {true, true, true, "使用语言English\n" + std::string(kWarning) + kError},
        {false, true, true, "使用语言English\n" + std::string(kWarning) + kError},
        {true, false, false, kWarning + std::string(kError)},
        {false, false, false, kWarning + std::string(kError)},
    };
    for (const Case& test : cases) {
        const Engine::TemporaryFolder folder;
        const auto path = test.file ? folder.Path() / "game.log" : std::filesystem::path();
        testing::internal::CaptureStderr();
        {
            const auto log = KeepLog(path, test.headless, test.verbose);
            Engine::Log::Info("使用语言English");
            Engine::Log::Warning("SwitchScene    sceneType:Login");
            Engine::Log::Write(Engine::LogKind::Error, "a script failed", "Main.lua:3");
        }
        const std::string terminal = testing::internal::GetCapturedStderr();
        Engine::Log::SetEcho(Engine::Log::Echo::Everything);
        SCOPED_TRACE(fmt::format("headless {}, verbose {}, file {}", test.headless, test.verbose, test.file));
        EXPECT_EQ(terminal, fmt::format(fmt::runtime(test.terminal), path.string()));
        const bool kept = test.file && !test.verbose;
        EXPECT_EQ(Engine::File::ReadText(folder.Path() / "game.log").value_or(""),
                  kept ? "使用语言English\n" + std::string(kWarning) + kError : "");
    }
}

}  // namespace
}  // namespace Driver
