#pragma once

#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/script/runtime/Scope.h"
#include "engine/script/runtime/SlabMemory.h"

namespace Engine::Script {

struct Box;

/// How many entries the two tables of a scope held: its own, and that of its variables.
struct TableSizes {
    int table = 0;
    int variables = 0;
};

/// The scopes of one state, and which of them serves each C++ type.
class ClassRegistry {
public:
    Scope& ScopeOf(const std::type_info& type);

    /// The scope registered under a path, or a new one without a type.
    Scope& ScopeAt(const std::string& path);

    /// Records that a scope has its table. It takes the place of a plain module at the same path.
    void Register(Scope& scope);
    const std::vector<Scope*>& Registered() const { return m_registered; }

    /// What the tables of a path held when a state of this process that bound it closed, or nothing. A table made at
    /// that size is not rebuilt again and again as it fills. Scripts cannot tell: the order in which `next` visits a
    /// table of names differs from state to state anyway, as each seeds the hashes of its strings anew.
    static std::optional<TableSizes> SizesOf(const std::string& path);

    /// Remembers the sizes of the tables that were made without knowing them. Called while the state is still open.
    void RememberSizes(lua_State* lua) const;

    /// Pushes the metatable for a new box: its own class's, else that of the object's nearest bound base, else one
    /// without members.
    void PushMetatable(lua_State* lua, const Box& box, Object* object);

    /// Names for errors and for the catalogue.
    std::string NameOf(const std::type_info& type) const;
    std::string NameOf(const TypeDescriptor& type) const;
    std::string NameOf(const Signature& signature) const;

private:
    Scope* FirstAt(std::string_view path) const;
    Scope* NearestBase(Object& object) const;
    std::string NamesOf(std::span<const TypeDescriptor* const> types) const;

    /// A login binds some two thousand members, each of a heap block or two that were as dear to make and to free as
    /// the Lua closures they serve; they all go with the state, so they come from here.
    SlabMemory m_memory;
    std::pmr::deque<Scope> m_scopes{&m_memory};
    std::vector<Scope*> m_registered;
    /// The first of `m_registered` at each path: a login registers some two hundred, each looked for by its path.
    std::unordered_map<std::string_view, Scope*> m_firstAt;
    std::unordered_map<const std::type_info*, Scope*> m_byType;
    std::unordered_map<const std::type_info*, Scope*> m_nearestBases;
};

}  // namespace Engine::Script
