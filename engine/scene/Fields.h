#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/ByteReader.h"
#include "engine/base/Curve.h"
#include "engine/base/Geometry.h"
#include "engine/base/Gradient.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Value.h"

namespace Engine {

/// Turns the references in authored data into what they name. Whoever reads the data decides how they are spelt.
/// Either function gives nothing for what is missing, and throws `FormatError` for what is no reference.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;

    virtual std::shared_ptr<Object> ResolveAsset(const Value& reference, const std::type_info& wanted) = 0;
    /// A field that wants a component gets the first that fits on the object.
    virtual Handle<SceneObject> ResolveObject(const Value& reference) = 0;
};

/// The clone of each object and component of a cloned tree.
using EntityCopies = std::unordered_map<const Entity*, Entity*>;

struct FieldContext {
    ReferenceResolver* resolver = nullptr;
    std::string_view enumNames;
};

/// One member of one object. Valid while that object is.
struct Field {
    struct Operations {
        const std::type_info& type;
        void (*assign)(void* member, const Value& value, const FieldContext& context);
        void (*copy)(void* member, void* source, const EntityCopies& copies);
        Fields (*members)(void* member);
    };

    /// Null when the member is of another type.
    template <class T>
    T* As() const {
        return operations->type == typeid(T) ? static_cast<T*>(address) : nullptr;
    }

    std::string_view name;
    void* address;
    const Operations* operations;
    std::string_view enumNames;
};

/// The reflected members of a component, a data asset or a record, which lists them once:
///
///     void Lantern::Reflect(Fields& fields) {
///         fields("brightness", m_brightness);
///         fields("mode", m_mode, "Off Steady Flicker");   // an enumeration's names, counted from 0 or "Name=5"
///         fields("wick", m_wick);                         // Handle<T>: remapped when cloned
///     }
///
/// | member                       | authored as                                                                |
/// |------------------------------|----------------------------------------------------------------------------|
/// | bool, number, text           | itself                                                                     |
/// | enumeration                  | its name or number                                                         |
/// | vector, `Rect`               | a list of numbers                                                          |
/// | `Quaternion`                 | [x, y, z] Euler angles, or [x, y, z, w]                                    |
/// | `Matrix4`                    | its 16 numbers, row by row                                                 |
/// | `Bounds`                     | {"center", "size"}                                                         |
/// | `Color`                      | "#RRGGBB[AA]" or [r, g, b(, a)]                                            |
/// | `Curve`                      | [[time, value(, inTangent, outTangent)]...] or {"keys", "before", "after"} |
/// | `Gradient`                   | [[time, colour]...]                                                        |
/// | `vector`, `array`, `optional`| a list; a list of that length; null or the value                           |
/// | a struct with `Reflect`      | a record                                                                   |
/// | `shared_ptr`, `Handle`       | null, or what the `ReferenceResolver` takes                                |
class Fields {
public:
    template <class T>
    static Fields Of(T& object) {
        Fields fields;
        object.Reflect(fields);
        return fields;
    }

    /// The texts must be literals.
    template <class T>
    void operator()(std::string_view name, T& member, std::string_view enumNames = {});

    const std::vector<Field>& All() const { return m_fields; }
    /// By name, or by "record.member".
    std::optional<Field> Find(std::string_view path) const;

    /// Sets the members that the record names. Throws a `FormatError` that names the field which is unknown or wrong.
    void Assign(const Value& record, ReferenceResolver* resolver = nullptr) const;
    /// From another object of the same class.
    void CopyFrom(const Fields& source, const EntityCopies& copies) const;

private:
    std::vector<Field> m_fields;
};

