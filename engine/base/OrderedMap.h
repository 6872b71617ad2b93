/*
 * Keeps the entries in a linked list, which gives the order of a walk, and an index that maps each
 * key to its list node, which gives quick lookups. Additions go through `try_emplace`, which fills
 * both, and erasing takes from both, so the two must be changed together. The index can store list
 * iterators because a node doesn't move when others come or go. Each key is held twice, once in
 * either container.
 */
#pragma once

#include <initializer_list>
#include <list>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace Engine {

/// A hash map that is walked in insertion order. It spells its operations as the standard maps do; iterators and
/// references stay valid until their own entry is erased.
template <class Key, class Value, class Hash = std::hash<Key>>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<const Key, Value>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    OrderedMap() = default;
    // Of entries with equal keys the first wins.
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& [key, value] : entries) try_emplace(key, value);
    }
    // A copied index would point into the other map's list, so the entries are added anew.
    OrderedMap(const OrderedMap& other) {
        for (const auto& [key, value] : other) try_emplace(key, value);
    }
    OrderedMap(OrderedMap&&) noexcept = default;
    // `other` is already a copy or a moved map, so swapping is enough, even for self-assignment.
    // Swapped lists keep their iterators valid, and the index goes along with its own list.
    OrderedMap& operator=(OrderedMap other) noexcept {
        m_entries.swap(other.m_entries);
        m_index.swap(other.m_index);
        return *this;
    }

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    bool contains(const Key& key) const { return m_index.contains(key); }

    iterator find(const Key& key) {
        const auto found = m_index.find(key);
        return found == m_index.end() ? end() : found->second;
    }
    const_iterator find(const Key& key) const {
        const auto found = m_index.find(key);
        return found == m_index.end() ? end() : const_iterator(found->second);
    }

    Value& at(const Key& key) { return m_index.at(key)->second; }
    const Value& at(const Key& key) const { return m_index.at(key)->second; }
    // A missing key is added at the end with a value-initialised `Value`.
    Value& operator[](const Key& key) { return try_emplace(key).first->second; }

    template <class... Args>
    std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args) {
        // For a key that exists, `args` are left untouched; `insert_or_assign` relies on this.
        if (const iterator found = find(key); found != end()) return {found, false};
        const iterator added = m_entries.emplace(end(), std::piecewise_construct, std::forward_as_tuple(key),
                                                 std::forward_as_tuple(std::forward<Args>(args)...));
        m_index.emplace(key, added);
        return {added, true};
    }

    /// An entry that exists keeps its place.
    void insert_or_assign(const Key& key, Value value) {
        const auto [entry, added] = try_emplace(key, std::move(value));
        // `value` is still whole here, as `try_emplace` moves from it only when it adds.
        if (!added) entry->second = std::move(value);
    }

    iterator erase(const_iterator entry) {
        // The index goes first: the key is read from the node that the next line destroys.
        m_index.erase(entry->first);
        return m_entries.erase(entry);
    }
    size_t erase(const Key& key) {
        const iterator found = find(key);
        if (found == end()) return 0;
        erase(const_iterator(found));
        return 1;
    }
    // Only the index can reserve; list nodes are allocated one by one.
    void reserve(size_t count) { m_index.reserve(count); }
    void clear() {
        m_index.clear();
        m_entries.clear();
    }

    // Order counts: the same entries added in another order compare unequal.
    bool operator==(const OrderedMap& other) const { return m_entries == other.m_entries; }

private:
    std::list<value_type> m_entries;
    std::unordered_map<Key, iterator, Hash> m_index;
};

}  // namespace Engine
