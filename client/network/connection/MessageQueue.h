#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/base/Bytes.h"

namespace GameFramework {

/// Carries the server's messages, in order and without a bound, from the thread that reads them to the main thread.
class MessageQueue {
public:
    struct Entry {
        std::uint16_t id = 0;
        Engine::Bytes body;
        /// Read from the game connection, rather than from a stored report.
        bool fromConnection = false;
        /// The device's clock when it was queued, in ticks.
        std::int64_t arrival = 0;
    };

    void Push(Entry entry) {
        const std::scoped_lock lock(m_mutex);
        m_entries.push_back(std::move(entry));
    }

    std::optional<Entry> Take() {
        const std::scoped_lock lock(m_mutex);
        if (m_entries.empty()) return std::nullopt;
        Entry oldest = std::move(m_entries.front());
        m_entries.pop_front();
        return oldest;
    }

    std::size_t Size() const {
        const std::scoped_lock lock(m_mutex);
        return m_entries.size();
    }

    void Clear() {
        const std::scoped_lock lock(m_mutex);
        m_entries.clear();
    }

    /// Forgets what the connection sent, and keeps the rest in order.
    void DropConnectionMessages() {
        const std::scoped_lock lock(m_mutex);
        std::erase_if(m_entries, [](const Entry& entry) { return entry.fromConnection; });
    }

private:
    mutable std::mutex m_mutex;
    std::deque<Entry> m_entries;
};

}  // namespace GameFramework
