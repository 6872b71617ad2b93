#include <cstdlib>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "engine/base/File.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/base/Text.h"
#include "tests/support/common/Folders.h"

namespace Driver {
namespace {

// ./run builds before it plays. A build that went well leaves the terminal to the game, whatever its steps printed,
// and keeps all of it in the build folder's log; one that failed shows why and says that it failed. Off a terminal, a
// build that takes long shows a step now and then.
TEST(RunScript, TheBuildShowsThePlayerOnlyItsFailures) {
    const Engine::TemporaryFolder project;
    const auto folder = project.Path() / "build/quick";
    std::filesystem::create_directories(folder);
    Engine::File::Write(folder / "build.ninja", R"(rule talk
  command = echo 267 bundles: 0 sources imported, 0 files written
  description = Releasing the sample
rule fail
  command = echo "main.cpp:3: error: oops" && false
  description = Building main.cpp
build talks: talk
build fails: fail
build first: talk
build second: talk
)");
    const auto build = [&](const std::string& target, const std::string& before = "") {
        const std::string command = fmt::format(
            "root='{}'; source '{}'; {} build quick {} 2>'{}/terminal'", project.Path().string(),
            (Testing::SourceFolder() / "scripts/common.sh").string(), before, target, project.Path().string());
        const int status = std::system(fmt::format("bash -euo pipefail -c \"{}\" </dev/null", command).c_str());
        return std::pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                         Engine::File::ReadText(project.Path() / "terminal").value_or("?"));
    };
    const auto log = [&] { return Engine::File::ReadText(folder / "build.log").value_or(""); };

    EXPECT_EQ(build("talks"), std::pair(0, std::string()));
    EXPECT_TRUE(Engine::Text::Contains(log(), "[1/1] Releasing the sample\n267 bundles")) << log();

    const auto [status, terminal] = build("fails");
    EXPECT_NE(status, 0);
    for (const char* line : {"FAILED: fails", "main.cpp:3: error: oops\n", "build stopped", "The build failed"}) {
        EXPECT_TRUE(Engine::Text::Contains(terminal, line)) << line << " in:\n" << terminal;
    }
    EXPECT_FALSE(Engine::Text::Contains(terminal, "[1/1]")) << terminal;
    EXPECT_TRUE(Engine::Text::Contains(log(), "[1/1] Building main.cpp")) << log();

    // Off a terminal a long build says now and then how far it has got, here at every step.
    EXPECT_EQ(build("first second", "progress_seconds=0;"),
              std::pair(0, std::string("[1/2] Releasing the sample\n[2/2] Releasing the sample\n")));
}

}  // namespace
}  // namespace Driver
