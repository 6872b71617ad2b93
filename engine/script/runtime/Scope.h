#pragma once

#include <deque>
#include <initializer_list>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script/Catalogue.h"
#include "engine/script/runtime/Callable.h"
#include "engine/script/runtime/SlabMemory.h"

namespace Engine::Script {

struct Scope;

/// A member's overloads in the order they are tried. Nearly every member has one, which is kept in place: a login
/// binds thousands, and a heap block each was a good part of its cost.
class Overloads {
public:
    Overloads() = default;
    Overloads(std::initializer_list<Callable> overloads) : m_count(overloads.size()) {
        if (m_count == 1) {
            m_only = *overloads.begin();
        } else {
            m_more.assign(overloads);
        }
    }

    const Callable* begin() const { return m_count == 1 ? &m_only : m_more.data(); }
    const Callable* end() const { return begin() + m_count; }
    const Callable& front() const { return *begin(); }
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }

private:
    size_t m_count = 0;
    Callable m_only;
    std::vector<Callable> m_more;
};

/// A bound name. Lua closures point at it, so it never moves. Its name lives in the memory of its state's registry.
struct Member {
    const Scope* scope;
    std::string_view name;
    BoundMember::Kind kind;
    bool isStatic;
    /// A variable has one: its getter.
    Overloads overloads;
    Callable setter;
};

/// A table of bound names: a module, a static library, a class or an enumeration.
/// That of a class exists from the class's first mention, as a base or as the type of a value, and is filled in when
/// the class registers.
struct Scope {
    bool IsRegistered() const { return table != LUA_NOREF; }

    /// Whether a function whose first parameter is this class or one of its bases, and so is called on an instance.
    bool TakesInstance(const Signature& signature) const {
        if (!type || signature.parameters.empty()) return false;
        for (const Scope* link = this; link; link = link->base) {
            if (signature.parameters.front()->type == link->type) return true;
        }
        return false;
    }

    /// A copy of a name that lasts as long as the members do, from the same memory.
    std::string_view Keep(std::string_view name) { return Script::Keep(*members.get_allocator().resource(), name); }

    std::string path;
    BoundTable::Kind kind = BoundTable::Kind::Class;
    const std::type_info* type = nullptr;
    ObjectCast cast = nullptr;
    const Scope* base = nullptr;
    /// From the registry's memory, which is let go of all at once with the state.
    std::pmr::deque<Member> members;

    // Keys in the Lua registry.
    int table = LUA_NOREF;      ///< what scripts see, holding the functions
    int variables = LUA_NOREF;  ///< name -> Member
    int metatable = LUA_NOREF;  ///< of instances

    bool hasFinaliser = false;
    /// Whether its tables were made at the sizes that the same path reached before.
    bool sized = false;
};

}  // namespace Engine::Script
