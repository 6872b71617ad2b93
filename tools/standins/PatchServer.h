#pragma once

#include <filesystem>
#include <string>

#include "tools/standins/HttpServer.h"

namespace StandIns {

/// Serves the packer's patch folder (version lists, and files named by their MD5) under every platform's folder name,
/// as a static file host would. Listens from construction.
class PatchServer : public HttpServer {
public:
    explicit PatchServer(const std::filesystem::path& folder);

    /// What a version entry gives as "patch" or "prePatch".
    std::string PatchUrl() const { return Url("/"); }
};

}  // namespace StandIns
