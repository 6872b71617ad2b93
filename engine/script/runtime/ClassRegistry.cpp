/*
 * Keeps the scopes of one Lua state, found by C++ type or by script path, and picks the metatable
 * for each new box. A scope may exist before it is registered, but only Register makes it visible
 * to lookups by path and to the search for a nearest base. Unbound names and table sizes belong to
 * the whole process instead, each behind a mutex: RememberSizes stores what one state's tables
 * held, and SizesOf offers it to later states.
 */
#include "engine/script/runtime/ClassRegistry.h"

#include <algorithm>
#include <mutex>

#include "engine/script/runtime/Box.h"
#include "engine/script/runtime/Dispatch.h"

namespace Engine::Script {

namespace {

/// The name of a type that scripts do not know by a path of their own. Every state asks for the same types, and
/// demangling was the dearer part of making their scopes, so each name is made once in the process.
const std::string& UnboundName(const std::type_info& type) {
    static std::mutex guard;
    static std::unordered_map<const std::type_info*, std::string> names;
    const std::lock_guard lock(guard);
    const auto [entry, isNew] = names.try_emplace(&type);
    if (isNew) entry->second = TypeName(type);
    // The reference outlives the lock: the map's nodes do not move when it grows, and no entry is
    // erased or changed once named.
    return entry->second;
}

std::mutex sizesGuard;
std::unordered_map<std::string, TableSizes> sizesByPath;

// Takes a registry reference, not a stack position, and leaves the stack as it was. Popping only
// the value keeps the key that lua_next needs; at the end lua_next pops that key itself, so just
// the table remains to be popped.
int CountEntries(lua_State* lua, int table) {
    lua_rawgeti(lua, LUA_REGISTRYINDEX, table);
    int count = 0;
    for (lua_pushnil(lua); lua_next(lua, -2); lua_pop(lua, 1)) ++count;
    lua_pop(lua, 1);
    return count;
}

}  // namespace

std::optional<TableSizes> ClassRegistry::SizesOf(const std::string& path) {
    const std::lock_guard lock(sizesGuard);
    const auto found = sizesByPath.find(path);
    // Returns a copy, as another state may overwrite the entry once the lock is released.
    return found != sizesByPath.end() ? std::optional(found->second) : std::nullopt;
}

void ClassRegistry::RememberSizes(lua_State* lua) const {
    // Counted before the lock is taken, so that other states do not wait while this one walks its
    // tables.
    std::vector<std::pair<std::string, TableSizes>> counted;
    for (const Scope* scope : m_registered) {
        // The globals have no table of variables, and are no table that the binder makes.
        if (scope->sized || scope->variables == LUA_NOREF) continue;
        counted.emplace_back(scope->path,
                             TableSizes{CountEntries(lua, scope->table), CountEntries(lua, scope->variables)});
    }
    const std::lock_guard lock(sizesGuard);
    // The latest state to report a path replaces the earlier sizes.
    for (auto& [path, sizes] : counted) sizesByPath.insert_or_assign(std::move(path), sizes);
}

// Makes an unregistered scope on first request, under the type's unbound name. Scopes sit in a
// deque, whose elements stay put as it grows at the end, so the pointers held by the maps remain
// valid.
Scope& ClassRegistry::ScopeOf(const std::type_info& type) {
    Scope*& scope = m_byType[&type];
    if (!scope) {
        scope = &m_scopes.emplace_back(
            Scope{.path = UnboundName(type), .type = &type, .members = std::pmr::deque<Member>(&m_memory)});
    }
    return *scope;
}

// A new scope is not found by path until it is registered: two calls with the same path before
// that give two separate scopes.
Scope& ClassRegistry::ScopeAt(const std::string& path) {
    Scope* found = FirstAt(path);
    return found ? *found
                 : m_scopes.emplace_back(Scope{
                       .path = path, .kind = BoundTable::Kind::Module, .members = std::pmr::deque<Member>(&m_memory)});
}

void ClassRegistry::Register(Scope& scope) {
    Scope* first = FirstAt(scope.path);
    if (!first) {
        // The map's key is a view, so it must refer to text kept in the registry's memory and not
        // to the scope's path, which can change. Assigning also replaces an entry whose scope has
        // moved to another path.
        m_firstAt.insert_or_assign(Keep(m_memory, scope.path), &scope);
    } else if (first->members.empty()) {
        // Nothing else can be registered at its path yet: it would have taken the module's place too.
        m_registered.erase(std::ranges::find(m_registered, first));
        // FirstAt succeeds only when the key is present, so this keeps the stored key and changes
        // just the scope.
        m_firstAt[scope.path] = &scope;
    }
    m_registered.push_back(&scope);
    // A new scope may be a nearer base for types already looked up, so every remembered answer is
    // dropped.
    m_nearestBases.clear();
}

Scope* ClassRegistry::FirstAt(std::string_view path) const {
    const auto found = m_firstAt.find(path);
    if (found == m_firstAt.end()) return nullptr;
    // An enumeration registered again under another name has left its first path.
    if (found->second->path == path) return found->second;
    const auto scanned = std::ranges::find(m_registered, path, &Scope::path);
    return scanned != m_registered.end() ? *scanned : nullptr;
}

void ClassRegistry::PushMetatable(lua_State* lua, const Box& box, Object* object) {
    Scope* scope = &ScopeOf(*box.type);
    if (object && !scope->IsRegistered()) {
        // A null result is remembered too, so a type without a bound base is searched for once,
        // until the next registration. Such a type falls back to its own scope.
        const auto [entry, isNew] = m_nearestBases.try_emplace(box.type);
        if (isNew) {
            entry->second = NearestBase(*object);
        }
        scope = entry->second ? entry->second : scope;
    }
    Dispatch::PushMetatable(lua, *scope, box.kind == Box::Kind::Object);
}

Scope* ClassRegistry::NearestBase(Object& object) const {
    Scope* nearest = nullptr;
    int nearestDepth = 0;
    for (Scope* scope : m_registered) {
        // Scopes without a cast, or whose cast gives null for this object, cannot be its base.
        if (!scope->cast || !scope->cast(&object)) {
            continue;
        }
        int depth = 0;
        for (const Scope* link = scope; link; link = link->base) {
            ++depth;
        }
        // The longest chain of bases is the most derived match: for an object that fits both A and
        // B, where B has base A, B's depth of 2 beats A's 1. On a tie the scope registered first
        // stays.
        if (depth > nearestDepth) {
            nearest = scope;
            nearestDepth = depth;
        }
    }
    return nearest;
}

std::string ClassRegistry::NameOf(const std::type_info& type) const {
    if (&type == &typeid(int64_t)) {
        return "int64";
    }
    // Looks up without creating, unlike ScopeOf, so that naming a type for an error adds no scope.
    const auto found = m_byType.find(&type);
    return found != m_byType.end() ? found->second->path : UnboundName(type);
}

std::string ClassRegistry::NameOf(const TypeDescriptor& type) const {
    switch (type.kind) {
        case TypeKind::Any:
            return "any";
        case TypeKind::Boolean:
            return "boolean";
        case TypeKind::Integer:
            return "integer";
        case TypeKind::Number:
            return "number";
        case TypeKind::Text:
            return "string";
        case TypeKind::Bytes:
            return "bytes";
        case TypeKind::Array:
            // Nests through the element type: an array of arrays of integers reads "integer[][]".
            return type.element ? NameOf(*type.element) + "[]" : "array";
        case TypeKind::Function:
            return "function";
        case TypeKind::Table:
            return "table";
        case TypeKind::Delegate:
            return NameOf(*type.signature);
        case TypeKind::Rest:
            return "...";
        case TypeKind::Output:
            return NameOf(*type.element);
        case TypeKind::Integer64:
        case TypeKind::Enumeration:
        case TypeKind::Value:
        case TypeKind::Object:
            // These kinds are named by their C++ type, after the switch.
            break;
    }
    return NameOf(*type.type);
}

// Two parameters and a result read "function(integer, string) -> boolean"; without results the
// arrow is left out.
std::string ClassRegistry::NameOf(const Signature& signature) const {
    return "function(" + NamesOf(signature.parameters) + ")" +
           (signature.results.empty() ? "" : " -> " + NamesOf(signature.results));
}

std::string ClassRegistry::NamesOf(std::span<const TypeDescriptor* const> types) const {
    std::string names;
    for (const TypeDescriptor* type : types) {
        names += (names.empty() ? "" : ", ") + NameOf(*type);
    }
    return names;
}

}  // namespace Engine::Script
