/*
 * Finds the checkout and build folders from paths fixed at compile time, and runs a chosen few of
 * the sample's generators on a copy laid out in another folder.
 */
#include "tests/support/common/Folders.h"

#include <cstdlib>

#include <fmt/format.h>

namespace Testing {

namespace fs = std::filesystem;

std::filesystem::path SourceFolder() {
    return MARCHLAND_SOURCE_DIR;
}

std::filesystem::path BuildFolder() {
    return MARCHLAND_BINARY_DIR;
}

bool GenerateSample(const fs::path& folder, std::initializer_list<fs::path> generators,
                    std::initializer_list<fs::path> beside, const std::string& output) {
    const fs::path source = SourceFolder();
    fs::create_directories(folder / "generators");
    // Without the recursive option this takes the files directly in the kit and no subfolders.
    // Existing files make these copies throw, so the folder should be fresh.
    fs::copy(source / "sample/kit", folder / "kit");
    fs::copy(source / "sample/generate.py", folder);
    for (const fs::path& generator : generators) fs::copy(source / generator, folder / "generators");
    for (const fs::path& file : beside) fs::copy(source / file, folder);
    const auto command = fmt::format("'{0}' '{1}/generate.py' '{1}/{2}'", PYTHON_PROGRAM, folder.string(), output);
    return std::system(command.c_str()) == 0;
}

}  // namespace Testing
