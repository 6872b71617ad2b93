#pragma once

#include <memory>

#include "engine/script/LuaValue.h"

namespace Engine::Script {

/// Watches any script value without keeping it alive.
/// A table or function lives until Lua collects it or its state closes; a host object until it is destroyed or freed.
/// Numbers, texts and the other plain values always live, and nil never does.
class LuaWeakReference {
public:
    LuaWeakReference() = default;
    explicit LuaWeakReference(const LuaValue& value);

    bool IsAlive() const;

    /// Whether this watches that very value, and it still lives.
    bool Watches(const LuaValue& value) const;

private:
    struct Slot;

    LuaValue m_plain;
    WeakObjectReference m_object;
    std::shared_ptr<const Slot> m_slot;
};

}  // namespace Engine::Script
