#include <gtest/gtest.h>

#include "client/audio/SoundHost.h"
#include "engine/sound/SoundEngine.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Testing;

TEST(Scenes, EachBringsItsOwnMusic) {
    Driver::Game game(SampleGame(320, 180));
    const auto awaitOnly = [&](std::string_view music) {
        game.WaitFor(
            music,
            [&] {
                return std::ranges::all_of(
                    std::array{"Music_Login", "Music_City", "Music_World"},
                    [&](const char* name) { return Melvane::Sound().PlayingCount(name) == (name == music ? 1 : 0); });
            },
            40);
    };
    game.ReachLogin();
    awaitOnly("Music_Login");
    game.LogIn();
    awaitOnly("Music_City");
    game.Visit("world");
    awaitOnly("Music_World");
    game.Visit("city");
    awaitOnly("Music_City");
    SavePicture(game, "city-again");
    EXPECT_EQ(game.TakeProblems(), "");
}

}  // namespace
}  // namespace GameFramework
