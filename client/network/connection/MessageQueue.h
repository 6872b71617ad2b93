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
    };

    void Push(std::uint16_t id, Engine::Bytes body) {
        const std::scoped_lock lock(m_mutex);
        m_entries.push_back({id, std::move(body)});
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

private:
    mutable std::mutex m_mutex;
    std::deque<Entry> m_entries;
};

}  // namespace GameFramework
