#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "client/resources/manager/ResourceLoader.h"
#include "engine/base/Delegate.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
class Sprite;
}
namespace GameFramework::Data {
class WorldConfigKVMgr;
}

/// The crowds' reads. Each is "synchronous", so it answers within the call, unless another read is still loading one of
/// its bundles: then it answers once that has loaded, and the crowd waits for it.
namespace GameFramework::SpriteContent {

using Hzn::Framework::Managers::LifeRef;
using Hzn::Framework::Managers::ReadResult;
using Hzn::Framework::Managers::ResourceLoader;
using Sprites = std::vector<std::shared_ptr<Engine::Sprite>>;

inline const std::string CONTENT_ROOT_STR = "FrameAnimation/";

/// Calls `arrive` once, at once or later, with nothing when the read fails or is refused. Once the owner of `arrive`
/// has ended it is not called, and an instance that comes then is destroyed.
template <class T>
void Read(const LifeRef& owner, const std::string& path, Engine::Delegate<void(ReadResult<T>)> arrive) {
    ResourceLoader::ReadSimpleResSyncOnce<T>(owner, path, std::move(arrive));
}

/// The atlas's sprites in the bundle's order, the same way; empty when it can't be read.
void ReadAtlas(const LifeRef& owner, const std::string& atlas, Engine::Delegate<void(Sprites)> arrive);

Data::WorldConfigKVMgr& Settings();

}  // namespace GameFramework::SpriteContent
