#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Bytes.h"

/// The bridge to the platform's own side of the application, where classes and their members are found by name.
/// It is empty until something defines classes in it. Main thread only, except for SendMessage.
///
///     auto manager = Native::CurrentActivity().Call("getSystemService", {"activity"});
///     int level = Native::Class::Find("android.os.Build$VERSION")->GetStatic("SDK_INT").AsInt();
///
/// Spread over Native.cpp and NativeMessages.cpp (messages from the native side).
namespace Engine::Native {

/// A missing class or member, a call on null, or a value of another type than expected.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Class;
class Instance;
class Value;
using Values = std::vector<Value>;

/// Something that crosses the bridge. Each `As` throws Error for a value of another type.
class Value {
public:
    using Runnable = std::function<void()>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool value) : m_value(value) {}
    Value(std::integral auto value) : m_value(static_cast<std::int64_t>(value)) {}
    Value(std::floating_point auto value) : m_value(static_cast<double>(value)) {}
    Value(std::string value) : m_value(std::move(value)) {}
    Value(std::string_view value) : m_value(std::string(value)) {}
    Value(const char* value) : m_value(std::string(value)) {}
    Value(Bytes value) : m_value(std::move(value)) {}
    Value(Runnable value) : m_value(std::move(value)) {}
    Value(std::shared_ptr<Instance> value);
    static Value Array(Values elements);

    bool IsNull() const { return m_value.index() == 0; }
    bool AsBool() const;
    int AsInt() const { return static_cast<int>(AsLong()); }
    std::int64_t AsLong() const;
    /// Takes whole numbers too.
    float AsFloat() const;
    /// Null reads as empty, for text and for bytes.
    std::string AsString() const;
    Bytes AsBytes() const;
    const Values& AsArray() const;
    const Runnable& AsRunnable() const;
    const std::shared_ptr<Instance>& AsInstance() const;

    /// The members of the instance that this holds.
    Value Call(std::string_view method, const Values& arguments = {}) const;
    Value Get(std::string_view field) const;
    void Set(std::string_view field, Value value) const;
    Value CallStatic(std::string_view method, const Values& arguments = {}) const;

private:
    template <typename T>
    const T& As(std::string_view expected) const;

    std::variant<std::monostate, bool, std::int64_t, double, std::string, Bytes, Values, Runnable,
                 std::shared_ptr<Instance>>
        m_value;
};

/// A class of the platform's side. The game finds and calls it; the platform, or what stands in for it, defines it.
class Class : public std::enable_shared_from_this<Class> {
public:
    using StaticFunction = std::function<Value(const Values& arguments)>;
    using Function = std::function<Value(Instance& self, const Values& arguments)>;
    using Initialiser = std::function<void(Instance& self, const Values& arguments)>;

    explicit Class(std::string name) : m_name(std::move(name)) {}

    /// Throws Error when there is no such class.
    static std::shared_ptr<Class> Find(std::string_view name);
    /// The class of this name, made if it is new, to add members to.
    static Class& Define(std::string_view name);

    const std::string& Name() const { return m_name; }
    Value New(const Values& arguments = {});
    Value CallStatic(std::string_view method, const Values& arguments = {}) const;
    Value GetStatic(std::string_view field) const;

    Class& Constructor(Initialiser initialiser);
    Class& Method(std::string name, Function function);
    Class& StaticMethod(std::string name, StaticFunction function);
    /// A field that every new instance has, with its first value.
    Class& Field(std::string name, Value value = {});
    Class& StaticField(std::string name, Value value);

private:
    friend class Instance;
    template <typename T>
    using Members = std::map<std::string, T, std::less<>>;

    std::string m_name;
    Initialiser m_initialiser;
    Members<Function> m_methods;
    Members<StaticFunction> m_staticMethods;
    Members<Value> m_fields;
    Members<Value> m_staticFields;
};

/// An object of such a class. It lives as long as a Value holds it.
class Instance : public std::enable_shared_from_this<Instance> {
public:
    explicit Instance(std::shared_ptr<Class> type);

    Class& Type() const { return *m_class; }
    Value Call(std::string_view method, const Values& arguments = {});
    Value Get(std::string_view field) const;
    void Set(std::string_view field, Value value);

private:
    std::shared_ptr<Class> m_class;
    Class::Members<Value> m_fields;
};

inline Value New(std::string_view type, const Values& arguments = {}) {
    return Class::Find(type)->New(arguments);
}

inline Value CallStatic(std::string_view type, std::string_view method, const Values& arguments = {}) {
    return Class::Find(type)->CallStatic(method, arguments);
}

inline Value GetStatic(std::string_view type, std::string_view field) {
    return Class::Find(type)->GetStatic(field);
}

/// The class through which the platform hosts the engine.
inline constexpr std::string_view kPlayerClass = "org.marchland.Player";
inline Value CurrentActivity() {
    return GetStatic(kPlayerClass, "currentActivity");
}

/// From any thread. At the start of a later frame the text goes to `Component::OnMessage` on the active scene object
/// of that name; a message that nobody takes is logged.
void SendMessage(std::string objectName, std::string method, std::string text);

/// Forgets every class.
void Reset();

}  // namespace Engine::Native
