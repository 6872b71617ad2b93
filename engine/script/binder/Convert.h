/*
 * Chooses at compile time, from the C++ type alone, how a value moves between the host and the Lua
 * stack. A specialisation pairs a type descriptor with the code that reads and pushes, and leaves
 * the inspection of Lua values to Stack. Containers, optionals and pointer-like types build on the
 * conversion of what they hold, which works because a push adds a single value. Strictness is
 * passed down to the readers of booleans, numbers and texts, while several other conversions
 * ignore it.
 */
#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "engine/script/LuaTable.h"
#include "engine/script/runtime/Stack.h"

namespace Engine::Script {

/// As a last parameter: all the remaining arguments.
struct Rest {
    LuaValues values;
};

/// How values of a type cross the border: `kType` describes it, `Read` takes one from an absolute stack position and
/// `Push` adds one to the stack. Specialise it for a type that should look like something else to scripts.
///
/// This general form serves classes. An `Object` crosses by reference; any other class is a value, copied when pushed.
template <class T>
struct Convert {
    static_assert(std::is_class_v<T>, "this type cannot cross to Lua");

    // A class that cannot be copied crosses by reference even when it does not derive from Object,
    // since a value needs a copy to push.
    static constexpr bool kIsValue = !std::is_base_of_v<Object, T> && std::is_copy_constructible_v<T>;
    static constexpr TypeDescriptor kType{kIsValue ? TypeKind::Value : TypeKind::Object, &typeid(T),
                                          ObjectReference::CastOf<T>()};

    static T& Read(lua_State* lua, int index, Strictness) {
        // This is the object behind the Lua value, not a copy, so changes made through the
        // reference are seen by scripts.
        return *static_cast<T*>(Stack::ReadAddress(lua, index, kType));
    }

