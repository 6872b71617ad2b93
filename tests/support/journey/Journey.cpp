/*
 * Drives a running sample game for tests: waits for boxes and scenes, taps, pictures, changed map
 * data, and Lua text for the game's scripts to run. The C++ steps read the client's singletons
 * afresh while `Driver::Game` moves the frames on, so a wait sees each change as it comes. A box
 * has to be awaited before it is tapped. The Lua chunks leave their results and functions in
 * globals such as `ended` and `Over`, so a chunk has to run before the script that uses them.
 */
#include "tests/support/journey/Journey.h"

#include <stdexcept>

#include "client/data/tables/MSPConfigManager.h"
#include "client/framework/lua/LuaManager.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/ui/shell/MessageBoxWin.h"
#include "client/ui/shell/UIManager.h"
#include "client/world/WorldContent.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/display/StageCamera.h"
#include "engine/gui/widgets/Window.h"
#include "engine/scene/Layers.h"
#include "tests/support/common/Folders.h"

namespace Testing {

using namespace GameFramework;

Driver::GameOptions SampleGame(int width, int height) {
    Engine::Log::SetEcho(Engine::Log::Echo::Problems);
    return {.release = BuildFolder() / "sample/release",
            .tour = SourceFolder() / "sample/tour",
            .application = Driver::Pilot::Headless(width, height)};
}

// Overlapping matches count, as the search moves on by one character: "aa" stands twice in "aaa".
// An empty `part` matches at each position and at the end, which gives 3 for "ab".
size_t Occurrences(std::string_view text, std::string_view part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Null also covers a game that has no `UIManager` yet or no message box made, so this can be
// polled from the start.
std::shared_ptr<Engine::Gui::Component> OpenBox() {
    const MessageBoxWin* box = UIManager::Instance() ? UIManager::Instance()->GetMessageBox() : nullptr;
    return box && box->IsShowing() ? box->GetWindow()->ContentPane() : nullptr;
}

// The box gets one more frame after it shows before its text is read.
std::string AwaitBox(Driver::Game& game) {
    game.WaitFor("a message box", [] { return OpenBox() != nullptr; });
    game.GetPilot().Frames(1);
    const auto content = OpenBox()->GetChild("content");
    // A box can be open and hold the right text while the camera's mask leaves out its layer. The
    // text alone would not tell, so the layer's bit is tested against the mask.
    if ((Engine::Gui::StageCamera::Main()->CullingMask() & Engine::Layers::Bit(content->Display()->Layer())) == 0) {
        throw std::runtime_error("the message box is on a layer that is not drawn");
    }
    return content->Text();
}

// Doesn't wait: the box must be open already, as after `AwaitBox`, because the result of `OpenBox`
// is used without a test for null.
void TapInBox(Driver::Game& game, const std::string& button) {
    const auto widget = OpenBox()->GetChild(button);
    game.Tap(*widget);
}

// The type alone is not enough, since the login scene can be current while it still loads or while
// Lua still runs. `curScene` is read again at each poll because the switch replaces it.
void AwaitTheLoginScene(Driver::Game& game) {
    const auto scenes = SceneManager::Instance();
    game.WaitFor(
        "the login scene",
        [&] {
            return scenes->curScene->sceneType == SceneType::Login && !scenes->curScene->isLoading &&
                   !LuaManager::IsRunning();
        },
        120);
}

// `before` is taken ahead of the switch, so a change raised within the call itself counts too.
// `IsInGame` alone could be answered by the scene that is being left, so the wait also needs a new
// SCENE_CHANGE.
const char* const kSwitchSteps = R"(
    changes = 0
    GameEvent.On(Event.SCENE_CHANGE, function() changes = changes + 1 end)
    function Over(type, mode)
        local before = changes
        LuaHelper.SwitchScene(type, mode)
        Driver.Until(function() return changes > before and Driver.IsInGame() end, "scene " .. type)
        Driver.Frames(10)
    end
    function Back()
        local before = changes
        LuaHelper.UnloadCurScene()
        Driver.Until(function() return changes > before and Driver.IsInGame() end, "the scene beneath")
        Driver.Frames(10)
    end)";

// `ended` stays nil while the camera moves. The scene's name is read inside the callback, so it
// tells where the move ended and not where it began.
const char* const kALongCameraMove = R"(
    ended = nil
    local move = GameFramework.CamInfo.New()
    move.camPos, move.camRot, move.duration = Vector3.New(0, 300, 0), Vector3.New(80, 0, 0), 60
    move.callback = function() ended = "arrived in " .. Scenes.current.name end
    move.errCallBack = function() ended = "stopped" end
    LuaHelper.CityCameraMoveAndRotate(move)
)";

