#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Hzn::Framework::Managers {

/// The MD5s of files, worked out one after another on a thread of their own, since a large file would cost frames and
/// a small one costs less to digest than a thread costs to start. Its owner polls it from the main thread. Destroying
/// it never waits: the thread, which holds only its own state, stops at its next piece.
class FileDigest {
public:
    explicit FileDigest(std::filesystem::path file);
    explicit FileDigest(std::vector<std::filesystem::path> files);
    FileDigest(const FileDigest&) = delete;
    FileDigest& operator=(const FileDigest&) = delete;
    ~FileDigest();

    /// Runs on each digest's own thread before it reads each file, as a slow or stalled disk would; tests use it.
    static void SetBeforeRead(std::function<void()> hook);

    bool IsDone() const;
    /// The digest of the file at `index`, in 32 lower-case digits, once all are done. Throws `std::runtime_error` when
    /// that file could not be read.
    std::string Result(std::size_t index = 0) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace Hzn::Framework::Managers
