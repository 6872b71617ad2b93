#pragma once

#include <string_view>

/// Applies and undoes the game's `AudioInitLoadData`. Without that asset it does nothing.
namespace Melvane::MvAssetLoader {

inline constexpr std::string_view path = "Config/Melvane/AudioInitLoadData";

void LoadAudioInitData();
void UnLoadAudioInitData();

}  // namespace Melvane::MvAssetLoader