    static void Push(lua_State* lua, const T& value) {
        if constexpr (!kIsValue) {
            Stack::PushObject(lua, ObjectReference(&value));
        } else if constexpr (std::is_trivially_copyable_v<T> && alignof(T) <= alignof(double)) {
            // Such a value is fully copied by its bytes. A type aligned more strictly than a
            // double, say to 16 bytes, takes the branch below instead.
            Stack::PushRecord(lua, typeid(T), &value, sizeof value);
        } else {
            // The shared copy runs the destructor of T when its last holder lets go, which a copy
            // of bare bytes could not do.
            Stack::PushObject(lua, ObjectReference(std::make_shared<T>(value)));
        }
    }
};

template <>
struct Convert<bool> {
    static constexpr TypeDescriptor kType{TypeKind::Boolean};
    static bool Read(lua_State* lua, int index, Strictness how) { return Stack::ReadBoolean(lua, index, how); }
    static void Push(lua_State* lua, bool flag) { lua_pushboolean(lua, flag); }
};

template <std::floating_point T>
struct Convert<T> {
    static constexpr TypeDescriptor kType{TypeKind::Number};
    static T Read(lua_State* lua, int index, Strictness how) {
        return static_cast<T>(Stack::ReadNumber(lua, index, how));
    }
    static void Push(lua_State* lua, T number) { lua_pushnumber(lua, number); }
};

/// A number too large for the type wraps round, so that 0xFFFFFFFF and -1 are the same 32 bits.
template <std::integral T>
requires(sizeof(T) < sizeof(int64_t)) struct Convert<T> {
    static constexpr TypeDescriptor kType{TypeKind::Integer};
    static T Read(lua_State* lua, int index, Strictness how) {
        // The cast keeps the low bits: 300 read as a uint8_t gives 44, and 0xFFFFFFFF read as an
        // int32_t gives -1.
        return static_cast<T>(Stack::ReadInteger(lua, index, how));
    }
    // Integers of up to 32 bits are exact in a double, so a plain Lua number loses nothing.
    static void Push(lua_State* lua, T integer) { lua_pushnumber(lua, integer); }
};

template <std::integral T>
requires(sizeof(T) == sizeof(int64_t)) struct Convert<T> {
    // Signed and unsigned share this one type. The largest uint64_t travels as -1, and the cast in
    // Read turns it back.
    static constexpr TypeDescriptor kType{TypeKind::Integer64, &typeid(int64_t)};
    static T Read(lua_State* lua, int index, Strictness) { return static_cast<T>(Stack::ReadInteger64(lua, index)); }
    static void Push(lua_State* lua, T integer) {
        // A double is exact only up to 2^53, so 9007199254740993 as a plain number would become
        // 9007199254740992. The typed value keeps all 64 bits.
        Stack::PushInterned(lua, typeid(int64_t), static_cast<int64_t>(integer));
    }
};

template <class T>
requires std::is_enum_v<T>
struct Convert<T> {
    static constexpr TypeDescriptor kType{TypeKind::Enumeration, &typeid(T)};
    static T Read(lua_State* lua, int index, Strictness) {
        // Narrowing goes through the underlying type, so that it is ordinary integer wrapping
        // before the value becomes an enumerator.
        return static_cast<T>(static_cast<std::underlying_type_t<T>>(Stack::ReadEnumeration(lua, index, kType)));
    }
    // The enumeration's type goes with the number here, whereas a LuaValue made from the same
    // enumerator holds only the number.
    static void Push(lua_State* lua, T value) { Stack::PushInterned(lua, typeid(T), static_cast<int64_t>(value)); }
};

template <class T>
requires std::same_as<T, std::string> || std::same_as<T, std::string_view>
struct Convert<T> {
    static constexpr TypeDescriptor kType{TypeKind::Text};
    // A std::string gets its own copy of the characters. A std::string_view owns nothing, so it
    // must not be kept beyond the life of the Lua string.
    static T Read(lua_State* lua, int index, Strictness how) { return T(Stack::ReadText(lua, index, how)); }
    // The length is passed explicitly, so zero bytes inside the text survive.
    static void Push(lua_State* lua, std::string_view text) { lua_pushlstring(lua, text.data(), text.size()); }
};

template <>
struct Convert<const char*> {
    static constexpr TypeDescriptor kType{TypeKind::Text};
    static const char* Read(lua_State* lua, int index, Strictness how) {
        // The length is dropped here, so a receiver that stops at the first zero byte sees only
        // the text before it.
        return Stack::ReadText(lua, index, how).data();
    }
    // Lua pushes nil for a null pointer.
    static void Push(lua_State* lua, const char* text) { lua_pushstring(lua, text); }
};

// A literal such as "ab" has the array type char[3] once const and reference are stripped; this
// lets it cross as a pointer.
template <size_t Size>
struct Convert<char[Size]> : Convert<const char*> {};

template <>
struct Convert<ByteSpan> {
    static constexpr TypeDescriptor kType{TypeKind::Bytes};
    static ByteSpan Read(lua_State* lua, int index, Strictness) { return Stack::ReadBytes(lua, index); }
    static void Push(lua_State* lua, ByteSpan bytes) { Convert<std::string_view>::Push(lua, AsText(bytes)); }
};

template <>
struct Convert<Bytes> : Convert<ByteSpan> {
    static Bytes Read(lua_State* lua, int index, Strictness) {
        const ByteSpan bytes = Stack::ReadBytes(lua, index);
        // Copies the bytes, so the result may outlive the Lua string, unlike the span of the base
        // conversion.
        return {bytes.begin(), bytes.end()};
    }
};

/// Vectors, quaternions and colours, which may also be given as tables with their fields.
template <class T>
requires std::same_as<T, Vector2> || std::same_as<T, Vector3> || std::same_as<T, Vector4> ||
    std::same_as<T, Quaternion> || std::same_as<T, Color>
struct Convert<T> {
    static constexpr TypeDescriptor kType{TypeKind::Value, &typeid(T)};

    static T Read(lua_State* lua, int index, Strictness) {
        // A value of exactly this type is copied directly; anything else is read component by
        // component.
        if (const void* same = Stack::TryAddress(lua, index, kType)) {
            return *static_cast<const T*>(same);
        }
        const Vector4 parts = Stack::ReadComponents(lua, index, kType);
        if constexpr (std::same_as<T, Quaternion>) {
            // The components arrive as x, y, z, w, but a Quaternion is built with w first: (0, 0,
            // 0, 1) becomes {1, 0, 0, 0}.
            return {parts.w, parts.x, parts.y, parts.z};
        } else {
            return T(parts);
        }
    }

