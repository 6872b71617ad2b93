/*
 * Keeps one table from names to component types, filled by registration and read by name.
 */
#include "engine/scene/ComponentType.h"

#include <map>
#include <stdexcept>

namespace Engine {
namespace {

std::map<std::string, const ComponentType*, std::less<>>& Registered() {
    // Built on first use, so registrations made by statics in other source files find it ready.
    static std::map<std::string, const ComponentType*, std::less<>> types;
    return types;
}

}  // namespace

const ComponentType* ComponentType::Find(std::string_view name) {
    const auto found = Registered().find(name);
    return found == Registered().end() ? nullptr : found->second;
}

void ComponentType::Register(std::string name, const ComponentType& type) {
    // An existing entry stays: the same type may register twice, another one throws.
    const auto entry = Registered().try_emplace(std::move(name), &type).first;
    if (entry->second != &type) throw std::logic_error("two component classes are named " + entry->first);
}

}  // namespace Engine
