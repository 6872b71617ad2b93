#pragma once

#include <memory>
#include <string>

#include "client/resources/package/BundleStream.h"

/// Opens the stored files of the game by path, whether they lie loose or inside the application package and its
/// expansion files. Main thread only; the streams that it gives may be read from any.
namespace Core::BundleSystem {

/// Opens the package files that this platform has, and indexes them. On Android a second call opens only what isn't
/// open yet. A damaged application package throws; damaged expansion files are logged and done without.
void Initialize();

/// Bundles are `encrypted`; videos, sound packages and the version list are not.
/// Throws `std::runtime_error` when there is no such file.
std::shared_ptr<BundleStream> Open(const std::string& url, bool encrypted);

/// Looks a path below the streaming folder up in the patch expansion file, the main one and the package, in that order.
bool TryGetZipEntry(const std::string& url, ZipEntry& entry, std::shared_ptr<Engine::Stream>& stream);

bool Exists(const std::string& url);

/// Forgets the package files. Each closes with the last stream that reads from it.
void Close();

}  // namespace Core::BundleSystem
