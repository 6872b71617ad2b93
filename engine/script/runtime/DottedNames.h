#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct lua_State;

namespace Engine::Script {

/// The few names that the host calls by, each cut into its parts once and kept as Lua strings.
class DottedNames {
public:
    /// The registry keys of the parts. Valid for the life of the state.
    const std::vector<int>& PartsOf(lua_State* lua, std::string_view name) {
        const auto found = m_parts.find(name);
        return found != m_parts.end() ? found->second : Add(lua, name);
    }

private:
    /// Hashing every letter would cost what the cache saves.
    struct QuickHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const noexcept {
            return name.empty() ? 0 : name.size() << 8 | static_cast<unsigned char>(name.back());
        }
    };

    const std::vector<int>& Add(lua_State* lua, std::string_view name);

    std::unordered_map<std::string, std::vector<int>, QuickHash, std::equal_to<>> m_parts;
};

}  // namespace Engine::Script
