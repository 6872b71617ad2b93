#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace Engine {
namespace {

[[gnu::noinline]] std::string StackOfLantern(int) {
    return Log::CurrentStack();
}

TEST(LogTest, TheCurrentStackNamesTheCallersInnermostFirst) {
    const std::vector<std::string> frames = Text::Split(StackOfLantern(1), '\n');
    ASSERT_GE(frames.size(), 2u);
    EXPECT_TRUE(frames[0].starts_with("Engine::(anonymous namespace)::StackOfLantern(int)")) << frames[0];
    // Line tables come with a build for debugging.
    if (Text::Contains(frames[0], " (at ")) {
        EXPECT_TRUE(frames[0].ends_with("LogTest.cpp:10)")) << frames[0];
    }
    EXPECT_TRUE(frames[1].starts_with("Engine::(anonymous namespace)::LogTest_")) << frames[1];
}

// A callback run on behalf of a loop (a sound's, a timer's) may throw what a script hands over, of any length, and a
// line may name what a bank, a package or a script handed over: the log keeps the start of it, and the stack whole.
TEST(LogTest, ALongTextIsCutShortWithItsLengthInEveryKindOfLine) {
    const std::string said = "é" + std::string(1 << 20, 'x');
    std::vector<LogEntry> heard;
    const Log::Listener listener([&](const LogEntry& entry) { heard.push_back(entry); });
    Log::SetEcho(Log::Echo::Nothing);
    Log::Guard([&] { throw std::runtime_error(said); });
    Log::Guard([&] { throw TracedError(said, "in a script"); });
    Log::Guard([&] { throw std::runtime_error(said.substr(0, Log::kLongestText)); });
    Log::Info(said);
    Log::Warning(said);
    Log::Error(said);
    Log::Write(LogKind::Assert, said, "in a script");
    Log::Warning("{}{}", said.substr(0, 2), said.substr(2));
    Log::SetEcho(Log::Echo::Everything);
    ASSERT_EQ(heard.size(), 8u);
    const std::string cut = said.substr(0, Log::kLongestText + 1) + fmt::format("… ({} bytes in all)", said.size());
    for (const size_t line : {0, 1, 3, 4, 5, 6, 7}) EXPECT_EQ(heard[line].text, cut) << line;
    EXPECT_EQ(heard[1].stack, "in a script");
    EXPECT_EQ(heard[2].text, said.substr(0, Log::kLongestText));
    EXPECT_EQ(heard[6].stack, "in a script");
}

}  // namespace
}  // namespace Engine
