#pragma once

#include <filesystem>

namespace Testing {

/// The checkout, and the build folder of the preset that this program was built with.
std::filesystem::path SourceFolder();
std::filesystem::path BuildFolder();

}  // namespace Testing
