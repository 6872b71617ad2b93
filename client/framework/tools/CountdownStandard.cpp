/*
 * Turns a count of seconds into display text and steps it down at each reading; the plain mode
 * counts on the start value itself, the formatted one on a copy that InitTime can restore.
 */
#include "client/framework/tools/CountdownStandard.h"

#include <fmt/format.h>

namespace GameFramework::Timer {
namespace {

constexpr int kMinute = 60;
constexpr int kHour = 60 * kMinute;
constexpr int kDay = 24 * kHour;

}  // namespace

CountdownStandard::CountdownStandard(int tick, CountdownFormatType format) : m_tick(tick), m_type(format) {
    InitTime();
}

void CountdownStandard::InitTime() {
    if (m_type != CountdownFormatType::None) m_remaining = m_tick;
}

void CountdownStandard::MinusSecond() {
    if (m_remaining > 0) --m_remaining;
}

std::string CountdownStandard::GetTimeFormat() {
    // Uses up the start value, so InitTime can't rewind this mode, and it goes on below zero.
    if (m_type == CountdownFormatType::None) return std::to_string(m_tick--);

    std::string text = m_remaining >= kDay ? fmt::format("{}D ", m_remaining / kDay) : "";
    // For 90061, 3661 seconds remain after the day: one hour, one minute, one second.
    text += fmt::format("{:02}:{:02}:{:02}", m_remaining % kDay / kHour, m_remaining % kHour / kMinute,
                        m_remaining % kMinute);
    MinusSecond();
    return text;
}

}  // namespace GameFramework::Timer
