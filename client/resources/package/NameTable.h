#pragma once

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Core {

/// A map from name to value for indexes that are built once, while the player waits, and then only read (by any
/// thread). They run to tens of thousands of names, so the names share one block and are found through a flat table
/// whose slots are kept small: the less of it there is, the more of it the caches hold.
template <class T>
class NameTable {
public:
    /// Of a name, and of an attached text.
    static constexpr std::size_t kLongestText = std::numeric_limits<std::uint16_t>::max();

    /// Two names may share a hash; they are then told apart by their text.
    static std::uint32_t Hash(std::string_view name) {
        return static_cast<std::uint32_t>(std::hash<std::string_view>()(name));
    }

    void Reserve(std::size_t count) {
        if (count * 2 <= m_slots.size()) return;
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(std::bit_ceil(count * 2)));
        for (Slot& slot : old) {
            if (slot.IsUsed()) m_slots[Probe(NameOf(slot), slot.hash)] = std::move(slot);
        }
    }

    /// False, and nothing changes, when the name is already there. `attached` is a text kept right after the name,
    /// where reading the name has brought it into the cache.
    bool Add(std::string_view name, T value, std::string_view attached = {}) {
        if (name.size() > kLongestText || attached.size() > kLongestText) {
            throw std::length_error("a name table's names and attached texts may not pass 64 KiB each");
        }
        if (m_names.size() + name.size() + attached.size() >= kFree) {
            throw std::length_error("a name table's names may not pass 4 GiB");
        }
        if ((Size() + 1) * 2 > m_slots.size()) Reserve((Size() + 1) * 2);
        const std::uint32_t hash = Hash(name);
        Slot& slot = m_slots[Probe(name, hash)];
        if (slot.IsUsed()) return false;
        slot = {hash, static_cast<std::uint32_t>(m_names.size()), static_cast<std::uint16_t>(name.size()),
                static_cast<std::uint16_t>(attached.size()), std::move(value)};
        m_names += name;
        m_names += attached;
        ++m_size;
        return true;
    }

    /// Null when the name isn't there.
    const T* Find(std::string_view name) const {
        const Slot* slot = FindSlot(name);
        return slot ? &slot->value : nullptr;
    }
    /// The text attached to the name; none when the name isn't there.
    std::optional<std::string_view> FindAttached(std::string_view name) const {
        const Slot* slot = FindSlot(name);
        if (!slot) return std::nullopt;
        return std::string_view(m_names.data() + slot->nameStart + slot->nameLength, slot->attachedLength);
    }

    std::size_t Size() const { return m_size; }

private:
    static constexpr std::uint32_t kFree = std::numeric_limits<std::uint32_t>::max();

    /// Each record lies in its slot, so that a lookup reads the table and then the name, and nothing in between. Four
    /// slots of a 32-bit value fit a cache line, which keeps the table of a large index small.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t nameStart = kFree;  ///< `kFree` for a slot that holds no name.
        std::uint16_t nameLength = 0;
        std::uint16_t attachedLength = 0;
        T value{};

        bool IsUsed() const { return nameStart != kFree; }
    };

    const Slot* FindSlot(std::string_view name) const {
        if (m_slots.empty()) return nullptr;
        const Slot& slot = m_slots[Probe(name, Hash(name))];
        return slot.IsUsed() ? &slot : nullptr;
    }

    std::string_view NameOf(const Slot& slot) const { return {m_names.data() + slot.nameStart, slot.nameLength}; }

    /// The slot that holds the name, or the free one where it would go.
    std::size_t Probe(std::string_view name, std::uint32_t hash) const {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t index = hash & mask;
        for (; m_slots[index].IsUsed(); index = (index + 1) & mask) {
            const Slot& slot = m_slots[index];
            if (slot.hash == hash && NameOf(slot) == name) break;
        }
        return index;
    }

    std::string m_names;
    std::vector<Slot> m_slots;  ///< Never more than half full.
    std::size_t m_size = 0;
};

}  // namespace Core
