#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace Testing {

/// Sets an environment variable, or clears it for nullptr, and puts it back when it goes.
class SetVariable {
public:
    SetVariable(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~SetVariable() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }
    SetVariable(const SetVariable&) = delete;
    SetVariable& operator=(const SetVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

}  // namespace Testing
