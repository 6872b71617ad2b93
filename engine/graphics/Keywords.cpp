/*
 * Gives each keyword a bit whose number comes from one table shared by all sets, so that sets can
 * be combined and compared bit by bit.
 */
#include "engine/graphics/Keywords.h"

#include "engine/base/Log.h"
#include "engine/graphics/internal/NameTable.h"

namespace Engine {

void Keywords::Set(std::string_view keyword, bool on) {
    // Turning a keyword off only looks it up, so an unknown name uses up none of the capacity.
    const int bit = on ? NameTable::Of<Keywords>().Intern(keyword, kCapacity) : NameTable::Of<Keywords>().Find(keyword);
    if (bit >= 0)
        m_bits[bit] = on;
    else if (on)
        Log::Error("There are too many shader keywords: {} stays off", keyword);
}

bool Keywords::Has(std::string_view keyword) const {
    const int bit = NameTable::Of<Keywords>().Find(keyword);
    return bit >= 0 && m_bits[bit];
}

std::vector<std::string> Keywords::Names() const {
    std::vector<std::string> names;
    for (size_t bit = 0; bit < kCapacity; ++bit) {
        if (m_bits[bit]) names.push_back(NameTable::Of<Keywords>().NameOf(static_cast<int>(bit)));
    }
    return names;
}

}  // namespace Engine
