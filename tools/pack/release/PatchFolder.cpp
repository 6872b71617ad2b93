/*
 * Publishes a resource version into a folder as files named by the MD5 of their contents, with a
 * list that ties names to hashes. Publish checks the names, stores the files, adds an index bundle
 * that maps assets to bundles, and then writes the list and, given a key, its signature. Each file
 * name it uses is noted in m_published. RemoveOthers deletes the files of these kinds that are not
 * noted there, so it belongs after the last Publish whose files are to stay.
 */
#include "tools/pack/release/PatchFolder.h"

#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "client/data/records/Formatter.h"
#include "client/resources/manager/AssetDependentRunTimeTool.h"
#include "client/resources/package/CustomEncryption.h"
#include "client/resources/update/AssetBundleUtility.h"
#include "client/resources/update/VersionText.h"
#include "engine/assets/BundleWriter.h"
#include "engine/assets/ContentPath.h"
#include "engine/base/Ed25519.h"
#include "engine/base/Encoding.h"
#include "engine/base/File.h"
#include "engine/base/Md5.h"
#include "engine/base/Text.h"

namespace Pack {
namespace {

namespace fs = std::filesystem;
using namespace Hzn::Framework::Managers;

/// The pairs of a map whose first claim on a key stands.
class KeyList {
public:
    // Appends to the caller's list, which must outlive this object.
    explicit KeyList(std::vector<StringInt>& pairs) : m_pairs(pairs) {}

