/*
 * Builds the Lua tables through which scripts reach host modules, libraries, classes and
 * enumerations, and keeps registry references to them in scopes owned by the class registry. A
 * stack of open modules, with the globals at the bottom, decides which table a new name goes into
 * and which path it gets. New scopes other than the globals pass through Register, and the caller
 * then adds members through the returned ScopeBinder. Each BeginModule needs its EndModule, or
 * later declarations land in the wrong module.
 */
#include "engine/script/Binder.h"

#include "engine/script/LuaState.h"
#include "engine/script/runtime/ClassRegistry.h"
#include "engine/script/runtime/Dispatch.h"

namespace Engine::Script {

namespace {

/// A destroyed object is equal to no object.
bool SameObject(const LuaValue& a, const LuaValue& b) {
    // References are compared only when both hold; otherwise the two are equal just when both
    // report being destroyed.
    const ObjectReference first = a.ToObject();
    const ObjectReference second = b.ToObject();
    return first && second ? first == second : first.IsDestroyed() && second.IsDestroyed();
}

/// Puts one of an instance's metamethods in its class's table too.
void Expose(lua_State* lua, Scope& scope, const char* metamethod) {
    lua_rawgeti(lua, LUA_REGISTRYINDEX, scope.table);
    lua_pushstring(lua, metamethod);
    Dispatch::PushMetatable(lua, scope);
    lua_getfield(lua, -1, metamethod);
    // Drops the metatable from under the fetched value, leaving table, name and value in the order
    // that lua_rawset needs.
    lua_remove(lua, -2);
    lua_rawset(lua, -3);
    lua_pop(lua, 1);
}

}  // namespace

Binder::Binder(LuaState& state) : m_lua(state.Core().Lua()), m_classes(state.Core().Classes()) {
    Scope& globals = m_classes.ScopeAt("_G");
    // Binders of the same state share this scope, so only the first one takes the reference to the
    // globals table.
    if (!globals.IsRegistered()) {
        lua_pushvalue(m_lua, LUA_GLOBALSINDEX);
        globals.table = luaL_ref(m_lua, LUA_REGISTRYINDEX);
        m_classes.Register(globals);
    }
    m_modules.push_back(&globals);
}

void Binder::BeginModule(std::string_view name) {
    m_modules.push_back(&Open(name));
}

void Binder::EndModule() {
    // The globals scope at the bottom is not a module to close; Module and Register need it there.
    if (m_modules.size() == 1) {
        throw LuaException("no module is open");
    }
    m_modules.pop_back();
}

ScopeBinder Binder::Module() {
    return {m_lua, *m_modules.back()};
}

ScopeBinder Binder::Library(std::string_view name) {
    Scope& scope = Open(name);
    // A class or enumeration opened by this name keeps its kind and is merely extended.
    if (scope.kind == BoundTable::Kind::Module) {
        scope.kind = BoundTable::Kind::Library;
    }
    return {m_lua, scope};
}

ScopeBinder Binder::AddClass(std::string_view name, const TypeDescriptor& type, const std::type_info* base) {
    Scope& scope = m_classes.ScopeOf(*type.type);
    ScopeBinder binder(m_lua, scope);
    // The first declaration of a type stands: a later one's name and base are ignored, and its
    // members go to the same scope.
    if (scope.IsRegistered()) {
        return binder;
    }
    scope.cast = type.cast;
    // A base of Object itself counts as none. Otherwise the base's scope is linked even if that
    // class is registered later.
    scope.base = base && base != &typeid(Object) ? &m_classes.ScopeOf(*base) : nullptr;
    Register(scope, name);
    // Needs scope.table, which Register has just set.
    Expose(m_lua, scope, "__tostring");
    return type.cast ? binder.Function("__eq", SameObject) : binder;
}

ScopeBinder Binder::AddEnumeration(std::string_view name, const std::type_info& type) {
    Scope& scope = m_classes.ScopeOf(type);
    scope.kind = BoundTable::Kind::Enumeration;
    Register(scope, name);
    return {m_lua, scope};
}

Scope& Binder::Open(std::string_view name) {
    Scope& scope = m_classes.ScopeAt(PathOf(name));
    if (!scope.IsRegistered()) {
        Register(scope, name);
    }
    return scope;
}

void Binder::Register(Scope& scope, std::string_view name) {
    scope.path = PathOf(name);
    const std::optional<TableSizes> sizes = ClassRegistry::SizesOf(scope.path);
    scope.sized = sizes.has_value();
    const TableSizes made = sizes.value_or(TableSizes{});
    lua_rawgeti(m_lua, LUA_REGISTRYINDEX, m_modules.back()->table);
    lua_pushlstring(m_lua, name.data(), name.size());
    lua_rawget(m_lua, -2);
    // An existing table is kept with its contents, while a value of another type under this name
    // is replaced.
    if (!lua_istable(m_lua, -1)) {
        lua_pop(m_lua, 1);
        lua_createtable(m_lua, 0, made.table);
        lua_pushlstring(m_lua, name.data(), name.size());
        lua_pushvalue(m_lua, -2);
        // The stack holds module, table, name, table, so -4 is the module. The raw call bypasses
        // the module's own metatable.
        lua_rawset(m_lua, -4);
    }
    Dispatch::PushScopeMetatable(m_lua, scope);
    lua_setmetatable(m_lua, -2);
    // luaL_ref pops the table, which leaves the module for the next line to pop.
    scope.table = luaL_ref(m_lua, LUA_REGISTRYINDEX);
    lua_pop(m_lua, 1);

    lua_createtable(m_lua, 0, made.variables);
    scope.variables = luaL_ref(m_lua, LUA_REGISTRYINDEX);
    m_classes.Register(scope);
}

std::string Binder::PathOf(std::string_view name) const {
    // Global names carry no "_G" prefix: "C" stays "C", but inside module "A.B" it becomes
    // "A.B.C".
    if (m_modules.size() == 1) return std::string(name);
    const std::string& module = m_modules.back()->path;
    std::string path;
    path.reserve(module.size() + 1 + name.size());
    return path.append(module).append(1, '.').append(name);
}

}  // namespace Engine::Script
