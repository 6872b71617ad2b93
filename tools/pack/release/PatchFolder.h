#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "client/resources/update/VersionRecords.h"

namespace Pack {

/// One file of a resource version, as the packer built it.
struct ReleaseFile {
    std::string name;  ///< In lower case; what the client asks for.
    std::filesystem::path file;
    bool raw = false;                            ///< Opened by path and not as a bundle: a video, a sound package.
    std::vector<std::string> assetNames = {};    ///< Lower-case full paths.
    std::vector<std::string> dependencies = {};  ///< The bundles that it refers to directly.
};

/// A resource version whose files lie in a patch folder.
struct ResourceVersion {
    std::string version;
    std::vector<Hzn::Framework::Managers::AssetBundleInfo> rows;
    std::filesystem::path listFile;

    std::filesystem::path FileOf(const Hzn::Framework::Managers::AssetBundleInfo& row) const {
        return listFile.parent_path() / row.MD5;
    }
};

/// What a patch server serves (docs/updating.md): version lists, and the files of all of them named by their MD5.
/// A list is written after its files, so the folder can be served while it grows.
class PatchFolder {
public:
    explicit PatchFolder(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    /// From now on every list gets a detached signature beside it, named after it with ".sig": the base64 of its
    /// Ed25519 signature with this key (PEM text), which is checked before it is used.
    void SetSigningKey(std::string privateKeyPem) { m_signingKey = std::move(privateKeyPem); }

    /// Scrambles and stores the files, adds their dependency index and lists them all. Throws `std::runtime_error`.
    ResourceVersion Publish(const std::string& version, const std::vector<ReleaseFile>& files);

    /// Deletes the lists and stored files that this object didn't publish.
    void RemoveOthers() const;

private:
    Hzn::Framework::Managers::AssetBundleInfo Store(const std::string& name, std::vector<std::uint8_t> bytes, bool raw);

    std::filesystem::path m_folder;
    std::set<std::string> m_published;
    std::string m_signingKey;
};

}  // namespace Pack