    // A later claim on the same key is dropped without an error, so the order of the files decides
    // which bundle a shared name leads to.
    void Claim(std::string_view key, std::int32_t node) {
        if (m_keys.emplace(key).second) m_pairs.push_back(StringInt::Create(std::string(key), node));
    }

private:
    std::vector<StringInt>& m_pairs;
    std::set<std::string> m_keys;
};

AssetDependenciesTreeBinary BuildIndex(const std::vector<ReleaseFile>& files) {
    std::map<std::string, std::int32_t> nodes;
    for (const ReleaseFile& file : files) {
        // Numbers are given in a pass of their own, since a bundle may depend on one that comes
        // later. CheckNames has ruled out duplicates, so they run 0, 1, 2 without gaps and match
        // the positions in dependentTree.
        if (!file.raw) nodes.emplace(file.name, static_cast<std::int32_t>(nodes.size()));
    }
    const std::string root = Engine::Text::ToLower(AssetBundleUtility::AssetsRoot);
    AssetDependenciesTreeBinary index;
    KeyList paths(index.localResourceMap);
    KeyList resources(index.resourceIndex);
    for (const ReleaseFile& file : files) {
        // Raw files are published but are not bundles, so the index leaves them out.
        if (file.raw) continue;
        const std::int32_t node = nodes.at(file.name);
        index.treeNodeIndex.push_back(StringInt::Create(file.name, node));
        Dependencies& bundle = index.dependentTree.emplace_back(Dependencies{file.name, {}});
        // What is built in is always there, and has no node.
        for (const std::string& name : file.dependencies) {
            if (nodes.contains(name)) bundle.dependenciesHashArray.push_back(nodes.at(name));
        }
        for (std::string_view path : file.assetNames) {
            // Shortens the view only; the name in the file stays as it is.
            if (path.starts_with(root)) path.remove_prefix(root.size());
            paths.Claim(path, node);
            // Each asset can be found in three ways. For "ui/icon.png" the paths are "ui/icon.png"
            // and "ui/icon", and the resource name is "icon".
            paths.Claim(Engine::ContentPath::WithoutExtension(path), node);
            resources.Claim(Engine::ContentPath::Stem(path), node);
        }
    }
    return index;
}

// Wraps the serialized index as the single text asset of a bundle, so it can be published like the
// others.
Engine::Bytes BuildIndexBundle(const std::vector<ReleaseFile>& files) {
    const Engine::Bytes document = GameFramework::Data::Serialize(BuildIndex(files));
    const std::string path = fmt::format("assets/{}.bytes", AssetDependentRunTimeTool::IndexAssetName(DepotType::All));
    return Engine::BundleWriter(AssetDependentRunTimeTool::IndexBundleName(DepotType::All))
        .AddText(Engine::Text::ToLower(path), Engine::AsText(document))
        .Finish();
}

void CheckNames(const std::string& version, const std::vector<ReleaseFile>& files) {
    // The version becomes part of a file name, and digits and dots cannot form a path separator.
    if (version.empty() || version.find_first_not_of("0123456789.") != std::string::npos) {
        throw std::runtime_error(fmt::format("'{}' is not a version: use numbers and dots", version));
    }
    // The index bundle's name is taken from the start, so no file can claim it.
    std::set<std::string> names = {AssetDependentRunTimeTool::IndexBundleName(DepotType::All)};
    for (const ReleaseFile& file : files) {
        // Tabs and line breaks would upset the rows of the list. The insert comes last and fails
        // for a name that was already seen.
        if (file.name.empty() || file.name.find_first_of("\t\r\n") != std::string::npos ||
            !names.insert(file.name).second) {
            throw std::runtime_error(fmt::format("'{}' can't be a row of a version list", file.name));
        }
    }
}

}  // namespace

ResourceVersion PatchFolder::Publish(const std::string& version, const std::vector<ReleaseFile>& files) {
    // Checked before anything is written, so a bad name leaves the folder untouched.
    CheckNames(version, files);
    const std::string listName = std::string(AssetBundleUtility::VersionFileName) + version;
    ResourceVersion published{version, {}, m_folder / listName};
    for (const ReleaseFile& file : files) {
        auto bytes = Engine::File::ReadBytes(file.file);
        if (!bytes) throw std::runtime_error("cannot read " + file.file.string());
        published.rows.push_back(Store(file.name, std::move(*bytes), file.raw));
    }
    // The index describes the given files and not itself, but it gets a row in the list like them.
    published.rows.push_back(
        Store(AssetDependentRunTimeTool::IndexBundleName(DepotType::All), BuildIndexBundle(files), false));

    // Written after the files are stored, so a list never names a file that is still to come.
    AssetBundleUtility::GenerateVersionFile(published.listFile, version, published.rows);
    m_published.insert(listName);
    if (!m_signingKey.empty()) {
        const std::string signatureName = listName + ".sig";
        // Signs the bytes as they stand on disk, so the signature matches the file exactly.
        const auto list = Engine::File::ReadBytes(published.listFile).value();
        Engine::File::Write(m_folder / signatureName,
                            Engine::Encoding::ToBase64(Engine::Ed25519::Sign(list, m_signingKey)));
        m_published.insert(signatureName);
    }
    return published;
}

void PatchFolder::RemoveOthers() const {
    // The entries are gathered first, because removing files while a directory is being iterated
    // may or may not affect what the iterator returns.
    for (const fs::path& file : std::vector<fs::path>(fs::directory_iterator(m_folder), {})) {
        const std::string name = file.filename().string();
        // Signatures begin with the list's name and so count as ours. Files with other names are
        // left alone.
        const bool isOurKind = VersionText::IsMd5(name) || name.starts_with(AssetBundleUtility::VersionFileName);
        if (isOurKind && !m_published.contains(name)) fs::remove(file);
    }
}

AssetBundleInfo PatchFolder::Store(const std::string& name, Engine::Bytes bytes, bool raw) {
    // The list holds sizes as signed 32-bit numbers, so 2147483647 bytes is the most a file can
    // have.
    if (bytes.size() > std::size_t{std::numeric_limits<std::int32_t>::max()}) {
        throw std::runtime_error(name + " is 2 GiB or more, which a version list can't say");
    }
    // Changes the bytes in place before they are hashed, so the MD5 and the file hold the same
    // form. Raw files stay as they are.
    if (!raw) Core::CustomEncryption::ShiftHead(bytes, 0, bytes.size());
    const std::string md5 = Engine::Md5::HexOf(bytes);
    // Equal contents have equal names, so a file shared by several rows or versions is written
    // once.
    if (!fs::exists(m_folder / md5)) Engine::File::Write(m_folder / md5, bytes);
    // Noted even when the file was already there, or RemoveOthers would delete a file that is
    // still in use.
    m_published.insert(md5);
    return {name, md5, static_cast<std::int32_t>(bytes.size())};
}

}  // namespace Pack
