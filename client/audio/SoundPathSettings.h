#pragma once

#include <string>

#include "engine/assets/DataAsset.h"

namespace Melvane {

/// Where sound files lie. The running game uses only the static members; an instance is the editing tools' settings.
class SoundPathSettings : public Engine::DataAsset {
public:
    enum class Plugin { Debug, Profile, Release };
    enum class SphereColor { Disabled, Red, Yellow, Green, Blue };

    static constexpr std::string_view MelvaneLibraryPath = "External/Share/Melvane";
    static constexpr std::string_view UpdateBankSubFolder = "Patches";
    static constexpr std::string_view InitialBankSubFolder = "Patches";
    static constexpr std::string_view EditorConfigPath = "External/Share/Melvane/Configs/Editor";

    /// Set by the editing tools alone.
    static inline std::shared_ptr<SoundPathSettings> Instance;

    /// The folder of banks and packages inside the application package, ending in a separator.
    static std::string SetBasePath() { return GetBankLoadPath(); }
    static std::string GetBankLoadPath();
    static std::string GetStandaloneBankLoadPath() { return std::string(InitialBankSubFolder); }
    static std::string GetPlatformName() { return "Android"; }

    static void FixPathSeparator(std::string& path) { FixPathSeparator(path, '/', '\\', true); }
    static void FixPathSeparator(std::string& path, char separatorChar, char badChar, bool addTrailingSlash);
    static std::string GetFullPath(const std::string& basePath, const std::string& relativePath);
    static std::string MelvaneLibraryPathFull();

    std::string ProjectFilePathFull() const;
    std::string ProjectFolder() const;
    std::string ProjectFileName() const;
    std::string SoundBankExportPath() const;
    std::string AudioPackagePathFull() const;

    void Reflect(Engine::Fields& fields) override;

    Plugin ActivePlugin = Plugin::Profile;
    bool LoadBanksFromProject = true;
    bool SeparateBanksByPlatform = false;
    bool CopyBanksOnBuild = true;
    bool FilterBanksOnBuild = true;
    SphereColor GizmosColor = SphereColor::Red;
    bool ScaleGizmoIcons = true;
    int RemoteControlPort = 8080;
    /// Of the authoring project. This and `AudioPackagePath` are relative to the data folder.
    std::string ProjectFilePath;
    std::string EditorBankLoadPath;
    std::string AudioPackagePath;
    std::string PluginFolder = "Plugins/Melvane";
    std::string StartScenePath;
};

}  // namespace Melvane
