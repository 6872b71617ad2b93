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
    /// Starts the file afresh; with `echoErrors` errors, assertions and exceptions are printed on standard error as
    /// well. Check `IsOpen`: a file that can't be written leaves the log as it was.
    explicit LogFile(const std::filesystem::path& path, bool echoErrors = false);

    bool IsOpen() const { return m_listener != nullptr; }

private:
    std::shared_ptr<std::ofstream> m_file;
    std::unique_ptr<Engine::Log::Listener> m_listener;
};

/// Sends the client's log where a player at the terminal wants it, and says where on standard error. With `verbose`
/// all of it is printed there. Otherwise the file, when one is named and can be written, keeps all of it, and the
/// terminal shows only errors off-screen and nothing in a window; without a file it shows errors and warnings, in a
/// window as off-screen. Keep what it gives for as long as the log should go to the file.
std::unique_ptr<LogFile> KeepLog(const std::filesystem::path& path, bool headless, bool verbose);

}  // namespace Driver
