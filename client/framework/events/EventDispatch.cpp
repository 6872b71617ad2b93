/*
 * Finds an id's event on behalf of `Add` and `Remove`.
 */
#include "client/framework/events/EventDispatch.h"

#include <stdexcept>

namespace GameFramework {

std::any* EventDispatch::Find(EventConst id, const std::type_info& type) {
    const auto found = m_EventMap.find(id);
    if (found == m_EventMap.end()) return nullptr;

    Entry& entry = found->second;
    // Comes before the type check: an event nobody listens to any more counts as absent, so `Add`
    // may replace it with one of other types.
    if (!entry.hasSubscriber(entry.event)) return nullptr;
    if (entry.event.type() != type) throw std::logic_error("EventDispatch evt type is null");
    return &entry.event;
}

}  // namespace GameFramework
