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

}  // namespace
}  // namespace Engine