    static void Push(lua_State* lua, const T& value) { Stack::PushRecord(lua, typeid(T), &value, sizeof value); }
};

template <>
struct Convert<LuaValue> {
    static constexpr TypeDescriptor kType{TypeKind::Any};
    static LuaValue Read(lua_State* lua, int index, Strictness) { return Stack::ReadValue(lua, index); }
    static void Push(lua_State* lua, const LuaValue& value) { Stack::PushValue(lua, value); }
};

template <>
struct Convert<Rest> {
    // There is no Push, so this type serves for parameters only.
    static constexpr TypeDescriptor kType{TypeKind::Rest};
    static Rest Read(lua_State* lua, int index, Strictness) { return {Stack::ReadValues(lua, index)}; }
};

template <std::derived_from<LuaReference> T>
struct Convert<T> {
    // A reference type that is neither a function nor a table accepts any kind; Read passes the
    // same kind on to be applied to the value.
    static constexpr TypeDescriptor kType{std::same_as<T, LuaFunction> ? TypeKind::Function
                                          : std::same_as<T, LuaTable>  ? TypeKind::Table
                                                                       : TypeKind::Any};
    static T Read(lua_State* lua, int index, Strictness) { return T(Stack::ReadReference(lua, index, kType.kind)); }
    static void Push(lua_State* lua, const T& reference) { reference.Push(lua); }
};

template <class T>
struct Convert<std::optional<T>> {
    static constexpr TypeDescriptor kType = Convert<T>::kType.OrNil();

    static std::optional<T> Read(lua_State* lua, int index, Strictness how) {
        // A missing argument counts as nil, so scripts may leave out trailing optional arguments.
        // A value that is present must still convert to T.
        return lua_isnoneornil(lua, index) ? std::nullopt : std::optional<T>(Convert<T>::Read(lua, index, how));
    }

    static void Push(lua_State* lua, const std::optional<T>& value) {
        value ? Convert<T>::Push(lua, *value) : lua_pushnil(lua);
    }
};

/// The type of a `T` that is referred to, not copied.
template <class T>
inline constexpr TypeDescriptor kObjectType{TypeKind::Object, &typeid(T),
                                            ObjectReference::CastOf<std::remove_const_t<T>>()};

// Matches only the bare type, so const and references must be stripped before asking.
template <class T>
inline constexpr bool IsSharedPointer = false;
template <class T>
inline constexpr bool IsSharedPointer<std::shared_ptr<T>> = true;

// Left undefined for other types, so that asking for the target of a non-pointer fails to compile.
template <class T>
struct PointerTarget;
template <class T>
struct PointerTarget<T*> {
    using type = T;
};
template <class T>
struct PointerTarget<std::shared_ptr<T>> {
    using type = T;
};

/// A pointer parameter that takes nil, or a destroyed object, as null: `void Show(OrNil<Widget*> over)`. As a parameter
/// a bare pointer refuses both (see `Parameter`); elsewhere, as a result or a delegate's argument, nil is null.
template <class P>
struct OrNil {
    OrNil() = default;
    OrNil(P pointer) : value(std::move(pointer)) {}
    // Implicit, so that the wrapper can be handed straight to a function that expects the pointer
    // itself.
    operator const P&() const { return value; }
    explicit operator bool() const { return static_cast<bool>(value); }
    // Yields a raw pointer from both raw and shared pointers. Test for null first, as this
    // dereferences the value.
    auto operator->() const { return &*value; }

