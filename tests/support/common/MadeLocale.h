#pragma once

#include <string>
#include <string_view>

#include "engine/base/TemporaryFolder.h"

namespace Testing {

/// A locale made for a test in a folder of its own and found by its name, such as "de_DE.UTF-8", while this lives.
/// Every category of the C library goes back to "C" when it goes. `Made()` is false where the machine cannot make one;
/// tests skip there.
class MadeLocale {
public:
    /// `language` is a source locale's name, such as "de_DE" or "tr_TR"; `charset` one of the C library's, such as
    /// "ISO-8859-1", whose letters above 127 are single bytes.
    explicit MadeLocale(std::string_view language, std::string_view charset = "UTF-8");
    ~MadeLocale();
    MadeLocale(const MadeLocale&) = delete;
    MadeLocale& operator=(const MadeLocale&) = delete;

    bool Made() const { return m_made; }
    const std::string& Name() const { return m_name; }

private:
    Engine::TemporaryFolder m_folder;
    std::string m_name;
    bool m_made = false;
};

/// While it lives, what the code under test looks up of a made locale for itself (through newlocale, which keeps a
/// copy of LOCPATH that it never frees) is not taken for a leak of ours.
class LocaleLookups {
public:
    LocaleLookups();
    ~LocaleLookups();
    LocaleLookups(const LocaleLookups&) = delete;
    LocaleLookups& operator=(const LocaleLookups&) = delete;
};

}  // namespace Testing
