/*
 * Turns property names into interned numbers and back.
 */
#include "engine/graphics/PropertyId.h"

#include <climits>

#include "engine/graphics/internal/NameTable.h"

namespace Engine {

PropertyId::PropertyId(std::string_view name) : m_value(NameTable::Of<PropertyId>().Intern(name, INT_MAX)) {}

const std::string& PropertyId::Name() const {
    // Static, because the returned reference must outlive the call.
    static const std::string kNone;
    return IsValid() ? NameTable::Of<PropertyId>().NameOf(m_value) : kNone;
}

}  // namespace Engine
