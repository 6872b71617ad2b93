#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace Hzn::Framework::Managers {

/// The downloaded files, named by their MD5, that this run has found to hold what their names say. A file counts by
/// its name and size, but a disk may zero or garble one in place between runs, so each is digested once a run before
/// anything reads it; one whose size or time of change moves since is digested again. Main thread only.
namespace SoundFiles {

/// What a file looked like on disk when it was digested.
struct Mark {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed;
    bool operator==(const Mark&) const = default;
};

/// The file as it stands now, or nothing when it is not there.
std::optional<Mark> MarkOf(const std::filesystem::path& file);
/// Whether the file was found whole in this run and still has the mark it had then.
bool Knows(const std::filesystem::path& file);
/// Records that the file held the bytes its name says when it had this mark.
void Remember(const std::filesystem::path& file, const Mark& mark);

}  // namespace SoundFiles

}  // namespace Hzn::Framework::Managers
