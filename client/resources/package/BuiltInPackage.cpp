#include "client/resources/package/BuiltInPackage.h"

#include <filesystem>

#include <fmt/format.h>

#include "client/framework/boot/Singleton.h"
#include "client/resources/package/BundleStream.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/system/Device.h"

namespace Core::BuiltInPackage {
namespace {

std::shared_ptr<Engine::Stream> Open(const std::filesystem::path& package) {
    if (std::filesystem::is_directory(package)) return Engine::FileStream::Open(package / "assets" / kFileName);
    const auto archive = Engine::FileStream::Open(package);
    if (!archive) return nullptr;
    ZipEntrySet entries;
    ZipArchive::AppendZipArchive(*archive, entries);
    const ZipEntry* entry = entries.Find(kFileName);
    return entry ? std::make_shared<BundleStreamEntry>(archive, *entry, false) : nullptr;
}

}  // namespace

void Mount() {
    const std::string package = Engine::Device::DataFolder();
    GameFramework::ReleaseAtShutdown(&Engine::BuiltInResources::Unmount);
    try {
        const auto stream = Open(package);
        if (stream && Engine::BuiltInResources::Mount(stream)) return;
    } catch (const ZipArchive::ZipError& error) {
        throw std::runtime_error(fmt::format("the package {} is damaged ({})", package, error.what()));
    }
    throw std::runtime_error(fmt::format("the package {} has no built-in resources", package));
}

}  // namespace Core::BuiltInPackage