namespace Reflection {

void Read(bool& member, const Value& value);
void Read(float& member, const Value& value);
void Read(double& member, const Value& value);
void Read(std::string& member, const Value& value);
void Read(Vector2& member, const Value& value);
void Read(Vector3& member, const Value& value);
void Read(Vector4& member, const Value& value);
void Read(Vector2Int& member, const Value& value);
void Read(Quaternion& member, const Value& value);
void Read(Color& member, const Value& value);
void Read(Color32& member, const Value& value);
void Read(Rect& member, const Value& value);
void Read(Matrix4& member, const Value& value);
void Read(Bounds& member, const Value& value);
void Read(Curve& member, const Value& value);
void Read(Gradient& member, const Value& value);
void Read(Value& member, const Value& value);
int64_t ReadEnum(const Value& value, std::string_view names);
const Value::List& ReadList(const Value& value, size_t fewest, size_t most);
ReferenceResolver& ResolverOf(const FieldContext& context);

template <class T, template <class...> class Template>
inline constexpr bool kIs = false;
template <template <class...> class Template, class... Args>
inline constexpr bool kIs<Template<Args...>, Template> = true;

template <class T>
concept Record = requires(T& record, Fields& fields) {
    record.Reflect(fields);
};
template <class T>
concept List = !std::same_as<T, std::string> && requires(T & list) {
    list.size();
    list[0];
};

template <class T>
T Narrow(int64_t value) {
    // A negative number survives the round trip through a 64-bit unsigned type, so it is refused apart.
    const bool negativeForUnsigned = std::is_unsigned_v<T> && value < 0;
    if (negativeForUnsigned || static_cast<int64_t>(static_cast<T>(value)) != value) {
        throw FormatError("the number is out of range");
    }
    return static_cast<T>(value);
}

template <class T>
void Assign(T& member, const Value& value, const FieldContext& context) {
    if constexpr (std::is_enum_v<T>) {
        member = static_cast<T>(Narrow<std::underlying_type_t<T>>(ReadEnum(value, context.enumNames)));
    } else if constexpr (std::integral<T> && !std::same_as<T, bool>) {
        member = Narrow<T>(value.AsInteger());
    } else if constexpr (Record<T>) {
        Fields::Of(member).Assign(value, context.resolver);
    } else if constexpr (List<T>) {
        if constexpr (kIs<T, std::vector>) member = T(value.AsList().size());
        const Value::List& list = ReadList(value, member.size(), member.size());
        for (size_t i = 0; i < list.size(); ++i) {
            typename T::value_type element{};
            Assign(element, list[i], context);
            member[i] = std::move(element);
        }
    } else if constexpr (kIs<T, std::optional>) {
        value.IsNull() ? member.reset() : Assign(member.emplace(), value, context);
    } else if constexpr (kIs<T, std::shared_ptr>) {
        using Asset = typename T::element_type;
        member = nullptr;
        if (value.IsNull()) return;
        member = std::dynamic_pointer_cast<Asset>(ResolverOf(context).ResolveAsset(value, typeid(Asset)));
    } else if constexpr (kIs<T, Handle>) {
        const Handle<SceneObject> object = value.IsNull() ? nullptr : ResolverOf(context).ResolveObject(value);
        if constexpr (std::same_as<T, Handle<SceneObject>>) {
            member = object;
        } else {
            member = object ? object->GetComponent<typename T::element_type>() : nullptr;
        }
    } else {
        Read(member, value);
    }
}

template <class T>
void Copy(T& member, T& source, const EntityCopies& copies) {
    if constexpr (Record<T>) {
        Fields::Of(member).CopyFrom(Fields::Of(source), copies);
    } else if constexpr (List<T> && !std::same_as<T, std::vector<bool>>) {
        if constexpr (kIs<T, std::vector>) member.resize(source.size());
        for (size_t i = 0; i < source.size(); ++i) Copy(member[i], source[i], copies);
    } else if constexpr (kIs<T, std::optional>) {
        source ? Copy(member.emplace(), *source, copies) : member.reset();
    } else if constexpr (kIs<T, Handle>) {
        const auto copy = copies.find(dynamic_cast<const Entity*>(source.Get()));
        member = copy == copies.end() ? source : Handle<Entity>(copy->second).template As<typename T::element_type>();
    } else {
        member = source;
    }
}

template <class T>
inline constexpr Field::Operations kOperations{typeid(T),
                                               [](void* member, const Value& value, const FieldContext& context) {
                                                   Assign(*static_cast<T*>(member), value, context);
                                               },
                                               [](void* member, void* source, const EntityCopies& copies) {
                                                   Copy(*static_cast<T*>(member), *static_cast<T*>(source), copies);
                                               },
                                               []([[maybe_unused]] void* member) {
                                                   if constexpr (Record<T>) {
                                                       return Fields::Of(*static_cast<T*>(member));
                                                   } else {
                                                       return Fields();
                                                   }
                                               }};

}  // namespace Reflection

template <class T>
void Fields::operator()(std::string_view name, T& member, std::string_view enumNames) {
    m_fields.push_back({name, &member, &Reflection::kOperations<T>, enumNames});
}

}  // namespace Engine
