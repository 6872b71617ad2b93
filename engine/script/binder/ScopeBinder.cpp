/*
 * Turns each declared function, constructor, variable or constant into a record in the scope's
 * member list, then makes it reachable from Lua under its name. Functions and constructors are
 * stored as Lua functions in the scope's table, while variables and constants are stored as bare
 * pointers to their records in a separate variables table. Both paths end in Store, which reaches
 * its table through a registry reference.
 */
#include "engine/script/binder/ScopeBinder.h"

#include <fmt/format.h>

#include "engine/script/LuaException.h"
#include "engine/script/runtime/Dispatch.h"

namespace Engine::Script {

namespace {

/// Stores the value on top of the stack in a table of the registry, and pops it.
void Store(lua_State* lua, int table, std::string_view name) {
    lua_rawgeti(lua, LUA_REGISTRYINDEX, table);
    lua_pushlstring(lua, name.data(), name.size());
    lua_pushvalue(lua, -3);
    lua_rawset(lua, -3);
    lua_pop(lua, 2);
}

void AddValue(lua_State* lua, Scope& scope, Member member) {
    if (scope.variables == LUA_NOREF) {
        throw LuaException(fmt::format("the globals cannot hold the variable {}", member.name));
    }
    // Lua keeps only the address, so the record must stay where it is while scripts can reach it,
    // however many members follow. The name is then read from the stored record, as the argument
    // has been moved from.
    lua_pushlightuserdata(lua, &scope.members.emplace_back(std::move(member)));
    Store(lua, scope.variables, scope.members.back().name);
}

}  // namespace

const std::string& ScopeBinder::Path() const {
    return m_scope->path;
}

ScopeBinder& ScopeBinder::AddFunction(std::string_view name, std::initializer_list<Callable> overloads) {
    // The first overload alone decides this for them all, so there must be at least one.
    const bool isStatic = !m_scope->TakesInstance(*overloads.begin()->signature);
    Dispatch::PushFunction(m_lua, m_scope->members.emplace_back(Member{
                                      m_scope, m_scope->Keep(name), BoundMember::Kind::Function, isStatic, overloads}));
    if (name.starts_with("__") && m_scope->type) {
        Dispatch::PushMetatable(m_lua, *m_scope);
        lua_pop(m_lua, 1);
        // Store pops what it stores, so a copy goes to the metatable and the function itself is
        // left for the scope's table.
        lua_pushvalue(m_lua, -1);
        Store(m_lua, m_scope->metatable, name);
    }
    Store(m_lua, m_scope->table, name);
    return *this;
}

ScopeBinder& ScopeBinder::AddConstructor(std::initializer_list<Callable> overloads) {
    Dispatch::PushConstructor(
        m_lua, m_scope->members.emplace_back(Member{m_scope, "New", BoundMember::Kind::Function, true, overloads}));
    Store(m_lua, m_scope->table, "New");
    return *this;
}

ScopeBinder& ScopeBinder::AddVariable(std::string_view name, const Callable& getter, Callable setter) {
    setter.strictness = Strictness::Strict;
    // A getter without parameters has no object to read from, so the variable belongs to the class
    // itself.
    const bool isStatic = getter.signature->parameters.empty();
    AddValue(m_lua, *m_scope, {m_scope, m_scope->Keep(name), BoundMember::Kind::Variable, isStatic, {getter}, setter});
    return *this;
}

ScopeBinder& ScopeBinder::Constant(std::string_view name, double number) {
    return Constant(name, MakeCallable([number] { return number; }));
}

ScopeBinder& ScopeBinder::Constant(std::string_view name, const Callable& getter) {
    AddValue(m_lua, *m_scope, {m_scope, m_scope->Keep(name), BoundMember::Kind::Constant, true, {getter}});
    return *this;
}

}  // namespace Engine::Script
