/*
 * Draws the seal that Box::At compares, once per process from two 32-bit random halves, and holds
 * the slower path of ObjectBox::CastTo.
 */
#include "engine/script/runtime/Box.h"

#include <random>

namespace Engine::Script {

const uint64_t Box::kSeal = [] {
    std::random_device device;
    return uint64_t{device()} << 32 | device();
}();

// Remembers successful casts only: a failed one leaves the last good pair in place and is worked
// out again next time.
void* ObjectBox::CastAndRemember(const TypeDescriptor& wanted) {
    void* address = reference.CastTo(*wanted.type, wanted.cast);
    if (address) {
        lastCastType = wanted.type;
        lastCastAddress = address;
    }
    return address;
}

}  // namespace Engine::Script
