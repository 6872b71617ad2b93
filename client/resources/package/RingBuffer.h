#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace Core {

/// A bounded first-in, first-out list of pointers whose entries can be struck out by slot number. A struck-out slot
/// still counts towards the size until it has been taken. Not thread-safe.
template <class T>
class RingBuffer {
public:
    explicit RingBuffer(int capacity)
        : m_buffer(std::bit_ceil(static_cast<std::size_t>(std::max(capacity, kMinimumCells)))), m_capacity(capacity) {}

    /// The value's slot number, or -1 when the buffer is full.
    std::int64_t PutValue(T* value) {
        if (IsFullSize()) return -1;
        Cell(m_writeIndex) = value;
        return m_writeIndex++;
    }

    /// Takes the oldest entry that wasn't struck out.
    bool TryGetValue(T*& value) {
        value = nullptr;
        while (!value && m_readIndex < m_writeIndex) std::swap(value, Cell(m_readIndex++));
        return value != nullptr;
    }

    /// False for a slot that was already taken or not yet given out.
    bool SetValue(std::int64_t slot, T* value) {
        if (slot < m_readIndex || slot >= m_writeIndex) return false;
        Cell(slot) = value;
        return true;
    }

    bool IsFullSize() const { return GetSize() >= m_capacity; }
    std::int64_t GetSize() const { return m_writeIndex - m_readIndex; }

    /// The cells stay as they are, so the capacity can't rise above their number.
    void SetNewCapacity(int capacity) { m_capacity = std::min(capacity, static_cast<int>(m_buffer.size())); }

    void Clear() {
        std::ranges::fill(m_buffer, nullptr);
        m_readIndex = m_writeIndex = 0;
    }

private:
    static constexpr int kMinimumCells = 8;

    T*& Cell(std::int64_t slot) { return m_buffer[static_cast<std::size_t>(slot) & (m_buffer.size() - 1)]; }

    std::vector<T*> m_buffer;
    int m_capacity;
    std::int64_t m_readIndex = 0;
    std::int64_t m_writeIndex = 0;
};

}  // namespace Core
