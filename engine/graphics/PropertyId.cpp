#include "engine/graphics/PropertyId.h"

#include <climits>

#include "engine/graphics/internal/NameTable.h"

namespace Engine {

namespace {

NameTable& Table() {
    static NameTable table;
    return table;
}

}  // namespace

PropertyId::PropertyId(std::string_view name) : m_value(Table().Intern(name, INT_MAX)) {}

const std::string& PropertyId::Name() const {
    static const std::string kNone;
    return IsValid() ? Table().NameOf(m_value) : kNone;
}

}  // namespace Engine
