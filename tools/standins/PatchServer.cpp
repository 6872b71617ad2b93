#include "tools/standins/PatchServer.h"

namespace StandIns {

PatchServer::PatchServer(const std::filesystem::path& folder) {
    for (const std::string prefix : {"/android/", "/ios/", "/windows/", "/osx/", "/webgl/", "/"}) {
        // The bare root is for the editor profile, which has no platform name and so asks for "//NAME".
        Route(prefix, [folder, prefix](const HttpRequest& request) {
            const std::size_t start = request.path.find_first_not_of('/', prefix.size());
            const std::string name = start == std::string::npos ? "" : request.path.substr(start);
            const bool plainName = name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
            return plainName ? HttpResponse::File(folder / name) : HttpResponse::Status(404);
        });
    }
    Start();
}

}  // namespace StandIns
