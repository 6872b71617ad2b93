/*
 * Keeps a process-wide table of classes by name, whose members are functions and values found by
 * string at each use. Making an instance copies the class's fields into it and then runs the
 * initialiser, so fields belong to the object while methods are looked up in the class at every
 * call. Calls on a Value pass to the instance it holds. A name that isn't there or a value of
 * another type ends in an Error.
 */
#include "engine/system/Native.h"

#include <utility>

#include <fmt/format.h>

namespace Engine::Native {
namespace {

std::map<std::string, std::shared_ptr<Class>, std::less<>>& Classes() {
    static std::map<std::string, std::shared_ptr<Class>, std::less<>> classes;
    return classes;
}

// Serves const and mutable maps alike: the reference returned is as mutable as the map passed in,
// which lets Instance::Set assign through it.
auto& Member(auto& members, const Class& type, std::string_view kind, std::string_view name) {
    const auto found = members.find(name);
    if (found == members.end()) throw Error(fmt::format("The native class {} has no {} {}", type.Name(), kind, name));
    return found->second;
}

}  // namespace

// An empty pointer leaves the value null, so that AsInstance throws instead of handing Call a
// pointer to nothing.
Value::Value(std::shared_ptr<Instance> value) {
    if (value) m_value = std::move(value);
}

Value Value::Array(Values elements) {
    Value array;
    array.m_value.emplace<Values>(std::move(elements));
    return array;
}

template <typename T>
const T& Value::As(std::string_view expected) const {
    // The stored type must match exactly, with no conversion. Asking a null for a boolean gives
    // "The native value is null, not a boolean".
    if (const T* value = std::get_if<T>(&m_value)) return *value;
    throw Error(fmt::format("The native value is {}not {}", IsNull() ? "null, " : "", expected));
}

bool Value::AsBool() const {
    return As<bool>("a boolean");
}
std::int64_t Value::AsLong() const {
    return As<std::int64_t>("a whole number");
}

// A whole number beyond 24 bits may be rounded: 16777217 reads as 16777216.
float Value::AsFloat() const {
    return std::holds_alternative<std::int64_t>(m_value) ? static_cast<float>(AsLong())
                                                         : static_cast<float>(As<double>("a number"));
}

std::string Value::AsString() const {
    return IsNull() ? std::string() : As<std::string>("a text");
}
Bytes Value::AsBytes() const {
    return IsNull() ? Bytes() : As<Bytes>("bytes");
}
// The reference points into this value, so it must not outlive it, as it would when taken from a
// temporary.
const Values& Value::AsArray() const {
    return As<Values>("an array");
}
const Value::Runnable& Value::AsRunnable() const {
    return As<Runnable>("a runnable");
}
const std::shared_ptr<Instance>& Value::AsInstance() const {
    return As<std::shared_ptr<Instance>>("an object");
}

Value Value::Call(std::string_view method, const Values& arguments) const {
    return AsInstance()->Call(method, arguments);
}

Value Value::Get(std::string_view field) const {
    return AsInstance()->Get(field);
}
// Const because the value itself stays as it is: the shared instance changes, for every Value that
// holds it.
void Value::Set(std::string_view field, Value value) const {
    AsInstance()->Set(field, std::move(value));
}

Value Value::CallStatic(std::string_view method, const Values& arguments) const {
    return AsInstance()->Type().CallStatic(method, arguments);
}

std::shared_ptr<Class> Class::Find(std::string_view name) {
    const auto found = Classes().find(name);
    if (found == Classes().end()) throw Error(fmt::format("There is no native class {}", name));
    return found->second;
}

Class& Class::Define(std::string_view name) {
    // A new name gets an empty pointer here, filled on the next line; a known one keeps its
    // members.
    auto& type = Classes()[std::string(name)];
    if (!type) type = std::make_shared<Class>(std::string(name));
    return *type;
}

Value Class::New(const Values& arguments) {
    // The instance needs a shared owner before the initialiser runs, since Instance::Call takes
    // shared_from_this.
    const auto instance = std::make_shared<Instance>(shared_from_this());
    if (m_initialiser) m_initialiser(*instance, arguments);
    return instance;
}

Value Class::CallStatic(std::string_view method, const Values& arguments) const {
    // A copy, since the method may define itself anew.
    const StaticFunction function = Member(m_staticMethods, *this, "static method", method);
    return function(arguments);
}

Value Class::GetStatic(std::string_view field) const {
    return Member(m_staticFields, *this, "static field", field);
}

Class& Class::Constructor(Initialiser initialiser) {
    m_initialiser = std::move(initialiser);
    return *this;
}

Class& Class::Method(std::string name, Function function) {
    m_methods[std::move(name)] = std::move(function);
    return *this;
}

Class& Class::StaticMethod(std::string name, StaticFunction function) {
    m_staticMethods[std::move(name)] = std::move(function);
    return *this;
}

// Reaches only instances made afterwards; those that exist keep the fields they were made with.
Class& Class::Field(std::string name, Value value) {
    m_fields[std::move(name)] = std::move(value);
    return *this;
}

Class& Class::StaticField(std::string name, Value value) {
    m_staticFields[std::move(name)] = std::move(value);
    return *this;
}

// Reads the fields through m_class, as type has been moved from by then; m_class must therefore
// stay declared before m_fields.
Instance::Instance(std::shared_ptr<Class> type) : m_class(std::move(type)), m_fields(m_class->m_fields) {}

Value Instance::Call(std::string_view method, const Values& arguments) {
    // The method may drop the last Value that holds this instance, and self must last until it
    // returns.
    const auto alive = shared_from_this();
    const Class::Function function = Member(m_class->m_methods, *m_class, "method", method);
    return function(*this, arguments);
}

Value Instance::Get(std::string_view field) const {
    return Member(m_fields, *m_class, "field", field);
}

// Never adds a field, but may change the type of the value in one.
void Instance::Set(std::string_view field, Value value) {
    Member(m_fields, *m_class, "field", field) = std::move(value);
}

// A class still held elsewhere stays valid but loses its members, while live instances keep their
// own fields.
void Reset() {
    // A class often holds an instance of itself, which would keep both alive.
    for (const auto& [name, type] : std::exchange(Classes(), {})) *type = Class(name);
}

}  // namespace Engine::Native
