#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Bytes.h"

namespace GameFramework {

/// Carries the server's messages, in order and without a bound, from the thread that reads them to the main thread.
class MessageQueue {
public:
    /// Kept to forty bytes, since a busy connection queues them by the thousand.
    struct Entry {
        std::uint16_t id = 0;
        /// Read from the game connection, rather than from a stored report.
        bool fromConnection = false;
        Engine::Bytes body;
        /// The device's clock when it was queued, in ticks.
        std::int64_t arrival = 0;
    };

    void Push(Entry entry) {
        const std::scoped_lock lock(m_mutex);
        m_entries.push_back(std::move(entry));
    }

    std::optional<Entry> Take() {
        const std::scoped_lock lock(m_mutex);
        if (m_next == m_entries.size()) return std::nullopt;
        Entry oldest = std::move(m_entries[m_next++]);
        if (m_next == m_entries.size()) {
            ForgetTaken();
        } else if (m_next >= kLeastCompaction && m_next * 2 >= m_entries.size()) {
            // Moving what is left costs no more than taking what went before it.
            m_entries.erase(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(m_next));
            m_next = 0;
        }
        return oldest;
    }

    std::size_t Size() const {
        const std::scoped_lock lock(m_mutex);
        return m_entries.size() - m_next;
    }

    void Clear() {
        const std::scoped_lock lock(m_mutex);
        ForgetTaken();
    }

    /// Forgets what the connection sent, and keeps the rest in order.
    void DropConnectionMessages() {
        const std::scoped_lock lock(m_mutex);
        const auto live = m_entries.begin() + static_cast<std::ptrdiff_t>(m_next);
        m_entries.erase(std::remove_if(live, m_entries.end(), [](const Entry& entry) { return entry.fromConnection; }),
                        m_entries.end());
        if (m_next == m_entries.size()) ForgetTaken();
    }

private:
    static constexpr std::size_t kLeastCompaction = 256;
    /// What an empty queue keeps of the room that a burst made.
    static constexpr std::size_t kKeptRoom = 1024;

    void ForgetTaken() {
        m_entries.clear();
        if (m_entries.capacity() > kKeptRoom) m_entries = {};
        m_next = 0;
    }

    mutable std::mutex m_mutex;
    /// Taken entries, moved from, before `m_next`; a vector rather than a deque, so that a push is one move into room
    /// that is already there most of the time.
    std::vector<Entry> m_entries;
    std::size_t m_next = 0;
};

}  // namespace GameFramework
