#include <cstdlib>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/scene/Scene.h"
#include "tools/pack/Packer.h"

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> roots;
    std::filesystem::path output;
    CLI::App options("Packs content sources into bundles.", "marchland-pack");
    options.add_option("content", roots, "Folders that hold Assets/; a later one's files replace an earlier one's")
        ->required();
    options.add_option("-o,--output", output, "Where the bundles, the manifest and the cache go")->required();
    options.failure_message([](const CLI::App*, const CLI::Error& error) { return error.what() + std::string("\n"); });
    CLI11_PARSE(options, argc, argv);

    int status = EXIT_SUCCESS;
    try {
        Pack::Packer packer(roots, output);
        const Pack::Manifest manifest = packer.Run();
        fmt::print("{} bundles: {} sources imported, {} files written\n", manifest.bundles.size(),
                   packer.ImportedCount(), packer.WrittenCount());
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        status = EXIT_FAILURE;
    }
    Engine::Scene::Reset();  // Templates were checked by building them.
    return status;
}
