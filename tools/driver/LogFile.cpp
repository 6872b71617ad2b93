#include "tools/driver/LogFile.h"

namespace Driver {
namespace {

constexpr const char* kLabels[] = {"error: ", "assertion: ", "warning: ", "", "exception: "};

}  // namespace

LogFile::LogFile(const std::filesystem::path& path) : m_file(std::make_shared<std::ofstream>(path, std::ios::trunc)) {
    if (!*m_file) return;
    // The file is written under the log's own lock, one entry at a time, and flushed so that a crash leaves it whole.
    m_listener = std::make_unique<Engine::Log::Listener>([file = m_file](const Engine::LogEntry& entry) {
        *file << kLabels[static_cast<int>(entry.kind)] << entry.text << '\n';
        if (!entry.stack.empty()) *file << entry.stack << '\n';
        file->flush();
    });
}

}  // namespace Driver
