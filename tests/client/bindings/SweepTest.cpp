#include "client/bindings/LuaBinder.h"
#include "engine/scene/Scene.h"
#include "engine/script/Binder.h"
#include "tests/support/client/Sweep.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LuaChecks.h"
#include "tests/support/common/SetVariable.h"

namespace {

using namespace Testing;

// A failure found on one seed must be repeatable from the seed that its run printed, drawn or given.
TEST(Sweep, TheSeedThatARunPrintsRepeatsIt) {
    for (const char* given : {"1", "2", "7", "11", "2147483646"}) {
        const SetVariable seed("MARCHLAND_SWEEP_SEED", given);
        EXPECT_EQ(std::to_string(SweepOptionsFromEnvironment(0.25).seed), given);
    }
    {
        const SetVariable outside("MARCHLAND_SWEEP_SEED", "0");
        EXPECT_GE(SweepOptionsFromEnvironment(0.25).seed, 1u);
    }
    const SetVariable none("MARCHLAND_SWEEP_SEED", nullptr);
    const uint32_t drawn = SweepOptionsFromEnvironment(0.25).seed;
    EXPECT_GE(drawn, 1u);
    EXPECT_LE(drawn, 2147483646u);
    const SetVariable again("MARCHLAND_SWEEP_SEED", std::to_string(drawn).c_str());
    EXPECT_EQ(SweepOptionsFromEnvironment(0.25).seed, drawn);
}

// Every bound function and variable, called with nothing, nil, wrong types, destroyed objects and extreme numbers in a
// client that has entered the game but holds no scene: every call returns or raises a script error. The journeys sweep
// again inside each scene.
TEST(Sweep, EveryBindingSurvivesBadArgumentsOutsideAnyScene) {
    TestClient client;
    client.EnterGame();
    Engine::Script::LuaState& lua = client.Lua();
    Engine::Script::Binder binder(lua);
    binder.BeginModule("Driver");  // the host's own, which the sweep leaves alone
    binder.Library("Host").Function("Frames", [&client](int frames) { client.Frames(frames); });
    const SweepOptions options = SweepOptionsFromEnvironment(0.25);
    std::cout << "sweep seed " << options.seed << " (MARCHLAND_SWEEP_SEED repeats it)\n";
    const auto outcome = lua.DoString(SweepScript(lua, options, "Driver.Host.Frames"), "sweep");
    std::cout << outcome.at(0).ToText() << "\n";
}

// The same in a state that the binder alone has filled, with no client behind it, from inside a coroutine as the
// scripts' own routines call.
TEST(Sweep, EveryBindingSurvivesBadArgumentsWithNoClient) {
    Engine::Script::LuaState lua;
    LuaBinder::Bind(lua);
    const SweepOptions options = SweepOptionsFromEnvironment(0.25);
    std::cout << "sweep seed " << options.seed << " (MARCHLAND_SWEEP_SEED repeats it)\n";
    lua.DoString("sweep = coroutine.create(function() print((function() " +
                     SweepScript(lua, options, "function() coroutine.yield() end") + " end)()) end)",
                 "sweep");
    for (std::string status = "suspended"; status == "suspended";) {
        status =
            Testing::Evaluate(lua, "(function() assert(coroutine.resume(sweep)) return coroutine.status(sweep) end)()");
        Engine::Scene::Step(TestClient::kFrame);
    }
    Engine::Scene::Reset();
}

}  // namespace
