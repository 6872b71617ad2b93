/*
 * Keeps, per path, the size and change time a file had when its content was verified, so that a
 * later check compares two cheap values instead of digesting the file again.
 */
#include "client/resources/update/SoundFiles.h"

#include <string>
#include <unordered_map>

namespace Hzn::Framework::Managers::SoundFiles {
namespace {

/// By full path, for the process: a run is one start of the client.
std::unordered_map<std::string, Mark>& Known() {
    static std::unordered_map<std::string, Mark> known;
    return known;
}

}  // namespace

std::optional<Mark> MarkOf(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    const auto changed = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    return Mark{size, changed};
}

bool Knows(const std::filesystem::path& file) {
    const auto known = Known().find(file.string());
    // A file that has gone gives an empty optional, which never equals a stored mark, so it counts
    // as unknown.
    return known != Known().end() && MarkOf(file) == known->second;
}

void Remember(const std::filesystem::path& file, const Mark& mark) {
    Known()[file.string()] = mark;
}

}  // namespace Hzn::Framework::Managers::SoundFiles
