#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace Engine {

/// The interned name of a shader property. Any text converts to one, at the price of a hash look-up:
/// keep the id where a property is set every frame. Ids last as long as the process.
class PropertyId {
public:
    PropertyId() = default;
    PropertyId(std::string_view name);
    PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
    PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}

    /// -1 for the id that names nothing.
    int Value() const { return m_value; }
    bool IsValid() const { return m_value >= 0; }
    const std::string& Name() const;

    auto operator<=>(const PropertyId&) const = default;

private:
    int m_value = -1;
};

}  // namespace Engine
