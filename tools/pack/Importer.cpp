/*
 * Keeps the list of importers, which global `Importer` objects fill as they are constructed, and
 * picks one by the end of a path.
 */
#include "tools/pack/Importer.h"

#include <deque>

#include "engine/base/Text.h"

namespace Pack {
namespace {

std::deque<Importer::Entry>& Entries() {
    // Made on first use, because globals in different source files are constructed in no set
    // order.
    static std::deque<Importer::Entry> entries;
    return entries;
}

}  // namespace

Importer::Importer(std::initializer_list<std::string_view> patterns, const Function& run) {
    for (const std::string_view pattern : patterns) Entries().push_back({pattern, run});
}

const Importer::Entry* Importer::For(std::string_view path) {
    const std::string lowered = Engine::Text::ToLower(path);
    const Entry* best = nullptr;
    for (const Entry& entry : Entries()) {
        // Between patterns of equal length, the one registered first stays.
        if (lowered.ends_with(entry.pattern) && (!best || entry.pattern.size() > best->pattern.size())) best = &entry;
    }
    return best;
}

}  // namespace Pack
