#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/framework/boot/Debug.h"
#include "client/resources/manager/ResourceLoader.h"

namespace GameFramework::Data {
class WorldConfigKVMgr;
}

/// Reads whose result is needed on the next line. One that would answer later, because another read is still loading
/// its bundle, is logged and counts as failed.
namespace GameFramework::SpriteContent {

using Hzn::Framework::Managers::LifeRef;
using Hzn::Framework::Managers::ReadResult;
using Hzn::Framework::Managers::ResourceLoader;

inline const std::string CONTENT_ROOT_STR = "FrameAnimation/";

/// Gives `read` a callback and returns what that was called with meanwhile. An instance that comes late is destroyed.
template <class Result, class Read>
Result AtOnce(const std::string& name, Read read) {
    const auto answer = std::make_shared<Result>();
    read([name, waiting = std::weak_ptr(answer)](Result result, auto...) {
        if (const auto slot = waiting.lock()) {
            *slot = std::move(result);
            return;
        }
        Debug::LogError(name + " was still being loaded when it was needed");
        if constexpr (requires { Engine::Destroy(result); }) Engine::Destroy(result);
    });
    return *answer;
}

template <class T>
ReadResult<T> Read(const LifeRef& owner, const std::string& path) {
    return AtOnce<ReadResult<T>>(path, [&](auto done) { ResourceLoader::ReadSimpleResSync<T>(owner, path, done); });
}

/// In the bundle's order; empty when it can't be read.
std::vector<std::shared_ptr<Engine::Sprite>> ReadAtlas(const LifeRef& owner, const std::string& atlas);

Data::WorldConfigKVMgr& Settings();

}  // namespace GameFramework::SpriteContent
