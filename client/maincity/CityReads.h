#pragma once

#include <string>
#include <string_view>

#include "client/resources/manager/LifeRef.h"
#include "engine/base/Delegate.h"
#include "engine/scene/Handle.h"

namespace Engine {
class SceneObject;
}

namespace GameFramework {

/// Reads of object templates, as the city makes them.
namespace CityReads {

using Arrival = Engine::Delegate<void(Engine::Handle<Engine::SceneObject>)>;
enum class Timing { Sync, Async };

void LogMissing(std::string_view path);

/// Calls `arrival` once with the new instance, or with none when the read fails or is refused, which is logged.
/// If the owner of `arrival` has ended by then, the instance is destroyed instead.
void Read(const Hzn::Framework::Managers::LifeRef& bundleOwner, const std::string& path, Timing timing,
          Arrival arrival);

}  // namespace CityReads

}  // namespace GameFramework
