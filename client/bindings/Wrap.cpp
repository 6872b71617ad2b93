/*
 * Keeps one program-wide list of wraps, to which each constructor adds its own address.
 */
#include "client/bindings/Wrap.h"

namespace {

std::vector<const Wrap*>& Wraps() {
    // Built on first use, so wraps constructed at namespace scope in other files can join in any
    // order.
    static std::vector<const Wrap*> wraps;
    return wraps;
}

}  // namespace

Wrap::Wrap(std::string_view module, std::string_view name, Members members)
    : m_module(module), m_name(name), m_members(members) {
    Wraps().push_back(this);
}

const std::vector<const Wrap*>& Wrap::All() {
    return Wraps();
}
