#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <luajit-2.1/lua.hpp>

#include "engine/base/Lifetime.h"
#include "engine/script/runtime/DottedNames.h"

namespace Engine::Script {

class ClassRegistry;
class LuaFileUtils;
class StateMemory;
class ScriptTargetRegistry;

/// What the runtime keeps at fixed indices of the Lua registry.
enum class Fixed {
    Interpreter = 1,
    ErrorHandler,
    Objects,     ///< address -> userdata, weak
    Integers,    ///< type and bytes -> interned 64-bit integer or enumeration value, weak
    WeakValues,  ///< key -> what a `LuaWeakReference` watches, weak
};

/// Where the message of an error ends and its traceback begins.
inline constexpr std::string_view kTracebackStart = "\nstack traceback:";

inline void PushFixed(lua_State* lua, Fixed entry) {
    lua_rawgeti(lua, LUA_REGISTRYINDEX, static_cast<int>(entry));
}

/// The part of a `LuaState` that references share, so that they can tell when it has closed.
/// It keeps itself alive until it is closed and no call is running in it.
class Interpreter : public std::enable_shared_from_this<Interpreter> {
public:
    static std::shared_ptr<Interpreter> Create(std::shared_ptr<LuaFileUtils> loader);

    /// The interpreter that a Lua thread belongs to.
    static Interpreter& Of(lua_State* lua);

    ~Interpreter();

    /// The main Lua thread.
    lua_State* Lua() const { return m_lua; }
    bool IsOpen() const { return m_open; }
    Lifetime::Watcher Watch() const { return m_lifetime.Watch(); }
    void Close();

    LuaFileUtils& Loader() const { return *m_loader; }
    ClassRegistry& Classes() const { return *m_classes; }
    ScriptTargetRegistry& Targets() const { return *m_targets; }
    DottedNames& Names() { return m_names; }
    double NextWeakKey() { return ++m_lastWeakKey; }

    /// Queues a registry key for the next collect step.
    void ReleaseLater(int key);

    /// Queues an object that Lua has collected, so that its destructor does not run inside some Lua allocation.
    void DropLater(std::shared_ptr<void> object);

    void Collect();

private:
    friend class LuaCall;

    explicit Interpreter(std::shared_ptr<LuaFileUtils> loader);
    void Free();

    std::unique_ptr<StateMemory> m_memory;
    lua_State* m_lua;
    bool m_open = true;
    Lifetime m_lifetime;
    int m_callDepth = 0;
    double m_lastWeakKey = 0;
    std::shared_ptr<Interpreter> m_self;
    std::shared_ptr<LuaFileUtils> m_loader;
    std::unique_ptr<ClassRegistry> m_classes;
    std::unique_ptr<ScriptTargetRegistry> m_targets;
    DottedNames m_names;
    std::vector<int> m_releasedKeys;
    std::vector<std::shared_ptr<void>> m_droppedObjects;
};

}  // namespace Engine::Script
