#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/resources/update/IUpdateListener.h"
#include "client/resources/update/VersionRecords.h"
#include "engine/scene/Routine.h"

namespace Hzn::Framework::Managers {

class UpdateManager;

/// Loads one of the server's version lists: from its cache file when that holds a sound list, or else from the server,
/// asking the player after each failure. A list whose signature doesn't hold, when the configuration gives a key, is a
/// failure. Whoever awaits `Start` keeps the object until it ends.
class LoadServerVersion {
public:
    /// Gets the list, and whether it came from the cache file.
    using SuccessCallback = std::function<void(ServerList list, bool cached)>;

    /// `version` is the one asked for, which a signed list must name on its first line.
    LoadServerVersion(UpdateManager& flow, std::shared_ptr<IUpdateListener> listener, std::string version,
                      std::string url, std::filesystem::path savePath, SuccessCallback successCallback);

    Engine::Routine Start();
    /// Asks the server once, with no cache file and no question to the player, as after the server lacked a file
    /// that the list names. The cache file is dropped first; the callback runs only when a sound list arrives.
    Engine::Routine FetchOnce();

private:
    std::filesystem::path SignaturePath() const;
    void DropCache() const;
    /// One request for the list and, when lists are checked, one for its signature.
    Engine::Routine Request();
    /// Writes what `Request` got as the cache file.
    void Keep() const;

    /// Whether a list bears the studio's signature, which is checked whenever the configuration gives its key. The
    /// signature then also vouches for the version, so that no other list of the studio's can stand in for this one.
    bool IsTrusted(std::string_view list, const std::optional<std::string>& signature) const;
    /// An empty or broken list is refused, or the files that it lacks would be deleted.
    bool ReadList(const std::string& text, ServerList& list) const;

    UpdateManager* m_flow;
    std::string m_version;
    std::string m_url;
    std::filesystem::path m_savePath;  ///< The cache file.
    SuccessCallback m_successCallback;
    std::shared_ptr<IUpdateListener> m_listener;
    // What the latest request got.
    std::string m_text;
    std::optional<std::string> m_signature;
    int m_status = 0;
};

}  // namespace Hzn::Framework::Managers
