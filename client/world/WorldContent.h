#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/data/records/Formatter.h"
#include "client/data/world/WorldConfigData.h"
#include "client/resources/manager/ResourceLoader.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Delegate.h"
#include "engine/scene/Transform.h"

/// What the world map's classes read: its tunables and its assets.
namespace GameFramework::WorldContent {

using LifeRef = Hzn::Framework::Managers::LifeRef;

/// The tables of the game that has been entered. Throws before that.
Data::WorldConfigData& Config();
Data::WorldConfigKVMgr& Settings();
/// Stands for the game that has been entered, and for it alone; none before that.
std::shared_ptr<const void> CurrentGame();

/// A class-wide value that is read once a game, the first time it is needed: the next login may come with another
/// server's tables.
template <class T>
class OncePerGame {
public:
    template <class Read>
    const T& Get(Read read) {
        const std::shared_ptr<const void> game = CurrentGame();
        if (!m_value || m_game.owner_before(game) || game.owner_before(m_game)) {
            m_value = read();
            m_game = game;
        }
        return *m_value;
    }

private:
    std::weak_ptr<const void> m_game;
    std::optional<T> m_value;
};
/// The id of the player's alliance; 0 for none.
int64_t PlayerAlliance();
/// The cell of the player's castle, as the scripts keep it; 0 or less for none.
int PlayerCastle();
/// A key with the suffix of the map being shown.
std::string MapKey(std::string_view key);

/// The path of a resource id; empty when it is unknown.
const std::string& PathOf(int resourceId);
/// The path of the resource whose id the settings give under that key.
const std::string& PathOf(std::string_view key, int defaultId);

void ReportFailedRead(std::string_view path, std::string_view reason);

/// A delegate to `then` that ends with the owner of `arrive`.
template <class Signature, class Arrive, class Function>
Engine::Delegate<Signature> Forwarding(const Arrive& arrive, Function then) {
    return Engine::Delegate<Signature>::WithIdentity(std::move(then), arrive.Identity(), arrive.OwnerWatcher());
}

/// Reads an asset "synchronously", which answers within the call unless another read is still loading one of its
/// bundles, and then once that has loaded. Calls `arrive` once either way; with null, and a logged error, for one that
/// is missing. Once the owner of `arrive` has ended it is not called.
template <class T>
void Read(const LifeRef& owner, std::string_view path, Engine::Delegate<void(std::shared_ptr<T>)> arrive) {
    const auto report = [arrive, where = std::string(path)](std::shared_ptr<T> asset) {
        if (!asset) ReportFailedRead(where, "it is missing");
        arrive(std::move(asset));
    };
    Hzn::Framework::Managers::ResourceLoader::ReadSimpleResSyncOnce<T>(
        owner, path, Forwarding<void(std::shared_ptr<T>)>(arrive, report));
}

/// The same for a record; empty, with a logged error, when it is missing or malformed.
template <class Record>
void ReadRecord(std::string_view path, Engine::Delegate<void(std::optional<Record>)> arrive) {
    const auto decode = [arrive, where = std::string(path)](std::shared_ptr<Engine::TextAsset> file) {
        std::optional<Record> record;
        try {
            if (file) record = Data::Deserialize<Record>(file->Data());
        } catch (const Data::RecordError& error) {
            ReportFailedRead(where, error.what());
        }
        arrive(std::move(record));
    };
    Read<Engine::TextAsset>(nullptr, path, Forwarding<void(std::shared_ptr<Engine::TextAsset>)>(arrive, decode));
}

/// The same for a new instance of a template, under `parent`, which keeps the template's bundle loaded. Empty for a
/// template that is missing, or when a parent was given and has gone by the time the template comes.
void Instantiate(std::string_view path, Engine::Handle<Engine::Transform> parent,
                 Engine::Delegate<void(Engine::Handle<Engine::Transform>)> arrive);

}  // namespace GameFramework::WorldContent
