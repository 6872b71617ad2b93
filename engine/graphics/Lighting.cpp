/*
 * Holds the one shared Lighting, made when Current is first called.
 */
#include "engine/graphics/Lighting.h"

namespace Engine {

Lighting& Lighting::Current() {
    static Lighting lighting;
    return lighting;
}

}  // namespace Engine
