#include "engine/script/runtime/Interpreter.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "engine/script/LuaException.h"
#include "engine/script/LuaFileUtils.h"
#include "engine/script/runtime/ClassRegistry.h"
#include "engine/script/runtime/ScriptTarget.h"

namespace Engine::Script {

namespace {

/// Adds the traceback to an error, once: it may cross the border several times on its way out.
int AddTraceback(lua_State* lua) {
    if (!lua_isstring(lua, 1)) {
        if (!luaL_callmeta(lua, 1, "__tostring") || !lua_isstring(lua, -1)) {
            lua_pushfstring(lua, "(error object is a %s value)", luaL_typename(lua, 1));
        }
    }
    const char* message = lua_tostring(lua, -1);
    if (std::string_view(message).find(kTracebackStart) == std::string_view::npos) {
        luaL_traceback(lua, lua, message, 1);
    }
    return 1;
}

/// Lua's memory from the process heap, which keeps freed pages for the next state, where the interpreter's own
/// allocator maps fresh ones for each and hands them back on close: a login builds a state of some hundreds of
/// kilobytes.
void* Allocate(void*, void* block, size_t, size_t size) {
    if (size == 0) {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, size);
}

/// A build of the interpreter that needs its own allocator refuses any other.
lua_State* NewState() {
    lua_State* lua = lua_newstate(Allocate, nullptr);
    return lua ? lua : luaL_newstate();
}

void SetFixed(lua_State* lua, Fixed entry) {
    lua_rawseti(lua, LUA_REGISTRYINDEX, static_cast<int>(entry));
}

void PushWeakValuedTable(lua_State* lua) {
    lua_newtable(lua);
    lua_newtable(lua);
    lua_pushliteral(lua, "v");
    lua_setfield(lua, -2, "__mode");
    lua_setmetatable(lua, -2);
}

}  // namespace

std::shared_ptr<Interpreter> Interpreter::Create(std::shared_ptr<LuaFileUtils> loader) {
    std::shared_ptr<Interpreter> interpreter(new Interpreter(std::move(loader)));
    interpreter->m_self = interpreter;
    return interpreter;
}

Interpreter::Interpreter(std::shared_ptr<LuaFileUtils> loader)
    : m_lua(NewState()),
      m_loader(std::move(loader)),
      m_classes(std::make_unique<ClassRegistry>()),
      m_targets(std::make_unique<ScriptTargetRegistry>()) {
    if (!m_lua) {
        throw LuaException("not enough memory for a Lua state");
    }
    lua_pushlightuserdata(m_lua, this);
    SetFixed(m_lua, Fixed::Interpreter);
    lua_pushcfunction(m_lua, AddTraceback);
    SetFixed(m_lua, Fixed::ErrorHandler);
    for (const Fixed table : {Fixed::Objects, Fixed::Integers, Fixed::WeakValues}) {
        PushWeakValuedTable(m_lua);
        SetFixed(m_lua, table);
    }
}

Interpreter::~Interpreter() = default;

Interpreter& Interpreter::Of(lua_State* lua) {
    PushFixed(lua, Fixed::Interpreter);
    auto* interpreter = static_cast<Interpreter*>(lua_touserdata(lua, -1));
    lua_pop(lua, 1);
    return *interpreter;
}

void Interpreter::Close() {
    m_open = false;
    m_lifetime.End();
    m_loader->Dispose();
    if (m_callDepth == 0) {
        Free();
    }
}

void Interpreter::Free() {
    const std::shared_ptr<Interpreter> self = std::move(m_self);
    lua_close(std::exchange(m_lua, nullptr));
    m_droppedObjects.clear();
    m_classes.reset();
    m_targets.reset();
    m_loader.reset();
}

void Interpreter::ReleaseLater(int key) {
    if (m_open) {
        m_releasedKeys.push_back(key);
    }
}

void Interpreter::DropLater(std::shared_ptr<void> object) {
    m_droppedObjects.push_back(std::move(object));
}

void Interpreter::Collect() {
    // The destructors may call into Lua, which may drop more.
    std::exchange(m_droppedObjects, {}).clear();
    for (const int key : m_releasedKeys) {
        luaL_unref(m_lua, LUA_REGISTRYINDEX, key);
    }
    if (!m_releasedKeys.empty()) {
        m_targets->Sweep();
    }
    m_releasedKeys.clear();
}

}  // namespace Engine::Script
