/*
 * Checks the life of the script state: it starts with the entry into the game, ticks each frame
 * after the first and is closed on the return to login. The tests write scripts before the entry
 * that loads them, and bind native functions after it, because a binding belongs to one state.
 * Ticks, a global that the game script counts up, tells how often the loop ran.
 */
#include <gmock/gmock.h>

#include "client/framework/events/EventDispatch.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/lua/LuaManager.h"
#include "client/framework/lua/LuaReloadInternal.h"
#include "client/framework/tools/TimeTool.h"
#include "engine/base/File.h"
#include "engine/script/Binder.h"
#include "engine/script/runtime/Interpreter.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/LuaChecks.h"

namespace GameFramework {
namespace {

using Testing::Evaluate;
using testing::HasSubstr;

// Leaves by the event that the game itself uses, so the managers are told in their usual order.
void ReturnToLogin() {
    EventDispatch::Instance().TriggerEvent(EventConst::RETURN_LOGIN);
}

class LuaHost : public testing::Test {
protected:
    Testing::TestClient client;
    Testing::LogCapture log;
};

TEST_F(LuaHost, RunsTheScriptsOnlyBetweenEntryAndReturn) {
    client.Init();
    // Without a running state a call gives an empty result; it doesn't throw.
    EXPECT_TRUE(Util::CallMethod("tostring", 1).empty());

    client.EnterGame();
    EXPECT_EQ(client.TakeEvents(), "3()");
    // A dotted name is followed through the tables. If a part is missing, as in the next line, the
    // result is empty too.
    EXPECT_EQ(Util::CallMethod("string.rep", "ab", 2).at(0).ToText(), "abab");
    EXPECT_TRUE(Util::CallMethod("No.Such").empty());
    EXPECT_EQ(Util::CallMethod("math.random").size(), 1u) << "asked without arguments, it still answers";
    client.Frames(1);
    // The first frame after an entry doesn't tick yet, so three more frames make it 3.
    EXPECT_EQ(Evaluate(client.Lua(), "Ticks"), "0");
    client.Frames(3);
    EXPECT_EQ(Evaluate(client.Lua(), "Ticks"), "3");

    ReturnToLogin();
    client.Frames(1);
    EXPECT_TRUE(Util::CallMethod("tostring", 1).empty());
    EXPECT_EQ(LuaManager::Instance()->MainState(), nullptr);
}

TEST_F(LuaHost, OffersItsModules) {
    client.EnterGame();
    lua_State* lua = client.Lua().Core().Lua();
    // Scripts can't make a light userdata themselves, so one is put in from here. Any pointer
    // would do, as only its type is asked for.
    lua_pushlightuserdata(lua, lua);
    lua_setglobal(lua, "light");
    Testing::ExpectValues(
        client.Lua(),
        {
            {"zeb == string, zeb.type({}), zeb.type(nil), string.type(print)", "true,5,0,6"},
            {"zeb.type(false), zeb.type(light), zeb.type(1), zeb.type(''), zeb.type(Runtime.toint64(3))", "1,2,3,4,7"},
            {"zeb.type(coroutine.create(print)), zeb.type(1LL), zeb.type(2ULL)", "8,10,10"},
            {"math.mod, string.gfind", "nil,nil"},
            {"require('cjson').encode({1}), (require('cjson.safe').decode('{'))", "[1],nil"},
            {"require('lpeg').P('a'):match('ab')", "2"},
            {"Runtime.int64ToString(Runtime.toint64('9007199254740993'))", "9007199254740993"},
        });
}

TEST_F(LuaHost, ReportsAnErrorInTheTickAndTicksOn) {
    client.WriteScript("Game.lua", R"(
        Ticks = 0
        local function Stumble() if Ticks == 1 then error("stumbled") end end
        Game = { OnGameLoopUpdate = function() Ticks = Ticks + 1; Stumble() end }
    )");
    client.EnterGame();
    log.Clear();
    client.Frames(4);
    // Four frames give three ticks, so the error in the first of them didn't stop the other two.
    EXPECT_EQ(Evaluate(client.Lua(), "Ticks"), "3");
    ASSERT_EQ(log.Count("stumbled"), 1);
    // The stack names the inner function, so it was taken where the error arose and not after the
    // call had unwound.
    EXPECT_THAT(log.Entries(), testing::Contains(testing::Field(&Engine::LogEntry::stack, HasSubstr("Stumble"))));
}

TEST_F(LuaHost, AFailedEntryLeavesTheScriptsUncalledAndCanBeRepeated) {
    client.WriteScript("Main.lua", "require 'Common.Lost'");
    EXPECT_THAT([&] { client.EnterGame(); },
                testing::ThrowsMessage<std::exception>(HasSubstr("no file ./Resources/Common/Lost.lua")));
    EXPECT_FALSE(LuaManager::IsRunning());

    // The main script stays as it was and now finds its module, which defines the Main that the
    // entry calls.
    client.WriteScript("Common/Lost.lua", "function Main() end");
    client.EnterGame();
    EXPECT_TRUE(LuaManager::IsRunning());
}

TEST_F(LuaHost, ANewStateInheritsNothingWithOrWithoutAReturn) {
    client.EnterGame();
    // Without this, timers left from the boot could still count in the check that none is pending.
    client.Frames(35);  // Outlasts the timers of the boot.
    // The second round enters again straight from a running game, so the entry itself must put the
    // old state away.
    for (const bool returns : {true, false}) {
        int scriptCalls = 0;
        bool nativeFired = false;
        Engine::Script::Binder(client.Lua()).Module().Function("Note", [&] { ++scriptCalls; });
        client.Lua().DoString(R"(
            local timers = GameFramework.Timer.TimeTool.Instance
            timers:Delay(0.2, Note)
            timers:Countdown(0.2, Note)
        )");
        // Set for the same delay as the scripts' timers, but it belongs to native code and must
        // outlive their state.
        Timer::TimeTool::Instance()->Delay(0.2f, [&] { nativeFired = true; });
        client.Frames(2);

        if (returns) ReturnToLogin();
        client.EnterGame();
        client.Frames(10);
        // Note was bound to the old state only, so the new one doesn't know it. Ten frames less
        // the first make nine ticks.
        EXPECT_EQ(Evaluate(client.Lua(), "Note, Ticks"), "nil,9");
        EXPECT_EQ(scriptCalls, 0);
        EXPECT_TRUE(nativeFired);
        EXPECT_EQ(Timer::TimeTool::Instance()->PendingCount(), 0u);
    }
}

TEST_F(LuaHost, AScriptMayCloseItsOwnStateFromTheTick) {
    client.WriteScript("Game.lua", "Game = { OnGameLoopUpdate = function() LogOut() end }");
    client.EnterGame();
    // Bound only now because the state is made by the entry. That is early enough: the script
    // looks LogOut up when it ticks, and the first tick comes a frame later.
    Engine::Script::Binder(client.Lua()).Module().Function("LogOut", &ReturnToLogin);
    log.Clear();
    client.Frames(4);
    // The state is closed while one of its own functions is still running, and the tick has to end
    // without touching it or logging an error.
    EXPECT_FALSE(LuaManager::IsRunning());
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

TEST_F(LuaHost, LetsAToolReloadScripts) {
    Engine::File::Write(client.Package() / "External/LuaReload/Lua/reload.lua",
                        "Reload = { Run = function(folder, files, version) Seen = folder .. files[2] .. version end }");
    client.EnterGame();
    // Comes before ToReload, which calls a function of the Reload table that the injected script
    // defines.
    LuaReloadInternal::Inject();
    LuaReloadInternal::ToReload("Reload", "Run", "Lua/", {"a", "b"}, "7");
    // The list arrives as a Lua table that counts from 1, so files[2] is "b".
    EXPECT_EQ(Evaluate(client.Lua(), "Seen"), "Lua/b7");
}

}  // namespace
}  // namespace GameFramework
