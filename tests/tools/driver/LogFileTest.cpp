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

}  // namespace
}  // namespace Driver
