#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// A set of shader keywords. A keyword that is on is `#define`d in the shader variant that draws.
class Keywords {
public:
    /// How many different keywords the process can know. Further ones are logged and stay off.
    static constexpr size_t kCapacity = 256;

    Keywords() = default;
    explicit Keywords(std::string_view keyword) { Set(keyword, true); }

    void Set(std::string_view keyword, bool on);
    bool Has(std::string_view keyword) const;
    bool Intersects(const Keywords& other) const { return (m_bits & other.m_bits).any(); }
    std::vector<std::string> Names() const;

    Keywords& operator|=(const Keywords& other) {
        m_bits |= other.m_bits;
        return *this;
    }
    Keywords& operator&=(const Keywords& other) {
        m_bits &= other.m_bits;
        return *this;
    }
    Keywords& operator-=(const Keywords& other) {
        m_bits &= ~other.m_bits;
        return *this;
    }
    bool operator==(const Keywords&) const = default;
    size_t Hash() const { return std::hash<std::bitset<kCapacity>>{}(m_bits); }

private:
    std::bitset<kCapacity> m_bits;
};

}  // namespace Engine
