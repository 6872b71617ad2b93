/*
 * Builds, combines and compares delegates, each a signature with an ordered list of entries. An
 * entry is either a script target, obtained from the interpreter's registry of targets, or native
 * code known by its type. Functions arrive from the Lua stack or through references, and both ways
 * meet in `FromStack`. Combining and removing work on copies of the list, so existing delegates
 * never change.
 */
#include "engine/script/runtime/LuaDelegate.h"

#include <algorithm>

#include "engine/script/LuaException.h"
#include "engine/script/runtime/LuaCall.h"
#include "engine/script/runtime/ScriptTarget.h"
#include "engine/script/runtime/Stack.h"

namespace Engine::Script {

LuaDelegate::LuaDelegate(const Signature& signature, std::vector<Entry> entries)
    : m_signature(&signature), m_entries(std::move(entries)) {}

LuaDelegate::Pointer LuaDelegate::Create(const Signature& signature, const LuaFunction& function) {
    return FromReferences(signature, function, nullptr);
}

LuaDelegate::Pointer LuaDelegate::Create(const Signature& signature, const LuaFunction& function,
                                         const LuaTable& self) {
    return FromReferences(signature, function, &self);
}

// A closed or missing state gives a delegate without entries instead of an error. The references
// are pushed so that `FromStack` can take them by index, where 0 stands for no self; the visit
// clears them again.
LuaDelegate::Pointer LuaDelegate::FromReferences(const Signature& signature, const LuaFunction& function,
                                                 const LuaTable* self) {
    LuaCall call(function.Owner());
    if (!call) {
        return std::make_shared<LuaDelegate>(signature);
    }
    function.Push(call.Lua());
    const int functionIndex = lua_gettop(call.Lua());
    if (self) {
        self->Push(call.Lua());
    }
    return FromStack(call.Lua(), functionIndex, self ? functionIndex + 1 : 0, signature);
}

LuaDelegate::Pointer LuaDelegate::FromStack(lua_State* lua, int functionIndex, int selfIndex,
                                            const Signature& signature) {
    auto target = Interpreter::Of(lua).Targets().Obtain(lua, functionIndex, selfIndex, signature);
    // The target's address is the entry's identity, so delegates over the same target compare
    // alike.
    return std::make_shared<LuaDelegate>(signature, std::vector{Entry{{target.get()}, target}});
}

LuaDelegate::Pointer LuaDelegate::At(lua_State* lua, int index, const Signature& signature) {
    auto* found = static_cast<LuaDelegate*>(Stack::TryAddress(lua, index, {TypeKind::Object, &typeid(LuaDelegate)}));
    // The result points at the delegate but shares ownership with whatever owns the userdata's
    // object, so it stays valid after Lua lets go of it.
    return found && LookAlike(found->Type(), signature) ? Pointer(Stack::ReadOwner(lua, index), found) : nullptr;
}

// A bare function is wrapped without a self, and nil or a missing argument reads as null; other
// values must already hold a delegate of a matching signature.
LuaDelegate::Pointer LuaDelegate::Read(lua_State* lua, int index, const Signature& signature) {
    if (lua_isfunction(lua, index)) {
        return FromStack(lua, index, 0, signature);
    }
    Pointer found = At(lua, index, signature);
    if (!found && !lua_isnoneornil(lua, index)) {
        Stack::ThrowBadArgument(lua, index, {.kind = TypeKind::Delegate, .signature = &signature});
    }
    return found;
}

// Null counts as nothing, so the other side is returned itself. Order and duplicates are kept: [a,
// b] with [a] gives [a, b, a].
LuaDelegate::Pointer LuaDelegate::Combine(const Pointer& first, const Pointer& second) {
    if (!first || !second) {
        return first ? first : second;
    }
    if (!LookAlike(first->Type(), second->Type())) {
        throw LuaException("delegates of different types cannot be combined");
    }
    std::vector<Entry> entries = first->m_entries;
    entries.insert(entries.end(), second->m_entries.begin(), second->m_entries.end());
    return std::make_shared<LuaDelegate>(first->Type(), std::move(entries));
}

// Takes out the first unbroken run equal to the other's entries: [a, b, c] without [a, b] leaves
// [c], but without [a, c] it is returned unchanged. Removing the last entry gives null.
LuaDelegate::Pointer LuaDelegate::Remove(const Pointer& from, const Pointer& other) {
    if (!from || !other) {
        throw LuaException("removing a delegate takes two delegates");
    }
    std::vector<Entry> entries = from->m_entries;
    const auto found = std::ranges::search(entries, other->m_entries);
    if (found.empty()) {
        return from;
    }
    entries.erase(found.begin(), found.end());
    return entries.empty() ? nullptr : std::make_shared<LuaDelegate>(from->Type(), std::move(entries));
}

// Script entries fit whatever the native type, as they are held to the signature alone; a native
// entry must have exactly the given type.
void LuaDelegate::Require(const Signature& signature, const std::type_info& nativeType) const {
    const auto fits = [&](const Entry& entry) { return entry.script || entry.nativeType == &nativeType; };
    if (!LookAlike(Type(), signature) || !std::ranges::all_of(m_entries, fits)) {
        throw LuaException("the delegate is of another type");
    }
}

// A delegate with several entries, or none, is identified by its own address, so an equal copy has
// another identity.
DelegateIdentity LuaDelegate::Identity() const {
    return m_entries.size() == 1 ? m_entries.front().identity : DelegateIdentity{this};
}

// Only a delegate with a single script entry has one state to watch.
std::optional<Lifetime::Watcher> LuaDelegate::Owner() const {
    const Interpreter* state =
        m_entries.size() == 1 && m_entries.front().script ? StateOf(*m_entries.front().script) : nullptr;
    return state ? std::optional(state->Watch()) : std::nullopt;
}

bool LuaDelegate::operator==(const LuaDelegate& other) const {
    return m_entries == other.m_entries && LookAlike(Type(), other.Type());
}

Interpreter* LuaDelegate::StateOf(const ScriptTarget& target) {
    return target.function.Owner();
}

// Self goes directly above the function to become its first argument; the caller must add the
// returned 0 or 1 to its argument count.
int LuaDelegate::Prepare(lua_State* lua, const ScriptTarget& target) {
    target.function.Push(lua);
    if (target.withSelf) {
        target.self.Push(lua);
    }
    return target.withSelf ? 1 : 0;
}

}  // namespace Engine::Script
