#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/Bytes.h"

/// Whole files. Any thread may call these.
namespace Engine::File {

/// Nothing when the file is missing or unreadable.
std::optional<Bytes> ReadBytes(const std::filesystem::path& path);
std::optional<std::string> ReadText(const std::filesystem::path& path);
/// A regular file below `folder`, opened one name at a time without following a link, and checked once open: a link
/// or a folder swapped in on the way meanwhile is refused, never followed. Nothing when `relative` is empty or holds
/// "." or "..", when a link stands anywhere on the way, or when the file is missing, no regular file or longer than
/// `most` bytes.
std::optional<Bytes> ReadBelow(const std::filesystem::path& folder, const std::filesystem::path& relative, size_t most);

/// Writes beside the target and renames, making missing folders: whenever the process dies, or the power goes, the
/// file is either as it was or complete. Throws `std::system_error` and leaves nothing behind on failure. The draft
/// of a writer that died on the way is removed by the first write into its folder of a later run.
void Write(const std::filesystem::path& path, ByteSpan bytes);
void Write(const std::filesystem::path& path, std::string_view text);

/// Gives a complete file its final name so that a power cut leaves either the old or the new: the file's bytes reach
/// the disk, then the rename, then the folder's record of it. False, with the reason in `error`, on failure.
bool Commit(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error);

}  // namespace Engine::File
