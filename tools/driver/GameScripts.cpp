// The table `Driver` of the game's Lua state, and the scripts that the driver runs in it.
#include <cstdio>
#include <set>

#include "client/framework/lua/LuaManager.h"
#include "engine/base/File.h"
#include "engine/graphics/Graphics.h"
#include "engine/script/Binder.h"
#include "engine/script/LuaState.h"
#include "tools/driver/EmbeddedScripts.h"
#include "tools/driver/Game.h"

namespace Driver {

using namespace Engine;
using GameFramework::LuaManager;

namespace {

// Looks the state up on each call, because a return to login ends the scripts, and a reference
// kept from before could outlive its state.
Script::LuaState& State() {
    if (!LuaManager::IsRunning()) throw std::runtime_error("the game's scripts are not running");
    return *LuaManager::Instance()->MainState();
}

void WriteOut(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

/// The game whose state has the table. There is one application, and so one game, at a time.
Game* current = nullptr;

/// Of the script that it runs.
struct {
    // Still false after RunScript's wait if the state closed before the script called `Finish`.
    bool finished = false;
    std::optional<std::string> problem;
} outcome;

// The functions capture nothing and reach the game through `current`, so PrepareState sets that
// first. A gesture asked for inside a frame is only queued, and the script must watch `IsIdle`
// before it counts on the result.
void BindNative(Script::LuaState& state) {
    Script::Binder lua(state);
    lua.BeginModule("Driver");
    lua.Library("Native")
        .Function("Tap",
                  [](float x, float y) {
                      current->GetPilot().Tap({x, y});
                  })
        .Function("Drag",
                  [](float x0, float y0, float x1, float y1, std::optional<int> frames) {
                      current->GetPilot().Drag({x0, y0}, {x1, y1}, frames.value_or(10));
                  })
        .Function("Wheel",
                  [](float x, float y, float notches) {
                      current->GetPilot().Wheel({x, y}, notches);
                  })
        .Function("Type", [](const std::string& text) { current->GetPilot().Type(text); })
        .Function("IsIdle", [] { return current->GetPilot().IsIdle(); })
        .Function("Screenshot", [](const std::string& file) { current->GetPilot().Screenshot(file); })
        .Function("Expect", [](const std::string& part) { current->Expect(part); })
        .Function("IsInGame", [] { return current->IsInGame(); })
        .Function("Draws", [] { return Engine::Graphics::LastFrame().draws; })
        .Function("Finish",
                  [](std::optional<std::string> problem) {
                      outcome = {true, problem};
                  })
        .Function("Write", &WriteOut);
    lua.EndModule();
}

}  // namespace

void Game::PrepareState() {
    current = this;
    // The table marks a state as prepared: the same state is not loaded twice, while a new one
    // after a return to login gets everything again.
    if (!State().Get("Driver").IsNil()) return;
    BindNative(State());
    State().DoString(Engine::EmbeddedText(EmbeddedScripts(), "Driver.lua"), "Driver");
    if (m_options.tour.empty()) return;
    // A directory is listed in no fixed order, so the set sorts the paths and the files load in
    // the same order on every run.
    for (const auto& file : std::set<std::filesystem::path>(std::filesystem::directory_iterator(m_options.tour), {})) {
        State().DoString(File::ReadText(file).value(), file.filename().string());
    }
}

// Starts a script that may last many frames, then lets frames pass until it calls `Finish` or the
// state closes. The outcome is cleared before the start, since a short script may finish inside
// that very call.
void Game::RunScript(std::string_view source, std::string_view name) {
    PrepareState();
    outcome = {};
    const Script::LuaFunction start = State().GetFunction("Driver.Native.Start");
    start(source, name);
    WaitFor(
        name, [&] { return outcome.finished || !start; }, std::numeric_limits<int>::max());
    if (outcome.problem) throw std::runtime_error(*outcome.problem);
    if (!outcome.finished) throw std::runtime_error(fmt::format("the Lua state closed under {}", name));
}

// `{:?}` quotes and escapes the name, so the stop camp is visited by Driver.Visit("camp").
void Game::Visit(std::string_view stop) {
    RunScript(fmt::format("Driver.Visit({:?})", stop), stop);
}

std::vector<std::string> Game::Stops() {
    PrepareState();
    std::vector<std::string> names;
    // `unpack` turns the list into separate results, one for each name, in the list's order.
    for (const Script::LuaValue& name : State().DoString("return unpack(Driver.Stops)")) names.push_back(name.ToText());
    return names;
}

}  // namespace Driver
