#pragma once

#include <span>

#include "engine/scene/Handle.h"

namespace Engine {

class SceneObject;

/// Merges the meshes of things that never move, so that all of them with one material take one draw. They are still
/// culled, hidden and given materials one by one, and a large one sends a view only its parts in it, as a large mesh of
/// its own would; but from then on they move only with the root. A renderer that is already in a batch stays in it; it
/// leaves when it gets another mesh or place in the lightmap.
namespace StaticBatching {

/// Takes the mesh renderers of `root` and its active descendants.
void Combine(SceneObject& root);

/// Takes the mesh renderers on `objects` themselves. Without a root they stand still in the world.
void Combine(std::span<const Handle<SceneObject>> objects, const Handle<SceneObject>& root);

}  // namespace StaticBatching

}  // namespace Engine
