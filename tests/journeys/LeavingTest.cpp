#include <array>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/audio/BankManager.h"
#include "client/audio/SoundHost.h"
#include "client/framework/lua/LuaManager.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/framework/tools/TimeTool.h"
#include "engine/graphics/GpuName.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/sound/SoundEngine.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Testing;

int CountBelow(const Engine::Transform& node) {
    int count = 1;
    for (int i = 0; i < node.ChildCount(); ++i) count += CountBelow(*node.Child(i));
    return count;
}

/// What the game holds that leaving a scene at a bad moment could leave behind, a line of counts.
std::string Held() {
    int objects = 0;
    for (const auto& root : Engine::Scene::Roots()) objects += CountBelow(root->GetTransform());
    int banks = 0;
    for (const auto& [name, holds] : Melvane::BankManager::LoadedBankList()) banks += holds;
    std::string loops;
    for (const char* loop :
         {"CG_Music", "CutScene_CG", "Music_Login", "Music_City", "Music_World", "Music_Battle", "Music_DrawCard",
          "Outer_Weather_Play", "Ambience_City_2D_Play", "Ambience_City_Weather_Play", "Outer_Forest", "Outer_March"}) {
        if (const int playing = Melvane::Sound().PlayingCount(loop)) loops += fmt::format(" {} x{}", loop, playing);
    }
    // Ids count up, so the active tweens are among those below a new one's.
    Engine::Tween& probe = Engine::Tweens::Custom(nullptr, 1, {});
    const int last = probe.Id();
    probe.Stop();
    int tweens = 0;
    for (int id = 1; id < last; ++id) tweens += Engine::Tweens::Find(id) ? 1 : 0;
    using Kind = Engine::Gpu::Name::Kind;
    return fmt::format("playing{}; tweens {} objects {} timers {} bank holds {} textures {} buffers {} framebuffers {}",
                       loops, tweens, objects, Timer::TimeTool::Instance()->PendingCount(), banks,
                       Engine::Gpu::Name::Alive(Kind::Texture), Engine::Gpu::Name::Alive(Kind::Buffer),
                       Engine::Gpu::Name::Alive(Kind::Framebuffer));
}

// The moments at which a scene is worst left: the map with its marches under way, a battle as it opens and in its
// close-up, a draw under way, the unlock and the hero as they stand, and the city behind a dialog's frozen picture, in
// a change of weather and in a change of quality. `Round()` leaves each for another scene on the next frame, then comes
// back to the city and sets it as it was.
constexpr std::string_view kMoments = R"(
    function Go(name)
        Scenes.Go(name)
        Driver.Until(function() return Driver.IsInGame() and Scenes.current and Scenes.current.name == name end, name)
    end
    Moments = {
        function() Go("world") Driver.Frames(10) end,
        function() Go("battle") end,
        function() Go("battle") Driver.Until(function() return Battle.report end, "the report")
                   Driver.Until(function() return Battle.round >= 7 end, "the close-up") end,
        function() Go("draw") Draw.Tap() Driver.Frames(10) end,
        function() Go("unlock") end,
        function() Go("hero") end,
        function() Go("city") LuaHelper.OpenBlurWhenOpenDialogue() Driver.Frames(2) end,
        function() Go("city") LuaHelper.ChangeQuality(2) GameEvent.OnEvent(Event.QUALITY_CHANGED, 2)
                   Engine.Preferences.SetInt(City.WEATHER_KEY, 4) City.ApplyWeather() Driver.Frames(1) end,
        function() Go("city") LuaHelper.ChangeQuality(3) GameEvent.OnEvent(Event.QUALITY_CHANGED, 3) end,
    }
    function Round()
        for _, moment in ipairs(Moments) do
            moment()
            Scenes.Go(Scenes.current.name == "world" and "hero" or "world")
            Driver.Frames(1)
        end
        Go("city")
        LuaHelper.CloseBlurWhenCloseDialogue()
        LuaHelper.ChangeQuality(1) GameEvent.OnEvent(Event.QUALITY_CHANGED, 1)
        Engine.Preferences.SetInt(City.WEATHER_KEY, 2) City.ApplyWeather()
        Driver.Frames(60)
    end)";

// What a round leaves is what the round before left: no object, timer, tween, bank, loop or GL object piles up. The
// first round fills caches.
TEST(Leaving, ScenesLeftAtTheirWorstMomentsLeaveNothingBehind) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.RunScript(kMoments);
    std::vector<std::string> rounds;
    for (int round = 0; round < 4; ++round) {
        game.RunScript("Round()");
        rounds.push_back(Held());
    }
    EXPECT_EQ(rounds[1], rounds.back());
    EXPECT_EQ(game.TakeProblems(), "");
}

// A return to login, asked for by the server or by a new language, may come at any of those moments; each next game
// plays a round, and the games leave one another nothing.
TEST(Leaving, ReturnsToLoginAtTheWorstMoments) {
    Driver::Game game(SampleGame(320, 180));
    std::vector<std::string> rounds;
    for (int round = 0; round < 3; ++round) {
        for (int moment = 1; moment <= 9; ++moment) {
            SCOPED_TRACE(fmt::format("round {} moment {}", round, moment));
            game.LogIn();
            game.RunScript(kMoments);
            game.RunScript(fmt::format("Moments[{}]() {}", moment,
                                       moment % 2 ? "LuaHelper.ReturnLogin()"
                                                  : "GameFramework.Data.LanguageManager.ResourcesInstance:"
                                                    "LoadNextLanguage('" +
                                                        std::string(moment % 4 ? "en" : "zh_cn") + "')"));
            AwaitTheLoginScene(game);
            game.GetPilot().Frames(5);
        }
        game.LogIn();
        game.RunScript(kMoments);
        game.RunScript("Round()");
        rounds.push_back(Held());
        LuaManager::Instance()->DoString("LuaHelper.ReturnLogin()");
        AwaitTheLoginScene(game);
    }
    EXPECT_EQ(rounds[1], rounds.back());
    EXPECT_EQ(game.TakeProblems(), "");
}

// At each of those moments another scene is laid over the one at hand and taken away again, a few frames after it
// entered; the scene shown again then plays the next moment.
TEST(Leaving, ScenesCoveredAtTheirWorstMomentsComeBack) {
    Driver::Game game(SampleGame(320, 180));
    game.LogIn();
    game.RunScript(kMoments);
    game.RunScript(kSwitchSteps);
    std::vector<std::string> rounds;
    for (int round = 0; round < 3; ++round) {
        for (int moment = 1; moment <= 9; ++moment) {
            // A show, a battle entered before the scene hides, and the city laid over each in turn.
            const char* over = std::array{"Over(5, 1)", "Over(4, 2)", "Over(1, 1)"}[(moment + round) % 3];
            SCOPED_TRACE(fmt::format("round {} moment {} {}", round, moment, over));
            game.RunScript(fmt::format("Moments[{}]() {} Driver.Frames(2) Back() Driver.Frames(20)", moment, over));
            EXPECT_EQ(game.TakeProblems(), "");
        }
        game.RunScript("Go('world') Round()");
        rounds.push_back(Held());
    }
    EXPECT_EQ(rounds[1], rounds.back());
    SavePicture(game, "leaving-covered-city");
    EXPECT_EQ(game.TakeProblems(), "");
}

}  // namespace
}  // namespace GameFramework
