#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/base/StandardErrorCapture.h"

namespace Engine {
namespace {

using testing::ElementsAre;

// What a library prints, through the C library or straight to the descriptor and from a thread of its own, is taken
// while the capture lives; afterwards the stream is where it was.
TEST(StandardErrorCapture, TakesWhatAnyoneWritesUntilItGivesTheStreamBack) {
    testing::internal::CaptureStderr();
    std::fprintf(stderr, "before\n");
    std::vector<std::string> lines;
    {
        StandardErrorCapture capture;
        std::fprintf(stderr, "lib: (EE) cannot open\n");
        std::thread([] { EXPECT_EQ(::write(STDERR_FILENO, "from a thread\n\n", 15), 15); }).join();
        std::fprintf(stderr, "no line end");
        lines = capture.Take();
        EXPECT_TRUE(capture.Take().empty());
        std::fprintf(stderr, "after\n");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "before\nafter\n");
    EXPECT_THAT(lines, ElementsAre("lib: (EE) cannot open", "from a thread", "no line end"));
}

}  // namespace
}  // namespace Engine
