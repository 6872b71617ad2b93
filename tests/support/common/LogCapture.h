#pragma once

#include <mutex>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

namespace Testing {

/// Keeps what is logged, from any thread, while it lives.
class LogCapture {
public:
    LogCapture();

    std::vector<Engine::LogEntry> Entries() const;
    /// The texts of the errors and exceptions.
    std::vector<std::string> Errors() const;
    /// How many entries have `part` in their text.
    int Count(std::string_view part) const;
    bool Contains(std::string_view part) const { return Count(part) > 0; }
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Engine::LogEntry> m_entries;
    Engine::Log::Listener m_listener;
};

}  // namespace Testing
