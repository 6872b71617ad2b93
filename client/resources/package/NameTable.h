#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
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
/// thread). They run to tens of thousands of names, asked for in no order that the caches could follow, so a lookup
/// should cost one read from memory: each name has a cell of one cache line that holds its hash, its value and, where
/// they fit, the name and its attached text. Longer texts lie in a block of their own, which costs a second read.
template <class T>
class NameTable {
public:
    /// Of a name, and of an attached text.
    static constexpr std::size_t kLongestText = std::numeric_limits<std::uint16_t>::max();

    /// Two names may share a hash; they are then told apart by their text.
    static std::uint32_t Hash(std::string_view name) {
        return static_cast<std::uint32_t>(std::hash<std::string_view>()(name));
    }

    /// Room for `count` names in all, so that adding them moves no cell.
    void Reserve(std::size_t count) {
        if (Fits(count)) return;
        std::vector<Cell> old = std::exchange(m_cells, std::vector<Cell>(std::bit_ceil(count + count / 4 + 1)));
        for (const Cell& cell : old) {
            if (cell.head.used) m_cells[Probe(NameOf(cell), cell.head.hash)] = cell;
        }
    }

    /// False, and nothing changes, when the name is already there. `attached` is a text kept in or right after the
    /// name, where reading the name has brought it into the cache.
    bool Add(std::string_view name, T value, std::string_view attached = {}) {
        if (name.size() > kLongestText || attached.size() > kLongestText) {
            throw std::length_error("a name table's names and attached texts may not pass 64 KiB each");
        }
        // An asset's bundle is most often named after the asset's file or folder, and is then read from the name.
        const bool inName = name.starts_with(attached);
        const std::size_t textLength = name.size() + (inName ? 0 : attached.size());
        const bool spills = textLength > kCellText;
        if (spills && m_spilled.size() + textLength >= kInCell) {
            throw std::length_error("a name table's names may not pass 4 GiB");
        }
        if (!Fits(Size() + 1)) Reserve((Size() + 1) * 2);
        const std::uint32_t hash = Hash(name);
        Cell& cell = m_cells[Probe(name, hash)];
        if (cell.head.used) return false;

        std::uint32_t textStart = kInCell;
        char* text = cell.text;
        if (spills) {
            textStart = static_cast<std::uint32_t>(m_spilled.size());
            m_spilled.resize(m_spilled.size() + textLength);
            text = m_spilled.data() + textStart;
        }
        std::ranges::copy(name, text);
        if (!inName) std::ranges::copy(attached, text + name.size());
        const auto nameLength = static_cast<std::uint16_t>(name.size());
        cell.head = {hash,
                     textStart,
                     std::move(value),
                     nameLength,
                     inName ? std::uint16_t{0} : nameLength,
                     static_cast<std::uint16_t>(attached.size()),
                     true};
        ++m_size;
        return true;
    }

    /// Null when the name isn't there. Stale after the next `Add`.
    const T* Find(std::string_view name) const {
        const Cell* cell = FindCell(name);
        return cell ? &cell->head.value : nullptr;
    }
    /// The text attached to the name; none when the name isn't there.
    std::optional<std::string_view> FindAttached(std::string_view name) const {
        const Cell* cell = FindCell(name);
        if (!cell) return std::nullopt;
        return std::string_view(TextOf(*cell) + cell->head.attachedStart, cell->head.attachedLength);
    }

    std::size_t Size() const { return m_size; }

private:
    static constexpr std::size_t kCellSize = 64;
    static constexpr std::uint32_t kInCell = std::numeric_limits<std::uint32_t>::max();

    struct Head {
        std::uint32_t hash = 0;
        std::uint32_t textStart = kInCell;  ///< In `m_spilled`, for texts that don't fit the cell.
        T value{};
        std::uint16_t nameLength = 0;
        std::uint16_t attachedStart = 0;  ///< From the name's start: 0, or the name's length.
        std::uint16_t attachedLength = 0;
        bool used = false;
    };
    static constexpr std::size_t kCellText = kCellSize - sizeof(Head);
    static_assert(sizeof(Head) + 16 <= kCellSize, "a cell should have room for a short name");

    /// The name, then the attached text unless the name begins with it.
    struct alignas(kCellSize) Cell {
        Head head;
        char text[kCellText];
    };

    /// Linear probing stays short up to four fifths full, since most cells that a probe passes are told apart by
    /// their hash alone, and the next cell is the next cache line.
    bool Fits(std::size_t count) const { return count * 5 <= m_cells.size() * 4; }

    const char* TextOf(const Cell& cell) const {
        return cell.head.textStart == kInCell ? cell.text : m_spilled.data() + cell.head.textStart;
    }
    std::string_view NameOf(const Cell& cell) const { return {TextOf(cell), cell.head.nameLength}; }

    const Cell* FindCell(std::string_view name) const {
        if (m_cells.empty()) return nullptr;
        const Cell& cell = m_cells[Probe(name, Hash(name))];
        return cell.head.used ? &cell : nullptr;
    }

    /// The cell that holds the name, or the free one where it would go.
    std::size_t Probe(std::string_view name, std::uint32_t hash) const {
        const std::size_t mask = m_cells.size() - 1;
        std::size_t index = hash & mask;
        for (; m_cells[index].head.used; index = (index + 1) & mask) {
            const Cell& cell = m_cells[index];
            if (cell.head.hash == hash && NameOf(cell) == name) break;
        }
        return index;
    }

    std::vector<Cell> m_cells;  ///< A power of two of them, never more than four fifths full.
    std::string m_spilled;
    std::size_t m_size = 0;
};

}  // namespace Core
