/*
 * Keeps a use count, and when a release leaves it at zero, stamps the time and then calls
 * OnZeroRef.
 */
#include "engine/gui/RefCounter.h"

#include "engine/base/Time.h"

namespace Engine::Gui {

RefCounter::RefCounter() : zeroTm(Time::Now()) {}

void RefCounter::AddRef() {
    // Counting up meets zero only from -1, which a release after a forced one can leave.
    if (++m_RefCount == 0) zeroTm = Time::Now();
}

void RefCounter::SubRef(bool force) {
    m_RefCount = force ? 0 : m_RefCount - 1;
    if (m_RefCount != 0) return;
    zeroTm = Time::Now();
    OnZeroRef();
}

}  // namespace Engine::Gui
