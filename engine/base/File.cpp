#include "engine/base/File.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Stream.h"
#include "engine/base/Text.h"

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

namespace {

/// Closes what it was given when it goes.
class Descriptor {
public:
    explicit Descriptor(int value) : m_value(value) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (m_value >= 0) ::close(m_value);
    }
    int Get() const { return m_value; }
    void Reset(int value) {
        if (m_value >= 0) ::close(m_value);
        m_value = value;
    }

private:
    int m_value;
};

}  // namespace

std::optional<Bytes> ReadBelow(const std::filesystem::path& folder, const std::filesystem::path& relative,
                               size_t most) {
    const std::vector<std::filesystem::path> names(relative.begin(), relative.end());
    if (names.empty() || relative.is_absolute()) return std::nullopt;
    Descriptor open(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (size_t i = 0; i < names.size() && open.Get() >= 0; ++i) {
        const std::string& name = names[i].native();
        if (name.empty() || name == "." || name == "..") return std::nullopt;
        // Not blocking, so that a pipe put in the file's place cannot hold the caller up before it is refused.
        const int kind = i + 1 < names.size() ? O_DIRECTORY : O_NONBLOCK;
        open.Reset(::openat(open.Get(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | kind));
    }
    struct stat facts {};
    if (open.Get() < 0 || ::fstat(open.Get(), &facts) != 0 || !S_ISREG(facts.st_mode)) return std::nullopt;
    if (facts.st_size < 0 || static_cast<uint64_t>(facts.st_size) > most) return std::nullopt;

    Bytes bytes(static_cast<size_t>(facts.st_size));
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t count = ::pread(open.Get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return std::nullopt;
        done += static_cast<size_t>(count);
    }
    return bytes;
}

namespace {

/// Asks the system to put what it holds of an open file on the disk.
bool Sync(int descriptor) {
    return ::fsync(descriptor) == 0;
}

/// So that a rename in it survives a power cut. Folders that can't be opened for this, as on some file systems, are
/// left to the system.
void SyncFolder(const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    Sync(descriptor);
    ::close(descriptor);
}

/// The writer of a draft named "NAME.PID-SERIAL.tmp", or nothing when the name is not one of a draft.
std::optional<pid_t> WriterOf(const std::string& name) {
    constexpr std::string_view kEnd = ".tmp";
    if (!name.ends_with(kEnd)) return std::nullopt;
    const std::string_view rest = std::string_view(name).substr(0, name.size() - kEnd.size());
    const size_t dot = rest.rfind('.');
    const size_t dash = rest.rfind('-');
    if (dot == 0 || dot == std::string_view::npos || dash == std::string_view::npos || dash < dot) return std::nullopt;
    const auto pid = Text::ParseExact<pid_t>(rest.substr(dot + 1, dash - dot - 1));
    const auto serial = Text::ParseExact<unsigned>(rest.substr(dash + 1));
    if (!pid || *pid <= 0 || !serial) return std::nullopt;
    return pid;
}

/// A process that died while writing, as when it was killed, leaves its draft, which nobody will rename. The first
/// write of each run into a folder removes the drafts there of writers that are gone. One whose number now belongs to
/// another process is left for a later run.
void RemoveDeadDrafts(const std::filesystem::path& folder) {
    static std::mutex mutex;
    static std::set<std::filesystem::path> swept;
    {
        const std::scoped_lock lock(mutex);
        if (!swept.insert(folder).second) return;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
        const std::optional<pid_t> writer = WriterOf(entry.path().filename().string());
        if (!writer || *writer == getpid() || !entry.is_regular_file(error)) continue;
        if (::kill(*writer, 0) != 0 && errno == ESRCH) std::filesystem::remove(entry.path(), error);
    }
}

}  // namespace

void Write(const std::filesystem::path& path, ByteSpan bytes) {
    static std::atomic<unsigned> serial;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    RemoveDeadDrafts(path.parent_path());
    const std::string draft = fmt::format("{}.{}-{}.tmp", path.string(), getpid(), serial++);

    std::FILE* file = std::fopen(draft.c_str(), "wbe");
    const bool written = file && (bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file) == 1) &&
                         std::fflush(file) == 0 && Sync(fileno(file));
    const bool closed = file && std::fclose(file) == 0;
    if (written && closed && std::rename(draft.c_str(), path.c_str()) == 0) {
        SyncFolder(path.parent_path());
        return;
    }

    const int error = errno;
    std::remove(draft.c_str());
    throw std::system_error(error, std::generic_category(), "cannot write " + path.string());
}

bool Commit(const std::filesystem::path& from, const std::filesystem::path& to, std::error_code& error) {
    error.clear();
    const int descriptor = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = descriptor >= 0 && Sync(descriptor);
    if (!synced) error.assign(errno, std::generic_category());
    if (descriptor >= 0) ::close(descriptor);
    if (!synced) return false;
    std::filesystem::rename(from, to, error);
    if (error) return false;
    SyncFolder(to.parent_path());
    return true;
}

void Write(const std::filesystem::path& path, std::string_view text) {
    Write(path, AsBytes(text));
}

}  // namespace Engine::File
