#pragma once

#include <cstdint>
#include <string>

namespace GameFramework::Timer {

enum class CountdownFormatType : std::int32_t {
    None = 0,      ///< "90061"
    Standard = 1,  ///< "1D 01:01:01"
};

/// The texts of a countdown display, one for each second.
class CountdownStandard {
public:
    CountdownStandard(int tick, CountdownFormatType format);

    /// Takes the `Standard` count back to its start.
    void InitTime();

    /// Takes a second off the `Standard` count, which stops at zero.
    void MinusSecond();

    /// The current count as text; then counts one second down.
    std::string GetTimeFormat();

private:
    int m_tick;
    CountdownFormatType m_type;
    int m_remaining = 0;  ///< Seconds left of the `Standard` count.
};

}  // namespace GameFramework::Timer
