#pragma once

#include "engine/scene/Handle.h"

namespace Engine {
class SceneObject;
}

namespace Melvane {

/// The scene object that a sound plays on, or that asks for it. It may be empty.
using AudioObject = Engine::Handle<Engine::SceneObject>;

}  // namespace Melvane
