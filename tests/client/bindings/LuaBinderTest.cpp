/*
 * Runs small Lua scripts against the client's bindings and checks both what the scripts get back
 * and what changes in the C++ objects behind them. Each test gets a Lua state of its own that the
 * fixture has already bound, drives it with DoString, and compares results or error texts through
 * ExpectValues and ExpectErrors. Scene, Input and the shader globals are shared by the whole
 * process, so tests clear what they touch there. Destroyed objects are looked at after a
 * Scene::Step, once the destruction has taken effect.
 */
#include "client/bindings/DelegateFactory.h"
#include "client/bindings/LuaBinder.h"
#include "client/world/units/RebelsControl.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/ScriptComponent.h"
#include "engine/script/Binder.h"
#include "engine/system/Input.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/LuaChecks.h"

namespace {

using namespace Engine;
using namespace Engine::Script;
using namespace Testing;

// A component type that no binding knows by name. Scripts still reach it through the members of
// its bound base, and tostring shows its own type name, as in "Mill (Unbound)".
class Unbound : public ScriptComponent {};

class LuaBinderTest : public testing::Test {
protected:
    // Both members exist before this body runs, so the log already captures what Bind writes.
    LuaBinderTest() { LuaBinder::Bind(lua); }
    // Runs before the members are destroyed, so the scene's objects go while the Lua state that
    // may refer to them is still open.
    ~LuaBinderTest() override { Scene::Reset(); }

