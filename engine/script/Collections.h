#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/script/Binder.h"

// Host lists, sets and maps as objects. Scripts get one from "New", from a function that returns a `shared_ptr` to it,
// or from a getter that returns a mutable reference to it.
namespace Engine::Script {

inline size_t CheckedIndex(int index, size_t count) {
    if (index < 0 || static_cast<size_t>(index) >= count) {
        throw LuaException("index " + std::to_string(index) + " is out of range (count " + std::to_string(count) + ")");
    }
    return static_cast<size_t>(index);
}

/// What all three have: `New`, `Count` and `Clear`.
template <class Container>
ScopeBinder BindCollection(Binder& lua, std::string_view name) {
    return lua.Class<Container>(name)
        .New(Construct<Container>)
        .Function("Clear", [](Container& all) { all.clear(); })
        .Variable("Count", [](Container& all) { return static_cast<int>(all.size()); });
}

/// A `std::vector<T>`, indexed from 0.
template <class T>
ScopeBinder BindList(Binder& lua, std::string_view name) {
    using List = std::vector<T>;
    return BindCollection<List>(lua, name)
        .Function("Get", [](List& list, int index) -> T { return list[CheckedIndex(index, list.size())]; })
        .Function("Set",
                  [](List& list, int index, T value) { list[CheckedIndex(index, list.size())] = std::move(value); })
        .Function("Add", [](List& list, T value) { list.push_back(std::move(value)); })
        .Function("RemoveAt",
                  [](List& list, int index) { list.erase(list.begin() + CheckedIndex(index, list.size())); })
        .Function("ToTable", [](List& list) -> const List& { return list; });
}

/// Any of the standard sets.
template <class Set>
ScopeBinder BindSet(Binder& lua, std::string_view name) {
    using T = typename Set::value_type;
    return BindCollection<Set>(lua, name)
        .Function("Add", [](Set& set, T value) { return set.insert(std::move(value)).second; })
        .Function("Remove", [](Set& set, const T& value) { return set.erase(value) != 0; })
        .Function("Contains", [](Set& set, const T& value) { return set.contains(value); })
        .Function("ToTable", [](Set& set) { return std::vector<T>(set.begin(), set.end()); });
}

/// A standard map or an `OrderedMap`. `Get` gives nil for a key that is not there.
template <class Map, class Key = typename Map::key_type, class T = typename Map::mapped_type>
ScopeBinder BindMap(Binder& lua, std::string_view name) {
    return BindCollection<Map>(lua, name)
        .Function("Get",
                  [](Map& map, const Key& key) {
                      const auto found = map.find(key);
                      return found == map.end() ? std::nullopt : std::optional<T>(found->second);
                  })
        .Function("Set", [](Map& map, const Key& key, T value) { map[key] = std::move(value); })
        .Function("Remove", [](Map& map, const Key& key) { return map.erase(key) != 0; })
        .Function("ContainsKey", [](Map& map, const Key& key) { return map.contains(key); })
        .Function("Keys", [](Map& map) {
            std::vector<Key> keys;
            for (const auto& entry : map) {
                keys.push_back(entry.first);
            }
            return keys;
        });
}

}  // namespace Engine::Script
