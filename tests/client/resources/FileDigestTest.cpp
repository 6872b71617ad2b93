#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <openssl/crypto.h>
#include <unistd.h>

#include "client/resources/update/FileDigest.h"
#include "engine/base/File.h"

namespace Hzn::Framework::Managers {
namespace {

using namespace std::chrono_literals;

// Quitting doesn't wait for a digest on a stalled disk, so the exit's clean-up of the libraries that the process
// loaded may run while it still reads. In a child process, since that clean-up can't be undone.
TEST(FileDigestTest, ADigestStillReadingWhenTheLibrariesAreCleanedUpAtExitEndsRight) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto cleanUpWhileDigesting = [] {
        const std::filesystem::path file = fmt::format("{}digested-by-process-{}", testing::TempDir(), getpid());
        Engine::File::Write(file, "abc");
        static std::atomic<bool> cleanedUp = false;
        FileDigest::SetBeforeRead([] {
            while (!cleanedUp) std::this_thread::sleep_for(1ms);
        });
        const FileDigest digest(file);
        OPENSSL_cleanup();  // What exit does once main has returned.
        cleanedUp = true;
        for (const auto giveUp = std::chrono::steady_clock::now() + 10s;
             !digest.IsDone() && std::chrono::steady_clock::now() < giveUp;)
            std::this_thread::sleep_for(1ms);
        const bool right = digest.IsDone() && digest.Result() == "900150983cd24fb0d6963f7d28e17f72";
        std::filesystem::remove(file);
        std::_Exit(right ? 0 : 2);
    };
    EXPECT_EXIT(cleanUpWhileDigesting(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Hzn::Framework::Managers
