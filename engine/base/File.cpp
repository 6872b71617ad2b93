#include "engine/base/File.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/base/Stream.h"

namespace Engine::File {

std::optional<Bytes> ReadBytes(const std::filesystem::path& path) {
    const auto stream = FileStream::Open(path);
    if (!stream) return std::nullopt;
    Bytes bytes(stream->Length());
    if (stream->ReadAt(0, bytes) != bytes.size()) return std::nullopt;
    return bytes;
}

std::optional<std::string> ReadText(const std::filesystem::path& path) {
    const auto bytes = ReadBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(AsText(*bytes));
}

void Write(const std::filesystem::path& path, ByteSpan bytes) {
    static std::atomic<unsigned> serial;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    const std::string draft = fmt::format("{}.{}-{}.tmp", path.string(), getpid(), serial++);

    std::FILE* file = std::fopen(draft.c_str(), "wbe");
    const bool written = file && (bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file) == 1);
    const bool closed = file && std::fclose(file) == 0;
    if (written && closed && std::rename(draft.c_str(), path.c_str()) == 0) return;

    const int error = errno;
    std::remove(draft.c_str());
    throw std::system_error(error, std::generic_category(), "cannot write " + path.string());
}

void Write(const std::filesystem::path& path, std::string_view text) {
    Write(path, AsBytes(text));
}

}  // namespace Engine::File
