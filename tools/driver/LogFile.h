#pragma once

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/base/Log.h"

namespace Driver {

/// Keeps the process's log in a file, each entry as standard error would print it, for as long as it lives. A player
/// in a window sees the file's name and not the client's developer lines.
class LogFile {
public:
    /// Starts the file afresh. Check `IsOpen`: a file that can't be written leaves the log as it was.
    explicit LogFile(const std::filesystem::path& path);

    bool IsOpen() const { return m_listener != nullptr; }

private:
    std::shared_ptr<std::ofstream> m_file;
    std::unique_ptr<Engine::Log::Listener> m_listener;
};

}  // namespace Driver
