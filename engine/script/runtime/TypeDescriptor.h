#pragma once

#include <cstdint>
#include <span>
#include <typeinfo>

namespace Engine {
class Object;
}

namespace Engine::Script {

/// How a C++ type looks from Lua.
enum class TypeKind : uint8_t {
    Any,
    Boolean,
    Integer,
    Number,
    Integer64,
    Text,
    Bytes,
    Enumeration,
    Value,   ///< a record that is copied
    Object,  ///< a record or object that is shared
    Array,
    Function,
    Table,
    Delegate,
    Rest,    ///< all remaining arguments
    Output,  ///< a parameter that is not read but returned
};

struct Signature;

/// Gives the address of the `T` that an object is, or null.
using ObjectCast = void* (*)(Object*);

/// All that the runtime knows of a C++ type: enough to test, cast and name values without any template.
/// Types are compared by the address of their `type_info`, which is unique within one executable.
struct TypeDescriptor {
    constexpr TypeDescriptor OrNil() const {
        TypeDescriptor copy = *this;
        copy.nullable = true;
        return copy;
    }

    TypeKind kind;
    const std::type_info* type = nullptr;
    ObjectCast cast = nullptr;                ///< of a class derived from `Object`
    const TypeDescriptor* element = nullptr;  ///< of an array or an output
    const Signature* signature = nullptr;     ///< of a delegate
    bool nullable = false;
};

struct Signature {
    std::span<const TypeDescriptor* const> parameters;
    std::span<const TypeDescriptor* const> results;
};

/// Whether two types, or two signatures, are the same to a script.
bool LookAlike(const TypeDescriptor& a, const TypeDescriptor& b);
bool LookAlike(const Signature& a, const Signature& b);

}  // namespace Engine::Script
