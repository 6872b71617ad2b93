#pragma once

#include <memory>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/script/LuaTable.h"
#include "engine/script/runtime/TypeDescriptor.h"

namespace Engine::Script {

struct ScriptTarget;

/// A delegate as scripts hold it: an ordered list of callbacks of one signature. With none, it does nothing.
/// Never changed once shared; `+` and `-` make new ones.
class LuaDelegate {
public:
    /// A script's function or one of the host's callbacks.
    struct Entry {
        DelegateIdentity identity;
        std::shared_ptr<const ScriptTarget> script;
        std::shared_ptr<const void> native;
        const std::type_info* nativeType = nullptr;

        bool operator==(const Entry& other) const { return identity == other.identity; }
    };

    using Pointer = std::shared_ptr<LuaDelegate>;

    explicit LuaDelegate(const Signature& signature, std::vector<Entry> entries = {});

    /// A delegate that calls a function, or calls it with a table (or nil) first.
    static Pointer Create(const Signature& signature, const LuaFunction& function);
    static Pointer Create(const Signature& signature, const LuaFunction& function, const LuaTable& self);

    /// The delegate at a stack position, if it has that signature.
    static Pointer At(lua_State* lua, int index, const Signature& signature);

    /// Reads an argument: a function becomes a delegate, nil none, and any other value must be a fitting delegate.
    static Pointer Read(lua_State* lua, int index, const Signature& signature);

    static Pointer Combine(const Pointer& first, const Pointer& second);

    /// Without the first occurrence of the other's callbacks; null when nothing is left.
    static Pointer Remove(const Pointer& from, const Pointer& other);

    const Signature& Type() const { return *m_signature; }
    const std::vector<Entry>& Entries() const { return m_entries; }

    /// Throws unless this can be called as a host delegate of that C++ signature.
    void Require(const Signature& signature, const std::type_info& nativeType) const;

    /// What host delegates made from this one compare by, and what they end with.
    DelegateIdentity Identity() const;
    std::optional<Lifetime::Watcher> Owner() const;

    bool operator==(const LuaDelegate& other) const;

    /// For the typed side of a call: the state that a target lives in, and pushing its function and table.
    /// `Prepare` returns how many arguments it pushed.
    static Interpreter* StateOf(const ScriptTarget& target);
    static int Prepare(lua_State* lua, const ScriptTarget& target);

private:
    static Pointer FromStack(lua_State* lua, int functionIndex, int selfIndex, const Signature& signature);
    static Pointer FromReferences(const Signature& signature, const LuaFunction& function, const LuaTable* self);

    const Signature* m_signature;
    std::vector<Entry> m_entries;
};

}  // namespace Engine::Script
