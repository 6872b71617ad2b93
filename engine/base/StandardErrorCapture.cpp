#include "engine/base/StandardErrorCapture.h"

#include <sstream>
#include <utility>

#include <unistd.h>

namespace Engine {

// A file rather than a pipe: a library that writes more than a pipe holds would wait for ever for a reader.
StandardErrorCapture::StandardErrorCapture() {
    std::fflush(stderr);
    m_file = std::tmpfile();
    if (!m_file) return;
    m_saved = ::dup(STDERR_FILENO);
    if (m_saved < 0 || ::dup2(::fileno(m_file), STDERR_FILENO) < 0) {
        if (m_saved >= 0) ::close(m_saved);
        m_saved = -1;
        std::fclose(std::exchange(m_file, nullptr));
    }
}

StandardErrorCapture::~StandardErrorCapture() {
    Take();
}

std::vector<std::string> StandardErrorCapture::Take() {
    if (!m_file) return {};
    std::fflush(stderr);
    ::dup2(m_saved, STDERR_FILENO);
    ::close(std::exchange(m_saved, -1));

    std::string text;
    std::rewind(m_file);
    char buffer[4096];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;) text.append(buffer, count);
    std::fclose(std::exchange(m_file, nullptr));

    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace Engine
