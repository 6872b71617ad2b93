/*
 * Works out the folders of sound files and brings their paths into one form. For the running game
 * that comes down to `GetBankLoadPath`, which turns "Patches" into "Patches/". The other paths
 * start from the data folder and the settings of an instance, whose fields `Reflect` lists by
 * name.
 */
#include "client/audio/SoundPathSettings.h"

#include <algorithm>
#include <filesystem>

#include "engine/base/Text.h"
#include "engine/scene/Fields.h"
#include "engine/system/Device.h"

namespace Melvane {

using Engine::Device::DataFolder;
using Path = std::filesystem::path;

const Engine::DataClass<SoundPathSettings> kRegistered;

std::string SoundPathSettings::GetBankLoadPath() {
    std::string path = GetStandaloneBankLoadPath();
    FixPathSeparator(path);
    return path;
}

// Changes the path in place. An empty path stays empty, as a separator added to it would make it
// the root. Leading backslashes are cut only after the replacement, so by default "\Banks\Win"
// becomes "/Banks/Win/" and keeps its first separator.
void SoundPathSettings::FixPathSeparator(std::string& path, char separatorChar, char badChar, bool addTrailingSlash) {
    if (path.empty()) return;
    path = std::string(Engine::Text::Trim(path));
    std::ranges::replace(path, badChar, separatorChar);
    path.erase(0, path.find_first_not_of('\\'));
    if (addTrailingSlash && !path.ends_with(separatorChar)) path += separatorChar;
}

// From "/app/Data" and "..\Sound\Game.proj" it makes "/app/Sound/Game.proj": the backslashes have
// to go first, or ".." wouldn't be seen as a folder of its own. A second path that is absolute
// replaces the first.
std::string SoundPathSettings::GetFullPath(const std::string& basePath, const std::string& relativePath) {
    // Joining an empty path would leave a separator at the end of the base.
    const Path joined = relativePath.empty() ? Path(basePath) : Path(basePath) / relativePath;
    const Path path = Engine::Text::Replace(joined.string(), "\\", "/");
    return (path.empty() ? std::filesystem::current_path() : std::filesystem::absolute(path)).lexically_normal();
}

std::string SoundPathSettings::MelvaneLibraryPathFull() {
    return Path(DataFolder()) / MelvaneLibraryPath;
}
std::string SoundPathSettings::ProjectFilePathFull() const {
    return GetFullPath(DataFolder(), ProjectFilePath);
}
std::string SoundPathSettings::ProjectFolder() const {
    return Path(ProjectFilePathFull()).parent_path();
}
std::string SoundPathSettings::ProjectFileName() const {
    // The name without its extension: "Game" for "Game.proj".
    return Path(ProjectFilePathFull()).stem();
}
std::string SoundPathSettings::SoundBankExportPath() const {
    return Path(ProjectFolder()) / "GeneratedSoundBanks";
}
std::string SoundPathSettings::AudioPackagePathFull() const {
    return GetFullPath(DataFolder(), AudioPackagePath);
}

void SoundPathSettings::Reflect(Engine::Fields& fields) {
    // The words list the enumerators in the order of their declaration, so a new one must take the
    // same place in both.
    fields("ActivePlugin", ActivePlugin, "Debug Profile Release");
    fields("LoadBanksFromProject", LoadBanksFromProject);
    fields("SeparateBanksByPlatform", SeparateBanksByPlatform);
    fields("CopyBanksOnBuild", CopyBanksOnBuild);
    fields("FilterBanksOnBuild", FilterBanksOnBuild);
    fields("GizmosColor", GizmosColor, "Disabled Red Yellow Green Blue");
    fields("ScaleGizmoIcons", ScaleGizmoIcons);
    fields("RemoteControlPort", RemoteControlPort);
    fields("ProjectFilePath", ProjectFilePath);
    fields("EditorBankLoadPath", EditorBankLoadPath);
    fields("AudioPackagePath", AudioPackagePath);
    fields("PluginFolder", PluginFolder);
    fields("StartScenePath", StartScenePath);
}

}  // namespace Melvane
