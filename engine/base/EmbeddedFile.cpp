/*
 * Finds a built-in file by its exact path, searching the list from the front, and throws with the
 * path when none matches.
 */
#include "engine/base/EmbeddedFile.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Engine {

std::string_view EmbeddedText(std::span<const EmbeddedFile> files, std::string_view path) {
    const auto found = std::ranges::find(files, path, &EmbeddedFile::path);
    if (found == files.end()) throw std::logic_error("no file " + std::string(path) + " was built into the program");
    return found->text;
}

}  // namespace Engine
