/*
 * Fills the process-wide set of tables from bundles, built-in resources or Lua data, and can
 * export the Lua data as table files. WithSlot turns a table's name into its slot with the slot's
 * own type, so the same code serves tables with different rows. The bundle and built-in loaders
 * meet in Install, which replaces the slot and then calls back; the editor loader parses Lua data
 * straight into the slot. The export runs the editor loader over every slot name and writes each
 * table from the callback.
 */
#include "client/data/tables/MSPConfigManager.h"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "client/data/DataFiles.h"
#include "client/data/luatables/LuaConfigParser.h"
#include "client/data/records/Formatter.h"
#include "client/data/records/Record.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/boot/Singleton.h"
#include "engine/base/File.h"

namespace GameFramework::Data {
namespace {

// Joins the single instance to the tables themselves, so that MspConfigs can hand it out as a
// plain MSPConfigs.
struct Holder : Singleton<Holder>, MSPConfigs {};

// The visitor must accept every table type, as a generic lambda does, because the slot is chosen
// by name at run time.
template <class Visitor>
void WithSlot(const std::string& cfgName, Visitor visit) {
    if (!VisitField(MSPConfigManager::MspConfigs(), cfgName, visit)) {
        throw std::invalid_argument("no configuration table is named " + cfgName);
    }
}

std::string FileOf(const std::string& cfgName) {
    // The empty visit only checks the name. An unknown one therefore throws to the caller before
    // any read starts, not inside the read's callback, where only RecordError is caught.
    WithSlot(cfgName, [](auto&) {});
    return "Config/MSP/" + cfgName;
}

void Install(const std::string& cfgName, Engine::ByteSpan bytes, const MSPConfigManager::OnLoadFin& onLoadFin) {
    if (bytes.empty()) return;
    // The bytes are fully decoded before the assignment, so a RecordError leaves the old table in
    // place. Replacing the slot swaps only its pointer; maps taken earlier stay valid for their
    // owners.
    WithSlot(cfgName, [&]<class Table>(Table& slot) { slot = Deserialize<Table>(bytes); });
    if (onLoadFin) onLoadFin(cfgName);
}

void LoadFromBundles(const std::string& cfgName, DataFiles::Wait wait, MSPConfigManager::OnLoadFin onLoadFin) {
    // The name and the callback are captured by value because the answer may come after this
    // function has returned.
    DataFiles::ReadFromBundles(FileOf(cfgName), wait, [cfgName, onLoadFin = std::move(onLoadFin)](auto bytes) {
        // Even a read that must answer at once may answer on a later frame, with no caller left to catch this.
        try {
            Install(cfgName, bytes, onLoadFin);
        } catch (const RecordError& error) {
            Debug::LogError(fmt::format("The table {} cannot be read: {}", cfgName, error.what()));
        }
    });
}

}  // namespace

const MSPConfigManager::FolderByTable MSPConfigManager::DefaultSpecialPath = {
    {"language_change", "Assets/Resources/Config/MSP/"}};

MSPConfigManager& MSPConfigManager::GetInstance() {
    static MSPConfigManager instance;
    return instance;
}

MSPConfigs& MSPConfigManager::MspConfigs() {
    return Holder::Instance();
}

void MSPConfigManager::LoadConfigPlaying(const std::string& cfgName, OnLoadFin onLoadFin) {
    LoadFromBundles(cfgName, DataFiles::Wait::No, std::move(onLoadFin));
}

void MSPConfigManager::LoadConfigPlayingSync(const std::string& cfgName, OnLoadFin onLoadFin) {
    LoadFromBundles(cfgName, DataFiles::Wait::Yes, std::move(onLoadFin));
}

void MSPConfigManager::LoadConfigResources(const std::string& cfgName, const OnLoadFin& onLoadFin) {
    Install(cfgName, DataFiles::ReadBuiltIn(FileOf(cfgName)), onLoadFin);
}

void MSPConfigManager::LoadConfigEditor(const std::string& cfgName, const OnLoadFin& onLoadFin,
                                        const TableSource& source) {
    WithSlot(cfgName, [&]<class Table>(Table& slot) {
        using Map = typename Table::Map;
        slot.dic = std::make_shared<const Map>(source ? LuaConfigParser::ParseText<Map>(source(cfgName), cfgName)
                                                      : LuaConfigParser::Parse<Map>(cfgName));
    });
    if (onLoadFin) onLoadFin(cfgName);
}

void MSPConfigManager::Deserialize(const std::filesystem::path& path, const Progress& progress) {
    Deserialize(path, DefaultSpecialPath, progress);
}

void MSPConfigManager::Deserialize(const std::filesystem::path& path, const FolderByTable& specialPath,
                                   const Progress& progress, const TableSource& source) {
    // Runs as the load callback, when the slot already holds the table just parsed.
    const auto write = [&](const std::string& cfgName) {
        const auto special = specialPath.find(cfgName);
        // A special folder replaces `path` and is not taken relative to it: by default
        // "language_change" goes to Assets/Resources/Config/MSP/language_change.txt.
        const std::filesystem::path file = (special == specialPath.end() ? path : special->second) / (cfgName + ".txt");
        WithSlot(cfgName, [&](const auto& table) { table.Deserialize(file); });
    };

    MspConfigs() = {};
    float done = 0;
    for (const std::string_view name : MSPConfigs::kFieldNames) {
        // The count rises before the table is handled, so of six tables the first reports 1/6 and
        // the last 1. A fraction of 1 means that the last table is starting, not that the export
        // is done.
        if (progress) progress(std::string(name), ++done / MSPConfigs::kFieldNames.size());
        LoadConfigEditor(std::string(name), write, source);
    }
    MspConfigs() = {};
}

}  // namespace GameFramework::Data
