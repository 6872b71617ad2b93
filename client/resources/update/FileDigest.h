#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Hzn::Framework::Managers {

/// The MD5 of a file, worked out on a thread of its own, since a large file would cost frames. Its owner polls it from
/// the main thread. Destroying it never waits: the thread, which holds only its own state, stops at its next piece.
class FileDigest {
public:
    explicit FileDigest(std::filesystem::path file);
    FileDigest(const FileDigest&) = delete;
    FileDigest& operator=(const FileDigest&) = delete;
    ~FileDigest();

    /// Runs on each digest's own thread before it reads its file, as a slow or stalled disk would; tests use it.
    static void SetBeforeRead(std::function<void()> hook);

    bool IsDone() const;
    /// 32 lower-case digits, once done. Throws `std::runtime_error` when the file could not be read.
    std::string Result() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace Hzn::Framework::Managers
