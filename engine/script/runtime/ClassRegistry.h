#pragma once

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/script/runtime/Scope.h"
#include "engine/script/runtime/SlabMemory.h"

namespace Engine::Script {

struct Box;

/// The scopes of one state, and which of them serves each C++ type.
class ClassRegistry {
public:
    Scope& ScopeOf(const std::type_info& type);

    /// The scope registered under a path, or a new one without a type.
    Scope& ScopeAt(const std::string& path);

    /// Records that a scope has its table. It takes the place of a plain module at the same path.
    void Register(Scope& scope);
    const std::vector<Scope*>& Registered() const { return m_registered; }

    /// Pushes the metatable for a new box: its own class's, else that of the object's nearest bound base, else one
    /// without members.
    void PushMetatable(lua_State* lua, const Box& box, Object* object);

    /// Names for errors and for the catalogue.
    std::string NameOf(const std::type_info& type) const;
    std::string NameOf(const TypeDescriptor& type) const;
    std::string NameOf(const Signature& signature) const;

private:
    Scope* NearestBase(Object& object) const;
    std::string NamesOf(std::span<const TypeDescriptor* const> types) const;

    /// A login binds some two thousand members, each of a heap block or two that were as dear to make and to free as
    /// the Lua closures they serve; they all go with the state, so they come from here.
    SlabMemory m_memory;
    std::pmr::deque<Scope> m_scopes{&m_memory};
    std::vector<Scope*> m_registered;
    std::unordered_map<const std::type_info*, Scope*> m_byType;
    std::unordered_map<const std::type_info*, Scope*> m_nearestBases;
};

}  // namespace Engine::Script
