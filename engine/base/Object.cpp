/*
 * Demangles a type's runtime name and cuts off the scopes before it.
 */
#include "engine/base/Object.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace Engine {

std::string TypeName(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
    const std::string name = demangled ? demangled.get() : type.name();
    // Searching back from the first `<` spares scopes in template arguments: `A::B<C::D>` becomes
    // `B<C::D>`.
    const size_t scope = name.rfind("::", name.find('<'));
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace Engine
