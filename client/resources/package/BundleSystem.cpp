/*
 * Finds the place where a path's bytes are stored and opens a stream there. `Initialize` fills one
 * shared `Packages` with open archives and their indexes. `Open` then looks package paths up
 * through `TryGetZipEntry` and reads them over the archive's own handle, while other paths become
 * a `BundleStreamFile`. On Android `Initialize` has to come first: until then the indexes are
 * empty and `Open` throws for each path below the streaming folder.
 */
#include "client/resources/package/BundleSystem.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "client/framework/boot/Debug.h"
#include "client/framework/boot/Singleton.h"
#include "client/resources/package/BundleStreamFile.h"
#include "engine/base/Text.h"
#include "engine/system/Device.h"
#include "engine/system/Native.h"

namespace Core::BundleSystem {
namespace {

namespace Device = Engine::Device;

// With expansion files the streaming folder is "jar:file://.../Android/obb/ID/main.CODE.ID.obb!/assets".
constexpr std::string_view kArchiveScheme = "jar:file://";
constexpr std::string_view kExpansionFolder = "/Android/obb/";
constexpr std::string_view kInsideArchive = "!/assets";

struct Package {
    std::shared_ptr<Engine::Stream> stream;  ///< Null while the package isn't open.
    ZipEntrySet files;
};

struct Packages : GameFramework::Singleton<Packages> {
    Package mainApk;
    Package mainObb;
    Package patchObb;
    int versionCode = 0;
    std::string packagePath;
};

/// Null for a file that isn't there, which is no error.
std::shared_ptr<Engine::Stream> OpenIfPresent(const std::string& path) {
    if (!std::filesystem::is_regular_file(path)) return nullptr;
    if (auto stream = Engine::FileStream::Open(path)) return stream;
    throw std::system_error(errno, std::generic_category(), "Could not open " + path);
}

void OpenPackage(Package& package, const std::string& path) {
    if (package.stream) return;
    // Filled aside and moved in whole: an archive that throws halfway leaves the package closed,
    // with no partial index, and a later `Initialize` tries it again.
    Package opened{OpenIfPresent(path), {}};
    if (opened.stream) ZipArchive::AppendZipArchive(*opened.stream, opened.files);
    package = std::move(opened);
}

void OpenEditorArchive(Packages& packages) {
    Package opened{OpenIfPresent(Device::StreamingFolder() + "/data.bin"), {}};
    if (!opened.stream) return;
    ZipArchive::AppendZipStreamArchive(ZipArchive::ReadOnlyStream(*opened.stream), opened.files);
    packages.mainApk = std::move(opened);
}

void AskPlatformForPackage(Packages& packages) {
    const Engine::Native::Value activity = Engine::Native::CurrentActivity();
    packages.packagePath = activity.Call("getPackageResourcePath").AsString();
    const auto info = activity.Call("getPackageManager").Call("getPackageInfo", {activity.Call("getPackageName"), 0});
    // Read last, because a code of 0 tells `Initialize` that the platform still has to be asked.
    // If an earlier call throws, both values are fetched again next time.
    packages.versionCode = info.Get("versionCode").AsInt();
}

void OpenExpansionFiles(Packages& packages) {
    const std::string streaming = Device::StreamingFolder();
    if (!Engine::Text::Contains(streaming, kExpansionFolder)) return;
    try {
        const std::string mainPath = streaming.substr(0, streaming.rfind(kInsideArchive)).substr(kArchiveScheme.size());
        OpenPackage(packages.mainObb, mainPath);
        OpenPackage(packages.patchObb, Engine::Text::Replace(mainPath, "/main.", "/patch."));
    } catch (const std::exception& error) {
        Debug::LogError(std::string("The expansion files can't be read: ") + error.what());
        // Both go when either fails. With a damaged patch file, the main file's entries would
        // otherwise answer in its place.
        packages.mainObb = {};
        packages.patchObb = {};
    }
}

bool IsPackagePath(std::string_view url) {
    const std::string streaming = Device::StreamingFolder();
    return (Device::IsAndroid() || Device::IsEditor()) &&
           Engine::Text::EqualsIgnoreCase(url.substr(0, streaming.size()), streaming);
}

}  // namespace

void Initialize() {
    Packages& packages = Packages::Instance();
    if (Device::IsEditor()) OpenEditorArchive(packages);
    if (!Device::IsAndroid()) return;
    if (packages.versionCode == 0) AskPlatformForPackage(packages);
    OpenPackage(packages.mainApk, packages.packagePath);
    OpenExpansionFiles(packages);
}

std::shared_ptr<BundleStream> Open(const std::string& url, bool encrypted) {
    if (IsPackagePath(url)) {
        ZipEntry entry;
        std::shared_ptr<Engine::Stream> package;
        if (TryGetZipEntry(url, entry, package)) return std::make_shared<BundleStreamEntry>(package, entry, encrypted);
        // In the editor a path that the archive lacks may still be a loose file, so it falls
        // through.
        if (!Device::IsEditor()) throw std::runtime_error("File Not found:" + url);
    }
    return std::make_shared<BundleStreamFile>(url, encrypted);
}

bool TryGetZipEntry(const std::string& url, ZipEntry& entry, std::shared_ptr<Engine::Stream>& stream) {
    entry = {};
    stream = nullptr;
    // The 1 is for the slash: with the folder "/app/data", 9 characters long, "/app/data/ui/a.x"
    // is looked up as "ui/a.x". Only the folder's length is used here, so the caller must know
    // that the path starts with it, as `IsPackagePath` checks.
    const std::size_t prefixLength = Device::StreamingFolder().size() + 1;
    if (url.size() <= prefixLength) return false;

    const Packages& packages = Packages::Instance();
    for (const Package* package : {&packages.patchObb, &packages.mainObb, &packages.mainApk}) {
        const ZipEntry* found = package->files.Find(std::string_view(url).substr(prefixLength));
        if (!found) continue;
        entry = *found;
        stream = package->stream;
        return true;
    }
    return false;
}

bool Exists(const std::string& url) {
    ZipEntry entry;
    std::shared_ptr<Engine::Stream> package;
    std::error_code ignored;
    return (IsPackagePath(url) && TryGetZipEntry(url, entry, package)) ||
           std::filesystem::is_regular_file(url, ignored);
}

void Close() {
    Packages::DestroyInstance();
}

}  // namespace Core::BundleSystem
