#include "tools/driver/LogFile.h"

#include <cstdio>

#include <fmt/format.h>

namespace Driver {
namespace {

constexpr const char* kLabels[] = {"error: ", "assertion: ", "warning: ", "", "exception: "};

std::string Line(const Engine::LogEntry& entry) {
    return fmt::format("{}{}\n{}{}", kLabels[static_cast<int>(entry.kind)], entry.text, entry.stack,
                       entry.stack.empty() ? "" : "\n");
}

}  // namespace

LogFile::LogFile(const std::filesystem::path& path, bool echoErrors)
    : m_file(std::make_shared<std::ofstream>(path, std::ios::trunc)) {
    if (!*m_file) return;
    // The file is written under the log's own lock, one entry at a time, and flushed so that a crash leaves it whole.
    m_listener = std::make_unique<Engine::Log::Listener>([file = m_file, echoErrors](const Engine::LogEntry& entry) {
        const std::string line = Line(entry);
        *file << line;
        file->flush();
        if (echoErrors && entry.kind != Engine::LogKind::Info && entry.kind != Engine::LogKind::Warning) {
            std::fwrite(line.data(), 1, line.size(), stderr);
        }
    });
}

std::unique_ptr<LogFile> KeepLog(const std::filesystem::path& path, bool headless, bool verbose) {
    using Engine::Log::Echo;
    if (verbose) {
        Engine::Log::SetEcho(Echo::Everything);
        return nullptr;
    }
    // With no file to keep the log, its problems come here, in a window as off-screen, so that none goes unseen.
    Engine::Log::SetEcho(Echo::Problems);
    if (path.empty()) return nullptr;
    auto file = std::make_unique<LogFile>(path, headless);
    if (!file->IsOpen()) {
        fmt::print(stderr, "The log cannot be written to {}, so it is left out.\n", path.string());
        return nullptr;
    }
    Engine::Log::SetEcho(Echo::Nothing);
    const char* said = headless ? "The game plays off-screen. Its log is in {}, and only errors are shown here; "
                                  "--verbose prints it all.\n"
                                : "The game is open in its window. Its log is in {}; --verbose prints it here.\n";
    fmt::print(stderr, fmt::runtime(said), path.string());
    return file;
}

}  // namespace Driver
