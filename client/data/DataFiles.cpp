/*
 * Fetches text assets as raw bytes, either through the resource loader with a callback or from the
 * built-in resources as a return value.
 */
#include "client/data/DataFiles.h"

#include "client/resources/manager/ResourceLoader.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/assets/TextAsset.h"

namespace GameFramework::Data::DataFiles {

bool ReadFromBundles(const std::string& path, Wait wait, OnRead onRead) {
    using Hzn::Framework::Managers::ResourceLoader;
    const auto read = wait == Wait::Yes ? ResourceLoader::ReadSimpleResSync<Engine::TextAsset>
                                        : ResourceLoader::ReadSimpleRes<Engine::TextAsset>;
    // The callback owns `onRead`, so it stays usable even if the loader runs it after this
    // function has returned.
    const auto onAsset = [onRead = std::move(onRead)](const std::shared_ptr<Engine::TextAsset>& asset, int) {
        // A failed load arrives as an empty span, just like an asset without data.
        onRead(asset ? Engine::ByteSpan(asset->Data()) : Engine::ByteSpan());
    };
    return read(nullptr, path, onAsset) != 0;
}

Engine::Bytes ReadBuiltIn(const std::string& path) {
    const auto asset = Engine::BuiltInResources::Load<Engine::TextAsset>(path);
    return asset ? asset->Data() : Engine::Bytes();
}

}  // namespace GameFramework::Data::DataFiles