    P value{};
};

/// Nil and a destroyed object read as null.
template <class T>
struct Convert<T*> {
    static constexpr TypeDescriptor kType = kObjectType<T>.OrNil();
    static T* Read(lua_State* lua, int index, Strictness) {
        return static_cast<T*>(Stack::ReadAddress(lua, index, kType));
    }
    // Building the reference from the pointer picks how it is held: shared when the object can
    // supply its owner, otherwise watched or borrowed.
    static void Push(lua_State* lua, T* object) { Stack::PushObject(lua, ObjectReference(object)); }
};

template <class T>
struct Convert<Handle<T>> : Convert<T*> {
    static Handle<T> Read(lua_State* lua, int index, Strictness how) {
        return Handle<T>(Convert<T*>::Read(lua, index, how));
    }
    static void Push(lua_State* lua, const Handle<T>& object) { Stack::PushObject(lua, ObjectReference(object)); }
};

template <class T>
struct Convert<std::shared_ptr<T>> : Convert<T*> {
    static std::shared_ptr<T> Read(lua_State* lua, int index, Strictness how) {
        T* object = Convert<T*>::Read(lua, index, how);
        // Joins the existing owner's count instead of starting a second one, which would delete
        // the object twice. The pointer may differ from the owner's address when T is a base
        // class.
        return object ? std::shared_ptr<T>(Stack::ReadOwner(lua, index), object) : nullptr;
    }
    static void Push(lua_State* lua, const std::shared_ptr<T>& object) {
        Stack::PushObject(lua, ObjectReference(object));
    }
};

template <class T>
struct Convert<std::weak_ptr<T>> : Convert<std::shared_ptr<T>> {
    static void Push(lua_State* lua, const std::weak_ptr<T>& object) {
        // An expired pointer locks to null and is pushed as an empty reference. Reading is
        // inherited and gives a shared_ptr, which keeps the object alive while it is held.
        Stack::PushObject(lua, ObjectReference(object.lock()));
    }
};

/// Arrays are Lua sequences. A host list of the same elements is read too.
template <class T>
struct Convert<std::vector<T>> {
    static constexpr TypeDescriptor kType{TypeKind::Array, &typeid(std::vector<T>), nullptr, &Convert<T>::kType};

    static std::vector<T> Read(lua_State* lua, int index, Strictness) {
        // A host list is copied whole, so changes to the result do not reach the original.
        if (const void* list = Stack::TryAddress(lua, index, kType)) {
            return *static_cast<const std::vector<T>*>(list);
        }
        std::vector<T> elements;
        for (int position = 1, count = Stack::ArrayLength(lua, index); position <= count; ++position) {
            lua_rawgeti(lua, index, position);
            try {
                // The element was just pushed, so the top is its absolute position. Elements are
                // read strictly even when the argument itself is read leniently.
                elements.push_back(Convert<T>::Read(lua, lua_gettop(lua), Strictness::Strict));
            } catch (const Stack::ArgumentError& failure) {
                Stack::ThrowBadPart(lua, index, "element " + std::to_string(position), failure);
            }
            // Popping each element keeps a long array from filling the stack.
            lua_pop(lua, 1);
        }
        return elements;
    }

    template <class Range>
    static void Push(lua_State* lua, const Range& elements) {
        lua_createtable(lua, static_cast<int>(elements.size()), 0);
        int position = 0;
        for (const auto& element : elements) {
            Convert<T>::Push(lua, element);
            // Positions start at 1, and the table lies just below the element. An empty optional
            // is stored as nil and leaves a hole, so Lua's length operator may stop short of the
            // end.
            lua_rawseti(lua, -2, ++position);
        }
    }
};

// Reading still returns a vector, which owns the elements while the span looks at them.
template <class T>
struct Convert<std::span<const T>> : Convert<std::vector<T>> {};

/// Sets are read from Lua sequences, where an element given twice counts once, and pushed as sequences.
template <class T>
struct Convert<std::unordered_set<T>> {
    static constexpr TypeDescriptor kType{TypeKind::Array, &typeid(std::unordered_set<T>), nullptr, &Convert<T>::kType};

    static std::unordered_set<T> Read(lua_State* lua, int index, Strictness how) {
        if (const void* set = Stack::TryAddress(lua, index, kType)) {
            return *static_cast<const std::unordered_set<T>*>(set);
        }
        std::vector<T> elements = Convert<std::vector<T>>::Read(lua, index, how);
        // The vector is temporary, so its elements are moved: {3, 3, 5} ends as a set of two.
        return {std::make_move_iterator(elements.begin()), std::make_move_iterator(elements.end())};
    }

    static void Push(lua_State* lua, const std::unordered_set<T>& elements) {
        // The sequence follows the set's iteration order, which is unspecified, so scripts cannot
        // rely on it.
        Convert<std::vector<T>>::Push(lua, elements);
    }
};

}  // namespace Engine::Script
