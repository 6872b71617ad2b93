/*
 * Decides whether two types look the same to a script; the two overloads call each other, since a
 * delegate holds a signature and a signature holds types.
 */
#include "engine/script/runtime/TypeDescriptor.h"

#include <algorithm>

namespace Engine::Script {

bool LookAlike(const TypeDescriptor& a, const TypeDescriptor& b) {
    // Two arrays are compared by their elements alone, however deeply nested, so their own `type`
    // plays no part.
    if (a.kind == TypeKind::Array && b.kind == TypeKind::Array) {
        return LookAlike(*a.element, *b.element);
    }
    // A record is the same record whether it is copied or referred to.
    return (a.kind == b.kind || a.type) && a.type == b.type &&
           (!a.element || !b.element || LookAlike(*a.element, *b.element)) &&
           (!a.signature || LookAlike(*a.signature, *b.signature));
}

bool LookAlike(const Signature& a, const Signature& b) {
    const auto alike = [](const TypeDescriptor* x, const TypeDescriptor* y) { return LookAlike(*x, *y); };
    return &a == &b ||
           (std::ranges::equal(a.parameters, b.parameters, alike) && std::ranges::equal(a.results, b.results, alike));
}

}  // namespace Engine::Script