    LogCapture log;
    LuaState lua;
};

// Flattens the catalogue to "path.member" strings in its own order, so comparing two results
// checks the order of the tree as well as its content.
std::vector<std::string> Names(const LuaState& state) {
    std::vector<std::string> names;
    for (const BoundTable& table : Catalogue(state)) {
        for (const BoundMember& member : table.members) names.push_back(table.path + "." + member.name);
    }
    return names;
}

TEST_F(LuaBinderTest, EveryStateGetsTheSameTree) {
    LuaState second;
    LuaBinder::Bind(second);
    EXPECT_EQ(Names(lua), Names(second));
    // One line for the fixture's own Bind and one for the second state's.
    EXPECT_EQ(log.Count("Register lua type cost time: {"), 2);
    EXPECT_EQ(Evaluate(second, "Runtime.EventOperation.Remove:ToInt(), Runtime.toint64(3)"), "2,3");
}

TEST_F(LuaBinderTest, ScriptsBuildAndDestroySceneObjects) {
    // The component is handed over from C++, since a script could not name its type to add it.
    lua.Globals().Set("part", SceneObject::Create("Mill")->AddComponent<Unbound>());
    lua.DoString(R"(
        mill = Engine.SceneObject.Find('Mill')
        mill.transform.position = Vector3.New(1, 2, 3)
        sail = Engine.SceneObject.New('Sail', part.transform)
        part.enabled = false)");
    // The sail was made under the mill after the mill had moved, and stands at its parent's
    // position.
    ExpectValues(
        lua, {
                 {"part.sceneObject == mill, mill.transform:Find('Sail') == sail.transform, sail.transform.position",
                  "true,true,(1, 2, 3)"},
                 {"part.isActiveAndEnabled, tostring(part), mill.transform.parent, mill:GetComponent('None')",
                  "false,Mill (Unbound),nil,nil"},
             });
    // The sail is the mill's one child and children count from 0, so index 1 is past the end.
    // SetParent wants a transform and refuses the object that owns one.
    ExpectErrors(lua, {{"mill.transform:Child(1)", "LuaState:1:"},
                       {"sail.transform:SetParent(mill)", "Engine.Transform expected"}});

    lua.DoString("mill:Destroy()");
    Scene::Step(0.1);
    Scene::Step(0.1);
    // Destroying an object that is already gone must raise nothing, or the script would stop
    // before it makes the fresh object.
    lua.DoString("mill:Destroy(); fresh = Engine.SceneObject.New('Fresh')");
    // Destroying the mill took its child along. __eq is called by name because Lua doesn't consult
    // it when a userdata is compared with nil.
    ExpectValues(lua, {{"Runtime.IsNull(sail), Engine.SceneObject.__eq(mill, nil), mill == fresh, fresh.name",
                        "true,true,false,Fresh"}});
    // Reading or writing a field of a destroyed object fails as on nil, naming the field, while a
    // method call names the destroyed type.
    ExpectErrors(lua, {
                          {"return part.enabled", "attempt to index enabled on a nil value"},
                          {"sail.name = 'x'", "attempt to index name on a nil value"},
                          {"sail:SetActive(true)", "got destroyed Engine.SceneObject"},
                      });
}

// A script may nest objects as deep as it likes; nothing it asks of the hierarchy may run out of stack.
TEST_F(LuaBinderTest, WhatAScriptAsksOfADeepHierarchyRunsInLoops) {
    // The path leaves out the root, because Find starts below it, and is joined once at the end
    // because appending 99,999 names one by one would copy the growing string each time. The
    // wrapper's layer is set on the root and read at the deepest leaf.
    lua.DoString(R"(
        root = Engine.SceneObject.New('level')
        local leaf, path = root, {}
        for level = 2, 100000 do
            leaf = Engine.SceneObject.New('level', leaf.transform)
            path[#path + 1] = 'level'
        end
        path = table.concat(path, '/')
        GameFramework.Tool.LuaHelper.SetObjectLayerRecursively(root.transform, 'UI')
        found = root.transform:Find(path) == leaf.transform
        wrapper = Gui.SceneObjectWrapper.New(root)
        wrapper.layer = 0
        layers = leaf.layer)");
    ExpectValues(lua, {{"found, layers, root.layer", "true,0,0"}});
}

// Raised into the collector, a finalizer's error would leave it from inside compiled code, whose unwinding crashes.
TEST_F(LuaBinderTest, AScriptCannotGiveHostObjectsAFinalizer) {
    // An object's metatable is the class table itself, so a script can get hold of it.
    ExpectValues(lua, {{"getmetatable(Engine.SceneObject.New('x')) == Engine.SceneObject", "true"}});
    // The pcall lets the test go on whether the assignment raises an error or not; what counts is
    // that the collection below survives.
    lua.DoString(
        "pcall(function() getmetatable(Engine.SceneObject.New('x')).__gc = function() error('finalizer') end end)");
    CollectFromCompiledCode(lua, "function() Engine.SceneObject.New('made') end");
}

TEST_F(LuaBinderTest, InputQueriesCheckTheirArguments) {
    Input::Inject::KeyDown(Key::F12);
    Input::BeginFrame();
    ExpectValues(lua, {{"Engine.Input.WasKeyPressed('F12'), Engine.Input.IsKeyHeld('A')", "true,false"}});
    ExpectErrors(lua, {{"Engine.Input.IsKeyHeld('?')", "no key"},
                       {"Engine.Input.IsButtonHeld(3)", "no mouse button"},
                       {"Engine.Input.Touch(0)", "no touch"}});
    // Input outlives the test, and F12 would otherwise still be down in the next one.
    Input::Reset();
}

// A map position is a vector, as every other address of a cell is, and may also come as its two numbers.
TEST_F(LuaBinderTest, TheGridTakesAMapPositionAsAVectorOrAsItsTwoNumbers) {
    // Both results fit x as twice the column, plus 1 in an odd row, and z as minus the row: (3, 5)
    // gives 2 * 3 + 1 = 7 and -5, (3, 4) gives 6 and -4.
    ExpectValues(lua, {{"GameFramework.WorldTool.MapPosToWorldPos(Vector2.New(3, 5))", "(7, 0, -5)"},
                       {"GameFramework.WorldTool.MapPosToWorldPos(3, 4)", "(6, 0, -4)"}});
}

// A square's cells tell their sides as members of the grid's side enumeration, which scripts compare them with.
TEST_F(LuaBinderTest, ASquaresCellsTellTheirSidesByTheirNames) {
    ExpectValues(lua, {{"GameFramework.WorldTool.CreateArea(725, 1, false)[1].side == "
                        "GameFramework.WorldTool.Edge.leftBottom, GameFramework.WorldTool.Edge.rightTop:ToInt()",
                        "true,8"},
                       {"(function() local cell = GameFramework.WorldTool.OffSetData.New()"
                        "  cell.side = GameFramework.WorldTool.Edge.top; return cell:GetSide() end)()",
                        "3"}});
}

// The commander lighting takes its two lights as their objects or as their transforms.
TEST_F(LuaBinderTest, TheCommanderLightsComeAsObjectsOrAsTransforms) {
    // The script arguments for the two lights, the key light's turn about y in degrees, the shader
    // global to read and the direction expected there.
    struct Case {
        const char* lights;
        int yaw;
        const char* global;
        Vector4 facing;
    };
    // The global holds the light's forward direction with w = 0: unturned that is (0, 0, 1), and a
    // yaw of 90 turns it to (1, 0, 0). The first argument feeds the main light, the second the
    // other one.
    const Case cases[] = {{"key.transform, nil", 90, "_MainLightPos", {1, 0, 0, 0}},
                          {"key, nil", 0, "_MainLightPos", {0, 0, 1, 0}},
                          {"nil, key.transform", 90, "_SecondLightPos", {1, 0, 0, 0}}};
    lua.DoString("key = Engine.SceneObject.New('key')");
    for (const Case& each : cases) {
        // Cleared first, so that a value left by an earlier case can't pass for this one's.
        Shader::Globals().SetVector(each.global, {});
        lua.DoString(std::string("key.transform.eulerAngles = Vector3.New(0, ") + std::to_string(each.yaw) +
                     ", 0); GameFramework.Tool.LuaHelper.UpdateLightBuffer(" + each.lights + ")");
        EXPECT_LT(glm::distance(Shader::Globals().GetVector(each.global), each.facing), 1e-5f) << each.lights;
    }
}

// Outside the world map its questions answer what they answer without a map; the camera's cell is 0 there, the edit
// cursor's -1.
TEST_F(LuaBinderTest, WorldQueriesOutsideTheWorldMapGiveTheirNoMapAnswers) {
    ExpectValues(
        lua,
        {{"GameFramework.Tool.LuaHelper.GetCurTileId(), GameFramework.Tool.LuaHelper.GetCurTileIdxInEditor()", "0,-1"},
         {"GameFramework.Tool.LuaHelper.GetTileValue(5), GameFramework.Tool.LuaHelper.IsBlock(5), "
          "GameFramework.Tool.LuaHelper.GetTileIDByIdx(5), GameFramework.Tool.LuaHelper.GetGroundIDByIdx(5)",
          "0,false,0,0"},
         {"GameFramework.Tool.LuaHelper.CheckInVision(1, 2), "
          "GameFramework.Tool.LuaHelper.CheckCameraMoveOver(), GameFramework.Tool.LuaHelper.GetEditMode()",
          "false,false,false"}});
}

// A world unit's flip-books turn with it at the word of its owner, which is a script.
TEST_F(LuaBinderTest, ScriptsPlayAWorldUnitsFlipBooksInItsDirection) {
    // Playing the clip that already runs keeps its direction, so the second walk still gives 8
    // although it points the other way. The change to idle takes the new direction, 4.
    ExpectValues(lua, {{"(function()"
                        "  local unit = GameFramework.Tool.LuaHelper.AddComponent(Engine.SceneObject.New('unit'),"
                        "                                                         'WorldSpriteAnimator')"
                        "  unit:Play('walk', Vector3.New(1, 0, 0.1))"
                        "  local right = unit:GetDirectionIndex()"
                        "  unit:Play('walk', Vector3.New(-1, 0, 0))"
                        "  local same = unit:GetDirectionIndex()"
                        "  unit:Play('idle', Vector3.New(-1, 0, 0))"
                        "  return right, same, unit:GetDirectionIndex()"
                        "end)()",
                        "8,8,4"}});
}

// A camp's records are its own: a script that changes one changes the camp, as it does when it gives a whole list.
TEST_F(LuaBinderTest, ARebelCampsRecordsAreLiveInScripts) {
    // Lua counts the records from 1 and C++ from 0, so animDatas[2] in a script is animDatas[1]
    // here.
    auto camp = SceneObject::Create("camp")->AddComponent<GameFramework::RebelsControl>();
    camp->animDatas.resize(2);
    camp->animDatas[1].spriteNameStr = "archer";
    lua.Globals().Set("camp", camp);
    lua.DoString(R"(
        camp.animDatas[1].patrolSpeed = 0
        local second = camp.animDatas[2]
        second.patrolIdleTimeRange = Vector2.New(0, 0)
        second.spriteSize = 0.5)");
    EXPECT_EQ(camp->animDatas[0].patrolSpeed, 0);
    EXPECT_EQ(camp->animDatas[1].patrolIdleTimeRange, Vector2(0, 0));
    EXPECT_EQ(camp->animDatas[1].spriteSize, 0.5f);
    ExpectValues(lua,
                 {{"#camp.animDatas, camp.animDatas[2].spriteNameStr, camp.animDatas[1].HasObj", "2,archer,false"}});

    // A record held by a script stands for a place in the list, not for the data. The new list has
    // one element, the archer moved to the first place, so `held`, which means the second, is out
    // of range below.
    lua.DoString("held = camp.animDatas[2]; camp.animDatas = {camp.animDatas[2]}; camp.animDatas[1].speed = 2");
    ASSERT_EQ(camp->animDatas.size(), 1u);
    EXPECT_EQ(camp->animDatas[0].spriteNameStr, "archer");
    EXPECT_EQ(camp->animDatas[0].speed, 2);
    ExpectErrors(lua, {{"return held.speed", "out of range"}, {"camp.animDatas = {1}", "element 1"}});
    camp->Owner().Destroy();
    Scene::Step(0.1);
    ExpectErrors(lua, {{"return camp.animDatas", "nil value"}});
}

TEST_F(LuaBinderTest, DelegateConstructors) {
    // Two host functions that take a delegate from Lua and call it at once, one for its effect and
    // one for its result.
    Binder(lua)
        .Module()
        .Function("run", [](Delegate<void(int, const std::string&)> action) { action(7, "x"); })
        .Function("provide", [](Delegate<std::optional<std::string>(int)> provider) { return provider(1); });
    // f appends its first argument, shown by name if it is a table, and the rest to the global
    // `log`; trace empties that log, runs the delegate and returns what was written.
    lua.DoString(R"(
        Make, one, two = Delegates.Action_int_string, {name = 'one'}, {name = 'two'}
        function f(self, ...) log = log .. '(' .. table.concat({type(self) == 'table' and self.name or tostring(self), ...}, ' ') .. ')' end
        function trace(delegate) log = ''; run(delegate); return log end)");
    // An explicit nil target counts as a target: Make(f, nil) passes nil before 7 and x, Make(f)
    // passes none, and the two differ. Subtracting removes the first match, so one, two, one less
    // one leaves two, one; removing the last leaves nil, and removing one that isn't there changes
    // nothing. Empty delegates are one shared value and do nothing when called.
    ExpectValues(
        lua,
        {
            {"trace(Make(f)), trace(Make(f, one, 'ignored')), trace(Make(f, nil))", "(7 x),(one 7 x),(nil 7 x)"},
            {"Make(f, one) == Make(f, one), Make(f, one) == Make(f, two), Make(f) == Make(f, nil)", "true,false,false"},
            {"trace(Make(f, one) + Make(f, two) + Make(f, one) - Make(f, one))", "(two 7 x)(one 7 x)"},
            {"trace(Make(f, one) - Make(f, two)), Make(f) - Make(f)", "(one 7 x),nil"},
            {"rawequal(Make(), Make(nil)), trace(Make()), provide(Gui.ListItemProvider())", "true,,nil"},
        });
    ExpectErrors(lua, {
                          {"Make(1, 2)", "bad argument #1"},
                          {"Make(f, 2)", "bad argument #2"},
                          {"run(Delegates.Action(print))", "function(integer, string) expected"},
                          {"return Make(f) + Delegates.Action(print)", "different types"},
                      });
    try {
        DelegateFactory::CreateDelegate("Some.Type", {});
        // Reached if the unknown type name raised no exception, which would otherwise let the test
        // pass unnoticed.
        FAIL();
    } catch (const LuaException& failure) {
        EXPECT_STREQ(failure.what(), "Delegate Some.Type not register");
    }
}

// The second package has no path and is accepted all the same.
TEST_F(LuaBinderTest, UIPackagesAreNamedByTables) {
    // Scripts have no way to make a package description but a table of its fields.
    ExpectValues(lua, {{"Hzn.Framework.Managers.ResourceLoader.ReadUIList({{pkg = 'A', path = 'gui/a'}, {pkg = 'B'}}, "
                        "function() read = true end) or read",
                        "true"}});
    // The first call passes a list whose element is no table, the second no list at all, so the
    // errors differ.
    ExpectErrors(lua, {{"Hzn.Framework.Managers.ResourceLoader.ReadUIList({'A'}, print)", "table expected"},
                       {"Hzn.Framework.Managers.ResourceLoader.ReadUIList('A', print)", "bad argument #1"}});
}

}  // namespace
