#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "client/data/tables/MSPConfigs.h"
#include "engine/base/Delegate.h"

namespace GameFramework::Data {

/// Loads the configuration tables into the process-wide holder, each when its user asks. Main thread only.
///
/// Every loader replaces the slot named `cfgName` and then calls back with that name. For a file that is not there it
/// does neither, nor for a corrupt one, which leaves the slot alone: from the bundles, whose reads may answer on a
/// later frame, it is logged, and from elsewhere it throws RecordError. An unknown name is std::invalid_argument.
class MSPConfigManager {
public:
    using OnLoadFin = Engine::Delegate<void(const std::string& cfgName)>;
    using Progress = std::function<void(const std::string& cfgName, float fraction)>;
    /// Gives the text of a Lua data table. Without one, tables are found by `LuaConfigParser::GetTextString`.
    using TableSource = std::function<std::string(const std::string& cfgName)>;
    using FolderByTable = std::map<std::string, std::filesystem::path>;

    /// Tables that the export writes somewhere of their own: the one that is built into the application.
    static const FolderByTable DefaultSpecialPath;

    static MSPConfigManager& GetInstance();
    static MSPConfigs& MspConfigs();

    /// From the bundles, calling back on a later frame.
    void LoadConfigPlaying(const std::string& cfgName, OnLoadFin onLoadFin);
    /// From the bundles, calling back before it returns.
    void LoadConfigPlayingSync(const std::string& cfgName, OnLoadFin onLoadFin);
    /// From the application's built-in resources.
    void LoadConfigResources(const std::string& cfgName, const OnLoadFin& onLoadFin);
    /// From the Lua data table of that name.
    void LoadConfigEditor(const std::string& cfgName, const OnLoadFin& onLoadFin, const TableSource& source = {});

    /// The export: turns every Lua data table into "<folder>/<table>.txt", and leaves the holder empty.
    void Deserialize(const std::filesystem::path& path, const Progress& progress = {});
    void Deserialize(const std::filesystem::path& path, const FolderByTable& specialPath, const Progress& progress,
                     const TableSource& source = {});

private:
    MSPConfigManager() = default;
};

}  // namespace GameFramework::Data
