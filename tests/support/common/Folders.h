#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

namespace Testing {

/// The checkout, and the build folder of the preset that this program was built with.
std::filesystem::path SourceFolder();
std::filesystem::path BuildFolder();

/// Lays the sample's art and sound kit out in `folder` with only `generators` to run (paths in the checkout), and
/// `beside` (likewise) next to them where a generator may borrow from them without their being run as generators,
/// then runs the generators into `folder / output`. True where they all ran.
bool GenerateSample(const std::filesystem::path& folder, std::initializer_list<std::filesystem::path> generators,
                    std::initializer_list<std::filesystem::path> beside, const std::string& output);

}  // namespace Testing
