#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "client/data/records/Formatter.h"
#include "client/data/world/WorldConfigData.h"
#include "client/resources/manager/ResourceLoader.h"
#include "engine/assets/TextAsset.h"
#include "engine/scene/Transform.h"

/// What the world map's classes read: its tunables and its assets.
namespace GameFramework::WorldContent {

using LifeRef = Hzn::Framework::Managers::LifeRef;

/// The tables of the game that has been entered. Throws before that.
Data::WorldConfigData& Config();
Data::WorldConfigKVMgr& Settings();
/// The id of the player's alliance; 0 for none.
int64_t PlayerAlliance();
/// A key with the suffix of the map being shown.
std::string MapKey(std::string_view key);

/// The path of a resource id; empty when it is unknown.
const std::string& PathOf(int resourceId);
/// The path of the resource whose id the settings give under that key.
const std::string& PathOf(std::string_view key, int defaultId);

void ReportFailedRead(std::string_view path, std::string_view reason);

/// Reads an asset before it returns. One that is missing, or whose bundle another read is still loading, is logged and
/// gives null.
template <class T>
std::shared_ptr<T> Read(const LifeRef& owner, std::string_view path) {
    const auto answer = std::make_shared<std::shared_ptr<T>>();
    Hzn::Framework::Managers::ResourceLoader::ReadSimpleResSync<T>(
        owner, path, [answer](std::shared_ptr<T> asset, int) { *answer = std::move(asset); });
    if (!*answer) ReportFailedRead(path, "it is missing or still loading");
    return *answer;
}

/// Empty, with a logged error, when it is missing or malformed.
template <class Record>
std::optional<Record> ReadRecord(std::string_view path) {
    const auto file = Read<Engine::TextAsset>(nullptr, path);
    try {
        if (file) return Data::Deserialize<Record>(file->Data());
    } catch (const Data::RecordError& error) {
        ReportFailedRead(path, error.what());
    }
    return std::nullopt;
}

/// A new instance of a template, which keeps its bundle loaded; or empty, as for `Read`.
Engine::Handle<Engine::Transform> Instantiate(std::string_view path, Engine::Handle<Engine::Transform> parent);

}  // namespace GameFramework::WorldContent
