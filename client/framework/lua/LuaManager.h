#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/framework/boot/Manager.h"
#include "engine/script/LuaState.h"

namespace GameFramework {

/// Owns the Lua state, from each entry into the game to the next return to the login screen. Script errors leave every
/// operation as a `LuaException`; an operation that needs the state throws when there is none.
class LuaManager : public Manager {
public:
    static Engine::Handle<LuaManager> Instance() { return luaManager(); }
    /// Whether there is a manager, and its scripts are ready to be called.
    static bool IsRunning();

    /// Makes a new state in place of any earlier one, binds the client into it, and runs "Main.lua" and its `Main`.
    void InitStart();
    /// True from the end of `InitStart` until the state closes.
    bool IsInit() const { return m_isInit; }

    /// Null outside the game. Any call into the scripts may close the state, so ask again after each.
    Engine::Script::LuaState* MainState() const { return m_lua.get(); }

    /// No results when the function is missing, which is logged.
    Engine::Script::LuaValues CallFunction(std::string_view dottedName, Engine::Script::LuaArguments arguments = {});
    Engine::Script::LuaValues DoFile(std::string_view fileName);
    Engine::Script::LuaValues DoString(std::string_view source);
    /// Calls `table.function(folder, changedFiles, version)`.
    void DoTableFunction(std::string_view table, std::string_view function, std::string_view folder,
                         const std::vector<std::string>& changedFiles, std::string_view version);

    /// A full garbage collection. Like `Close`, it does nothing without a state.
    void LuaGC();
    void Close();

    void OnUpdate() override;
    void OnReturnLogin() override { Close(); }
    void OnDestroy() override { Close(); }

private:
    Engine::Script::LuaState& State() const;
    void OpenLibs();

    std::unique_ptr<Engine::Script::LuaState> m_lua;
    bool m_isInit = false;
};

}  // namespace GameFramework
