#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {

/// Numbers names in the order in which they are first seen. Any thread may use it.
class NameTable {
public:
    /// The program's one table for the names of a kind, made on first use: `NameTable::Of<Keywords>()`.
    template <class Kind>
    static NameTable& Of() {
        static NameTable table;
        return table;
    }

    /// The name's number; a new one is added only while there are fewer than `limit`, else -1.
    int Intern(std::string_view name, size_t limit) {
        const std::lock_guard lock(m_mutex);
        if (const auto found = m_numbers.find(name); found != m_numbers.end()) return found->second;
        if (m_names.size() >= limit) return -1;
        const int number = static_cast<int>(m_names.size());
        m_numbers.emplace(m_names.emplace_back(name), number);
        return number;
    }

    int Find(std::string_view name) { return Intern(name, 0); }

    const std::string& NameOf(int number) {
        const std::lock_guard lock(m_mutex);
        return m_names.at(number);
    }

private:
    std::mutex m_mutex;
    std::deque<std::string> m_names;  ///< A deque, so that the map's keys stay put.
    std::unordered_map<std::string_view, int> m_numbers;
};

}  // namespace Engine
