/*
 * Gathers log entries through a listener into a list under a mutex, and answers questions from
 * copies of that list, so logging threads wait no longer than one copy takes.
 */
#include "tests/support/common/LogCapture.h"

#include "engine/base/Text.h"

namespace Testing {

using namespace Engine;

// The header declares the listener last, so it is made after the mutex and the list that it uses,
// and goes before them.
LogCapture::LogCapture()
    : m_listener([this](const LogEntry& entry) {
          const std::scoped_lock lock(m_mutex);
          m_entries.push_back(entry);
      }) {}

std::vector<LogEntry> LogCapture::Entries() const {
    const std::scoped_lock lock(m_mutex);
    return m_entries;
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> errors;
    for (const LogEntry& entry : Entries()) {
        if (entry.kind != LogKind::Info && entry.kind != LogKind::Warning) errors.push_back(entry.text);
    }
    return errors;
}

int LogCapture::Count(std::string_view part) const {
    int count = 0;
    // A match adds 1 per entry, however often the part occurs in its text.
    for (const LogEntry& entry : Entries()) count += Text::Contains(entry.text, part);
    return count;
}

void LogCapture::Clear() {
    const std::scoped_lock lock(m_mutex);
    m_entries.clear();
}

}  // namespace Testing
