#pragma once

#include <span>
#include <string_view>

namespace Engine {

/// A text file compiled into the program, as it was when the program was built. A library's list of them is made by
/// `marchland_embed` in its CMakeLists.txt.
struct EmbeddedFile {
    std::string_view path;  ///< Relative to the folder of the library that holds it.
    std::string_view text;
};

/// The text of the file at `path`. One that isn't there is a fault of the program, and throws `std::logic_error`.
std::string_view EmbeddedText(std::span<const EmbeddedFile> files, std::string_view path);

}  // namespace Engine
