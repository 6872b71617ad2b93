/*
 * Reruns scripts in the live Lua state by passing a reload tool's requests to the manager.
 * `Inject` has to come first, because the script it runs defines the function that `ToReload`
 * calls.
 */
#include "client/framework/lua/LuaReloadInternal.h"

#include <stdexcept>

#include "client/framework/lua/LuaManager.h"
#include "engine/base/File.h"
#include "engine/system/Device.h"

namespace GameFramework::LuaReloadInternal {

bool IsLuaStarted() {
    return LuaManager::IsRunning();
}

void Inject() {
    const std::string path = Engine::Device::DataFolder() + "/External/LuaReload/Lua/reload.lua";
    const std::optional<std::string> source = Engine::File::ReadText(path);
    // Thrown before the Lua state is touched, so a missing file leaves the running scripts as they
    // were.
    if (!source) throw std::runtime_error("cannot read " + path);
    LuaManager::Instance()->DoString(*source);
}

void ToReload(std::string_view table, std::string_view function, std::string_view folder,
              const std::vector<std::string>& changedFiles, std::string_view version) {
    LuaManager::Instance()->DoTableFunction(table, function, folder, changedFiles, version);
}

}  // namespace GameFramework::LuaReloadInternal
