/*
 * Reads the audio init asset by its path and calls one of its two methods on it, so that loading
 * and unloading share one route and differ only in the method pointer they pass.
 */
#include "client/audio/MvAssetLoader.h"

#include "client/audio/AudioInitLoadData.h"
#include "client/resources/manager/ResourceLoader.h"

namespace Melvane::MvAssetLoader {
namespace {

void WithInitData(void (AudioInitLoadData::*use)() const) {
    Hzn::Framework::Managers::ResourceLoader::ReadSimpleResSync<AudioInitLoadData>(
        nullptr, path, [use](std::shared_ptr<AudioInitLoadData> data, int) {
            if (data) std::invoke(use, data);
        });
}

}  // namespace

void LoadAudioInitData() {
    WithInitData(&AudioInitLoadData::LoadAudioData);
}
void UnLoadAudioInitData() {
    WithInitData(&AudioInitLoadData::UnloadAudioData);
}

}  // namespace Melvane::MvAssetLoader
