/*
 * Lays out published resource versions as installable packages: an Android archive, a loose
 * folder, an editor folder, and an archive with expansion files beside it. Each is described by a
 * tree of entry names and source files; WritePackages merges small trees below "assets/" and hands
 * them to the ZIP writer or the folder writer. The stamp file ties the runs together: it records
 * the inputs, lets an unchanged run stop early, and is where LatestVersion finds its answer.
 */
#include "tools/pack/release/Release.h"

#include <stdexcept>

#include <fmt/format.h>

#include "client/resources/package/BuiltInPackage.h"
#include "client/resources/update/AssetBundleUtility.h"
#include "engine/base/File.h"
#include "engine/base/Text.h"
#include "tools/pack/release/StoredZip.h"

namespace Pack {
namespace {

namespace fs = std::filesystem;
using Engine::DeviceProfile;
using Hzn::Framework::Managers::AssetBundleUtility::GetMD5HashFromFile;

constexpr std::string_view kApplicationId = "org.marchland.client";
constexpr int kVersionCode = 1;
constexpr const char* kListEntry = "Patches/version";

/// A version's bundles by their names below the assets folder.
FileTree BundlesOf(const ResourceVersion& version) {
    FileTree files;
    // Stored files are named by their MD5, so two rows with equal contents share one entry.
    for (const auto& row : version.rows) files["Patches/" + row.MD5] = version.FileOf(row);
    return files;
}

/// All the trees as one, below "assets/".
FileTree Assets(std::initializer_list<FileTree> trees) {
    FileTree assets;
    for (const FileTree& tree : trees) {
        // When trees share a name, the later tree wins.
        for (const auto& [name, file] : tree) assets["assets/" + name] = file;
    }
    return assets;
}

void WriteFolder(const fs::path& folder, const FileTree& files) {
    // Emptied first, so that files of an earlier run don't linger among the new ones.
    fs::remove_all(folder);
    for (const auto& [name, file] : files) {
        fs::create_directories((folder / name).parent_path());
        fs::copy_file(file, folder / name);
    }
}

}  // namespace

fs::path Release::Package(DeviceProfile profile) const {
    if (profile == DeviceProfile::Android) return m_folder / "marchland.apk";
    return m_folder / (profile == DeviceProfile::Editor ? "editor" : "loose");
}

std::string Release::ExpansionStreamingFolder() const {
    return fmt::format("jar:file://{}!/assets", fs::absolute(MainExpansionFile()).string());
}

std::string Release::LatestVersion() const {
    return StampLine(1);
}

void Release::WritePackages(const ResourceVersion& packaged, const ResourceVersion& latest,
                            const std::optional<fs::path>& builtIn) const {
    // Only inputs are compared, not the packages themselves, so deleting the stamp file forces a
    // rebuild.
    const std::string stamp =
        fmt::format("{}\n{}\n{} {} {}\n", packaged.version, latest.version, GetMD5HashFromFile(packaged.listFile),
                    GetMD5HashFromFile(latest.listFile), builtIn ? GetMD5HashFromFile(*builtIn) : "-");
    if (Engine::File::ReadText(StampFile()) == stamp) return;
    // Gone until the end, so that a run that is cut short is done again.
    fs::remove(StampFile());

    const FileTree bundles = BundlesOf(packaged);
    const FileTree list = {{kListEntry, packaged.listFile}};
    FileTree application;
    if (builtIn) application.emplace(Core::BuiltInPackage::kFileName, *builtIn);

    WriteStoredZip(Package(DeviceProfile::Android), Assets({application, list, bundles}));
    WriteFolder(Package(DeviceProfile::Windows), Assets({application, list, bundles}));
    WriteFolder(Package(DeviceProfile::Editor), Assets({application, list}));
    // Has to follow WriteFolder, which would delete the archive along with the rest of the folder.
    WriteStoredZip(Package(DeviceProfile::Editor) / "assets/data.bin", bundles);

    // Also clears a patch file left from a run in which the two versions differed, since none is
    // written when they are the same.
    fs::remove_all(ExpansionPackage().parent_path());
    WriteStoredZip(ExpansionPackage(), Assets({application}));
    WriteStoredZip(MainExpansionFile(), Assets({list, bundles}));
    if (latest.version != packaged.version) {
        FileTree changes = BundlesOf(latest);
        // Names carry the MD5, so an equal name means equal contents. If the main file holds A and
        // B and the latest version needs B and C, only C is left, plus the new list under the old
        // list's name.
        std::erase_if(changes, [&](const auto& entry) { return bundles.contains(entry.first); });
        changes[kListEntry] = latest.listFile;
        WriteStoredZip(PatchExpansionFile(), Assets({changes}));
    }
    Engine::File::Write(StampFile(), stamp);
}

fs::path Release::ExpansionFile(const std::string& kind) const {
    return ExpansionPackage().parent_path() /
           fmt::format("Android/obb/{1}/{0}.{2}.{1}.obb", kind, kApplicationId, kVersionCode);
}

std::string Release::StampLine(std::size_t index) const {
    const auto lines = Engine::Text::Split(Engine::File::ReadText(StampFile()).value_or(""), '\n');
    // A line counts only if another piece follows it, so a missing or empty stamp throws, as does
    // a last line without its newline.
    if (index + 1 >= lines.size()) throw std::runtime_error(m_folder.string() + " holds no release");
    return lines[index];
}

}  // namespace Pack
