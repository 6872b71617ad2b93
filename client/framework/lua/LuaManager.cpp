#include "client/framework/lua/LuaManager.h"

#include <stdexcept>

#include <fmt/format.h>

#include "client/bindings/LuaBinder.h"
#include "client/framework/lua/EmbeddedScripts.h"
#include "client/framework/lua/LuaResLoader.h"
#include "engine/base/Time.h"
#include "engine/script/runtime/Interpreter.h"
#include "engine/system/Device.h"

namespace GameFramework {
namespace {

using Engine::Script::LuaValue;
using Engine::Script::LuaValues;
using Engine::Script::NativeModule;

/// Below the data folder; searched when scripts don't come from bundles.
constexpr const char* kSearchPaths[] = {"/GameFramework/Lua", "/GameFramework/Runtime/Lua", "/ResourcesAssets/Config"};

/// `zeb.type`: the runtime's own code of the first argument's type, which tells light from full userdata (2 and 7)
/// and gives the runtime's 64-bit cdata a number of its own; -1 when there is no argument.
int TypeCode(lua_State* lua) {
    lua_pushinteger(lua, lua_type(lua, 1));
    return 1;
}

}  // namespace

bool LuaManager::IsRunning() {
    const Engine::Handle<LuaManager> manager = Instance();
    return manager && manager->IsInit();
}

void LuaManager::InitStart() {
    Close();
    // Tables read before the login may have left script bundles open that a patch has since replaced.
    LuaResLoader::Instance()->Dispose();
    m_lua = std::make_unique<Engine::Script::LuaState>(LuaResLoader::Instance());

    OpenLibs();
    LuaBinder::Bind(State());
    State().RegisterCoroutines();
    for (const char* folder : kSearchPaths) State().AddSearchPath(Engine::Device::DataFolder() + folder);
    State().Start();

    DoFile("Main.lua");
    const Engine::Script::LuaFunction main = State().Get("Main").ToFunction();
    if (!main) throw std::runtime_error("Main.lua defines no function Main");
    main();
    m_isInit = m_lua != nullptr;
}

void LuaManager::OpenLibs() {
    for (const NativeModule module :
         {NativeModule::Protobuf, NativeModule::ProtobufExtension, NativeModule::Lpeg, NativeModule::Profiler,
          NativeModule::Snapshot, NativeModule::PackageExtension, NativeModule::Json, NativeModule::SafeJson}) {
        State().OpenLibrary(module);
    }

    // Scripts rely on `zeb` being the string library itself, so that its `type` is `string.type` too.
    State().DoString(Engine::EmbeddedText(EmbeddedScripts(), "framework/lua/OpenLibs.lua"), "OpenLibs");
    lua_State* lua = State().Core().Lua();
    lua_getglobal(lua, "zeb");
    lua_pushcfunction(lua, TypeCode);
    lua_setfield(lua, -2, "type");
    lua_pop(lua, 1);
}

LuaValues LuaManager::CallFunction(std::string_view dottedName, Engine::Script::LuaArguments arguments) {
    return State().Call(dottedName, arguments).value_or(LuaValues());
}

LuaValues LuaManager::DoFile(std::string_view fileName) {
    return State().DoFile(fileName);
}

LuaValues LuaManager::DoString(std::string_view source) {
    return State().DoString(source, "LuaState");
}

void LuaManager::DoTableFunction(std::string_view table, std::string_view function, std::string_view folder,
                                 const std::vector<std::string>& changedFiles, std::string_view version) {
    CallFunction(fmt::format("{}.{}", table, function), {folder, LuaValue::Array(changedFiles), version});
}

void LuaManager::OnUpdate() {
    if (m_isInit) m_lua->ResumeCoroutines(Engine::Time::Delta());
}

void LuaManager::LuaGC() {
    if (m_lua) m_lua->FullCollect();
}

void LuaManager::Close() {
    m_isInit = false;
    m_lua.reset();
}

Engine::Script::LuaState& LuaManager::State() const {
    if (!m_lua) throw std::logic_error("there is no Lua state outside the game");
    return *m_lua;
}

}  // namespace GameFramework
