/*
 * Describes the installed package to code that asks through the native bridge: its path,
 * identifier, version code and bundled assets. Everything is answered from the device's data
 * folder and the application's identifier, and the package itself is read as a zip archive. A
 * separate definition stands in for the expansion-file download with a plain file copy.
 */
#include "tools/standins/InstalledPackage.h"

#include <memory>

#include <zip.h>

#include "engine/system/Application.h"
#include "engine/system/Native.h"

namespace StandIns::InstalledPackage {
namespace {

namespace Native = Engine::Native;
using Native::Class;
using Native::Instance;
using Native::Value;
using Native::Values;

constexpr std::string_view kPackageManagerClass = "android.content.pm.PackageManager";
constexpr std::string_view kPackageInfoClass = "android.content.pm.PackageInfo";
constexpr int kVersionCode = 1;

Value IsAssetExists(const Values& arguments) {
    // `zip_discard` closes the archive without writing anything back. When opening fails the
    // pointer is null and its deleter isn't run, so the answer is simply false.
    const std::unique_ptr<zip_t, decltype(&zip_discard)> package(
        zip_open(Engine::Device::DataFolder().c_str(), ZIP_RDONLY, nullptr), &zip_discard);
    // Asset names are relative to the package's "assets/" folder, so "a.txt" is looked up as
    // "assets/a.txt". A missing entry gives -1.
    return package && zip_name_locate(package.get(), ("assets/" + arguments.at(0).AsString()).c_str(), 0) >= 0;
}

}  // namespace

void Define() {
    Class::Define(kPackageInfoClass).Field("versionCode", kVersionCode);
    Class::Define(kPackageManagerClass).Method("getPackageInfo", [](Instance&, const Values&) {
        return Native::New(kPackageInfoClass);
    });
    Class::Define(kActivityClass)
        .Method("getPackageResourcePath", [](Instance&, const Values&) { return Engine::Device::DataFolder(); })
        .Method("getPackageName", [](Instance&, const Values&) { return Engine::Application::Identifier(); })
        .Method("getPackageManager", [](Instance&, const Values&) { return Native::New(kPackageManagerClass); });
    // This one activity is made here, after its class has been defined, whereas the package
    // manager and package info are made anew at each call.
    Class::Define(Native::kPlayerClass).StaticField("currentActivity", Native::New(kActivityClass));
    Class::Define("com.ovra.dalvenitools.AndroidHelper").StaticMethod("isAssetExists", &IsAssetExists);
}

void DefineExpansionDownloader(std::filesystem::path mainFile, std::filesystem::path inStore) {
    Class::Define("org.marchland.ExpansionDownloader")
        .StaticMethod("getMainFilePath", [mainFile](const Values&) { return mainFile.string(); })
        .StaticMethod("fetch", [mainFile, inStore](const Values&) {
            std::error_code error;
            // The overload with an error code doesn't throw by itself, so the failure can reach
            // the caller as a `Native::Error`.
            std::filesystem::copy_file(inStore, mainFile, error);
            if (error) throw Native::Error("the store has no expansion file: " + error.message());
            return Value();
        });
}

}  // namespace StandIns::InstalledPackage