// The real reader is kept in the global `LateSyncReadsOf`, so running this chunk twice delays
// reads by 30 frames and not by 60. The replacement returns 1 at once, and `arrive` is called only
// after the delayed read.
const char* const kLateSyncReads = R"(
    local Loader = Hzn.Framework.Managers.ResourceLoader
    local read = LateSyncReadsOf or Loader.ReadPrefabSyncForLua
    LateSyncReadsOf = read
    Loader.ReadPrefabSyncForLua = function(owner, path, arrive)
        Runtime.StartCoroutine(function()
            Driver.Frames(30)
            read(owner, path, arrive)
        end)
        return 1
    end
    function TimelySyncReads()
        Loader.ReadPrefabSyncForLua = read
    end
)";

// The numbers and names are pasted into the script as they are: an `over` of 3 gives
// "LuaHelper.SwitchScene(3, 1)". `overPlay` and `homePlay` must therefore be bare names of
// `LuaHelper` functions, and `arrived` whole Lua statements.
std::string PlayTheStoryUnderAnotherSceneAndBack(int over, const std::string& overPlay, int home,
                                                 const std::string& homePlay, const std::string& arrived) {
    const std::string overType = std::to_string(over), homeType = std::to_string(home);
    // Both stories write into `ended`. If the upper scene's callback fires first, the last wait
    // stops at "over" and the assertion fails with that text. The ten frames before the assertion
    // give a second, late callback time to show up, as "home, over" would.
    return "ended = {}\n"
           "LuaHelper.SwitchScene(" +
           overType +
           ", 1)\n"
           "Driver.Until(function() return Scenes.current.type == " +
           overType + " and Driver.IsInGame() end, 'the scene laid over')\n" + arrived +
           "\n"
           "LuaHelper." +
           overPlay +
           "(function() table.insert(ended, 'over') end, true, true)\n"
           "Driver.Frames(5)\n"
           "LuaHelper.UnloadCurScene()\n"
           "Driver.Until(function() return Scenes.current.type == " +
           homeType +
           " and Driver.IsInGame() end, 'the scene beneath')\n"
           "LuaHelper." +
           homePlay +
           "(function() table.insert(ended, 'home') end, true, true)\n"
           "Driver.Until(function() return #ended > 0 end, 'the end of the story')\n"
           "Driver.Frames(10)\n"
           "assert(#ended == 1 and ended[1] == 'home', table.concat(ended, ', '))";
}

void SavePicture(Driver::Game& game, const std::string& name) {
    game.GetPilot().Screenshot(BuildFolder() / "pictures" / (name + ".png"));
}

// `rows` is a copy, so the new entries don't go into the table of `mapdata_config`. Each call
// starts from that table again, not from what an earlier call set, and of two equal keys in one
// call the later wins.
void SetMapDataKeys(std::initializer_list<std::pair<std::string, std::string>> keys) {
    auto rows = *Data::MSPConfigManager::MspConfigs().mapdata_config.GetDic();
    for (const auto& [key, value] : keys) rows[key] = {key, value};
    WorldContent::Config().KVCfgMgr().SetKVConfig(rows);
}

}  // namespace Testing
