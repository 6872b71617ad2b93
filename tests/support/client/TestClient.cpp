/*
 * Runs the game client offscreen for tests, with small Lua scripts standing in for the game's own.
 * The constructor writes the scripts and makes the application; Boot, Init and EnterGame then
 * build on one another, each calling the stage before it. Tests advance the client by frames or
 * until a condition holds, and read back the events that the Lua side recorded.
 */
#include "tests/support/client/TestClient.h"

#include <stdexcept>

#include "client/framework/boot/Boot.h"
#include "client/framework/boot/GameStart.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/lua/LuaManager.h"
#include "client/resources/manager/ResourceMgr.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/assets/LoaderThreads.h"
#include "engine/base/File.h"
#include "engine/base/Stream.h"

namespace Testing {
namespace {

using GameFramework::EventConst;
using GameFramework::EventDispatch;

// OnEvent notes each event as text, so id 10 with nil and "a" becomes "10(nil,a)"; select("#")
// keeps nil arguments in the count. While AnswerScenes is true, the ids in answers are answered at
// once. Any field of Network is a function that does nothing.
constexpr std::string_view kMainScript = R"lua(
function Main() end

local heard = {}
local answers = { [10] = "LuaLeaveSceneComplete", [12] = "LuaLeaveSceneComplete",
                  [11] = "LuaEnterSceneComplete", [13] = "LuaEnterSceneComplete" }
AnswerScenes = true

GameEvent = {}
function GameEvent.OnEvent(id, ...)
    local arguments = {}
    for i = 1, select("#", ...) do arguments[i] = tostring((select(i, ...))) end
    heard[#heard + 1] = id .. "(" .. table.concat(arguments, ",") .. ")"
    if AnswerScenes and answers[id] then GameFramework.Tool.LuaHelper[answers[id]]() end
end

function TakeEvents()
    local events = table.concat(heard, " ")
    heard = {}
    return events
end

Network = setmetatable({}, { __index = function() return function() end end })
)lua";

constexpr std::string_view kGameScript = R"lua(
Ticks = 0
Game = { OnGameLoopUpdate = function() Ticks = Ticks + 1 end }
)lua";

}  // namespace

// The scripts are written before the application that gets their folder as its package exists.
TestClient::TestClient(TestClientOptions options) {
    WriteScript("Main.lua", kMainScript);
    WriteScript("Game.lua", kGameScript);
    m_application = std::make_unique<Engine::Application>(Engine::ApplicationOptions{
        .window = {.offscreen = true},
        .graphics = options.graphics,
        .profile = options.profile,
        .package = Package(),
        .dataFolder = m_folder / "data",
        .fixedStep = kFrame,
        .seed = 1,
    });
    options.builtIn.AddText("Assets/Resources/appConfig.json", options.appConfig);
    Engine::BuiltInResources::Mount(std::make_shared<Engine::MemoryStream>(options.builtIn.Finish()));
}

// The application goes first, so that its teardown still finds the built-in resources mounted.
TestClient::~TestClient() {
    m_application.reset();
    Engine::BuiltInResources::Unmount();
}

void TestClient::Boot() {
    // The flag is set before the work, so a boot that threw is not tried again by a later call.
    if (std::exchange(m_booted, true)) return;
    GameFramework::Boot();
    GameFramework::GameStart::Instance()->ShowsLogin = false;
    if (!RunUntil([] { return GameFramework::GameStart::Instance()->TaskSchedule != nullptr; })) {
        throw std::runtime_error("the boot did not finish");
    }
    Hzn::Framework::Managers::ResourceMgr::IS_AB_MODE = false;
}

void TestClient::Init() {
    Boot();
    if (!std::exchange(m_initialised, true)) EventDispatch::Instance().TriggerEvent(EventConst::EVENT_GAME_INIT);
}

// Unlike Boot and Init, this has no guard: each call triggers the event again.
void TestClient::EnterGame() {
    Init();
    EventDispatch::Instance().TriggerEvent(EventConst::LOGIN_LATER_UPDATE_FINISH);
}

void TestClient::Frames(int count) {
    for (int frame = 0; frame < count; ++frame) m_application->Step();
}

// Tests the condition before each frame and once more for the result, so it must bear repeated
// calls. If it holds at once, no frame runs.
bool TestClient::RunUntil(const std::function<bool()>& condition, int mostFrames) {
    for (int frame = 0; frame < mostFrames && !condition(); ++frame) m_application->Step();
    return condition();
}

void TestClient::FramesAfterLoads(int count) {
    for (int frame = 0; frame < count; ++frame) {
        // Waiting before each step keeps the outcome from depending on how fast the loader threads
        // are.
        Engine::LoaderThreads::Wait();
        m_application->Step();
    }
}

bool TestClient::RunUntilLoaded(const std::function<bool()>& condition) {
    constexpr int kMostFrames = 5000;
    return RunUntil(
        [&] {
            Engine::LoaderThreads::Wait();
            return condition();
        },
        kMostFrames);
}

void TestClient::WriteScript(std::string_view name, std::string_view source) const {
    Engine::File::Write(Package() / "GameFramework/Lua" / name, source);
}

Engine::Script::LuaState& TestClient::Lua() const {
    Engine::Script::LuaState* state = GameFramework::LuaManager::Instance()->MainState();
    if (!state) throw std::logic_error("the game has not been entered");
    return *state;
}

// Empties the record as well, so a second call returns only what came after the first.
std::string TestClient::TakeEvents() const {
    return Lua().DoString("return TakeEvents()").at(0).ToText();
}

}  // namespace Testing
