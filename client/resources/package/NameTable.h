#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Core {

/// A map from name to value for indexes that are built once, while the player waits, and then only read (by any
/// thread). They run to tens of thousands of names, so the names share one block and are found through a flat table.
template <class T>
class NameTable {
public:
    /// Two names may share a hash; they are then told apart by their text.
    static std::uint32_t Hash(std::string_view name) {
        return static_cast<std::uint32_t>(std::hash<std::string_view>()(name));
    }

    void Reserve(std::size_t count) {
        if (count * 2 <= m_slots.size()) return;
        m_records.reserve(count);
        m_slots.assign(std::bit_ceil(count * 2), 0);
        for (std::uint32_t index = 0; index < m_records.size(); ++index) {
            m_slots[Probe(NameOf(m_records[index]), m_records[index].hash)] = index + 1;
        }
    }

    /// False, and nothing changes, when the name is already there.
    bool Add(std::string_view name, T value) {
        if ((Size() + 1) * 2 > m_slots.size()) Reserve((Size() + 1) * 2);
        const std::uint32_t hash = Hash(name);
        std::uint32_t& slot = m_slots[Probe(name, hash)];
        if (slot != 0) return false;
        m_records.push_back({std::move(value), m_names.size(), static_cast<std::uint32_t>(name.size()), hash});
        m_names += name;
        slot = static_cast<std::uint32_t>(Size());
        return true;
    }

    /// Null when the name isn't there.
    const T* Find(std::string_view name) const {
        const std::uint32_t slot = m_slots.empty() ? 0 : m_slots[Probe(name, Hash(name))];
        return slot == 0 ? nullptr : &m_records[slot - 1].value;
    }

    std::size_t Size() const { return m_records.size(); }

private:
    struct Record {
        T value;
        std::size_t nameStart;
        std::uint32_t nameLength;
        std::uint32_t hash;
    };

    std::string_view NameOf(const Record& record) const { return {&m_names[record.nameStart], record.nameLength}; }

    /// The slot that holds the name, or the free one where it would go.
    std::size_t Probe(std::string_view name, std::uint32_t hash) const {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t index = hash & mask;
        for (; m_slots[index] != 0; index = (index + 1) & mask) {
            const Record& record = m_records[m_slots[index] - 1];
            if (record.hash == hash && NameOf(record) == name) break;
        }
        return index;
    }

    std::string m_names;
    std::vector<Record> m_records;
    std::vector<std::uint32_t> m_slots;  ///< A record's position plus one, or 0. Never more than half full.
};

}  // namespace Core
