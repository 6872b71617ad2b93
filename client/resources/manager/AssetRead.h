#pragma once

#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/Bundle.h"
#include "engine/base/Delegate.h"
#include "engine/scene/Handle.h"

namespace Engine {
class ObjectTemplate;
class SceneObject;
}  // namespace Engine

/// How the typed reads of the resource layer come down to one untyped implementation.
namespace Hzn::Framework::Managers {

/// What reading a T gives. `Engine::SceneObject` asks for an object template and gives a new instance of it.
template <class T>
using ReadResult = std::conditional_t<std::is_same_v<T, Engine::SceneObject>, Engine::Handle<T>, std::shared_ptr<T>>;

/// Gets the asset, or none, and the id of the request (0 when the bundle or the named asset is missing).
template <class T>
using ReadCallback = Engine::Delegate<void(ReadResult<T>, int)>;
/// Gets every asset of one kind in a bundle; empty when there is none or the bundle didn't load.
template <class T>
using ReadArrayCallback = Engine::Delegate<void(std::vector<std::shared_ptr<T>>)>;
using BundleCallback = Engine::Delegate<void(std::shared_ptr<Engine::Bundle>)>;

using AssetPointer = std::shared_ptr<Engine::Asset>;

/// A bundle's fetches for one kind of asset.
struct AssetFetch {
    AssetPointer (*one)(Engine::Bundle&, std::string_view name);
    std::vector<AssetPointer> (*all)(Engine::Bundle&);
    /// The last two only bring the assets into memory, after which the first two are quick.
    std::function<bool()> (*prepareOne)(Engine::Bundle&, std::string_view name);
    std::function<bool()> (*prepareAll)(Engine::Bundle&);

    template <class T>
    static AssetFetch Of() {
        static constexpr auto isDone = [](auto request) -> std::function<bool()> {
            return [request] { return request.IsDone(); };
        };
        return {
            [](Engine::Bundle& bundle, std::string_view name) -> AssetPointer { return bundle.Fetch<T>(name); },
            [](Engine::Bundle& bundle) {
                const auto assets = bundle.FetchAll<T>();
                return std::vector<AssetPointer>(assets.begin(), assets.end());
            },
            [](Engine::Bundle& bundle, std::string_view name) { return isDone(bundle.FetchAsync<T>(name)); },
            [](Engine::Bundle& bundle) { return isDone(bundle.FetchAllAsync<T>()); },
        };
    }
};

/// A read of one asset: its kind, and who gets it.
struct AssetRead {
    AssetFetch fetch;
    /// Empty when the caller's callback was.
    std::function<void(const AssetPointer&, int requestId)> onReadFinished;

    /// Reads even for an empty callback, and drops the answer.
    template <class T>
    static AssetRead Always(ReadCallback<T> callback) {
        if constexpr (std::is_same_v<T, Engine::SceneObject>) {
            return Instantiating(std::move(callback));
        } else {
            return {AssetFetch::Of<T>(), [callback](const AssetPointer& asset, int requestId) {
                        callback(std::dynamic_pointer_cast<T>(asset), requestId);
                    }};
        }
    }

    template <class T>
    static AssetRead Of(ReadCallback<T> callback) {
        return callback ? Always<T>(std::move(callback)) : AssetRead{};
    }

private:
    static AssetRead Instantiating(ReadCallback<Engine::SceneObject> callback);
};

/// A read of all the assets of one kind.
struct AssetArrayRead {
    AssetFetch fetch;
    std::function<void(const std::vector<AssetPointer>&)> onReadFinished;

    template <class T>
    static AssetArrayRead Of(ReadArrayCallback<T> callback) {
        if (!callback) return {};
        return {AssetFetch::Of<T>(), [callback](const std::vector<AssetPointer>& assets) {
                    std::vector<std::shared_ptr<T>> typed;
                    for (const AssetPointer& asset : assets) typed.push_back(std::static_pointer_cast<T>(asset));
                    callback(std::move(typed));
                }};
    }
};

}  // namespace Hzn::Framework::Managers
