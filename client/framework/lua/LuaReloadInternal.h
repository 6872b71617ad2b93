#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

/// Marks the object of a development tool that reloads scripts.
class AutoReload : public Engine::ScriptComponent {};

/// What such a tool calls to rerun scripts in the live state. `Inject` and `ToReload` throw when there is none.
namespace LuaReloadInternal {

bool IsLuaStarted();

/// Runs the tool's own script, "External/LuaReload/Lua/reload.lua" under the data folder.
void Inject();

/// Calls `table.function(folder, changedFiles, version)`, which that script defines.
void ToReload(std::string_view table, std::string_view function, std::string_view folder,
              const std::vector<std::string>& changedFiles, std::string_view version);

}  // namespace LuaReloadInternal
}  // namespace GameFramework
