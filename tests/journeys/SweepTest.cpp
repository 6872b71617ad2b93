#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/framework/lua/LuaManager.h"
#include "tests/support/client/Sweep.h"
#include "tests/support/common/LuaChecks.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Testing;

constexpr const char* kScenes[] = {"city", "world", "hero", "lord", "camp", "unlock", "draw", "battle"};

/// Every function that the bindings list was reached, each kind of hostile argument was tried, and no call held its
/// frame for seconds.
void ExpectSweptWhole(std::string_view scene) {
    Engine::Script::LuaState& lua = *LuaManager::Instance()->MainState();
    EXPECT_EQ(Evaluate(lua, "SweepReport.listed > 100, SweepReport.reached == SweepReport.listed"), "true,true")
        << scene << ": not reached: " << Evaluate(lua, "table.concat(SweepReport.missing, ', ')");
    for (const char* kind : {"()", "(nil)", "boolean", "string", "table", "extreme", "nan", "destroyed", "sound",
                             "again", "more", "no self", "recorded"}) {
        EXPECT_NE(Evaluate(lua, fmt::format("SweepReport.kinds['{}'] or 0", kind)), "0") << scene << ": " << kind;
    }
    // Generous, for a sanitised build on a busy machine; the faults it guards against took many seconds.
    EXPECT_EQ(Evaluate(lua, "SweepReport.slowest < 3 or SweepReport.slowestCall"), "true") << scene;
    std::cout << scene << ": the slowest call took "
              << Evaluate(lua, "string.format('%.3f s: %s', SweepReport.slowest, SweepReport.slowestCall)") << "\n";
}

// Every binding, called with nothing, nil, wrong types, destroyed objects and extreme numbers in one scene, so also
// outside its own: every call returns or raises a script error. A short run sweeps a share of the calls in one scene
// drawn by the seed; MARCHLAND_SWEEP_SCENES=1 sweeps that share in every scene, MARCHLAND_SWEEP=all every call in
// every scene. Each scene has a game of its own, since a sweep leaves its game in no state to walk on (time stopped,
// cameras closed, windows gone). The calls that are left out are listed with why in tests/support/client/Sweep.cpp.
TEST(Sweep, EveryBindingSurvivesBadArgumentsInEveryScene) {
    SweepOptions options = SweepOptionsFromEnvironment(0.05);
    options.inGame = true;
    std::cout << "sweep seed " << options.seed << " (MARCHLAND_SWEEP_SEED repeats it)\n";
    const bool everyScene = options.share >= 1 || std::getenv("MARCHLAND_SWEEP_SCENES") != nullptr;
    const char* chosen = std::getenv("MARCHLAND_SWEEP_SCENE");  // by name, in place of the seed's draw
    const size_t drawn = chosen ? std::ranges::find(kScenes, std::string_view(chosen)) - std::begin(kScenes)
                                : options.seed % std::size(kScenes);
    // A name that is no scene would sweep nothing, and pass.
    ASSERT_LT(drawn, std::size(kScenes)) << "MARCHLAND_SWEEP_SCENE names no scene: " << chosen;
    for (size_t scene = 0; scene < std::size(kScenes); ++scene) {
        if (!everyScene && scene != drawn) continue;
        Driver::Game game(SampleGame(320, 180));
        game.LogIn();
        // The game's own calls on the way in are noted, to be made again with wrong arguments; the city, where a login
        // lands, is entered again from the world map so that its scripts run under the recorder too.
        game.RunScript(RecordingScript(*LuaManager::Instance()->MainState(), options), "recorder");
        if (scene == 0) game.Visit("world");
        game.Visit(kScenes[scene]);
        const std::string sweep = SweepScript(*LuaManager::Instance()->MainState(), options, "Driver.Frames");
        game.RunScript(fmt::format("print('{}: ' .. (function() {} end)())", kScenes[scene], sweep),
                       fmt::format("sweep in {}", kScenes[scene]));
        ExpectSweptWhole(kScenes[scene]);
        options.seed += 1;
    }
}

}  // namespace
}  // namespace GameFramework
