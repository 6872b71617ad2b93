/*
 * Compiles a locale into a temporary folder, points LOCPATH there while the object lives, and
 * separately keeps the leak check quiet during lookups.
 */
#include "tests/support/common/MadeLocale.h"

#include <clocale>
#include <cstdlib>

#include <fmt/format.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Testing {

MadeLocale::MadeLocale(std::string_view language, std::string_view charset)
    : m_name(fmt::format("{}.{}", language, charset)) {
    const std::string command =
        fmt::format("localedef -i {} -f {} '{}' >/dev/null 2>&1", language, charset, (m_folder / m_name).string());
    // After a failure here LOCPATH is untouched and Made() stays false.
    if (std::system(command.c_str()) != 0) return;
    setenv("LOCPATH", m_folder.Path().c_str(), 1);
    // Asked through setlocale: newlocale keeps a copy of LOCPATH that it never frees.
    m_made = std::setlocale(LC_ALL, m_name.c_str()) != nullptr;
    // The call above was a trial: the test starts in "C" and picks the locale by name itself.
    std::setlocale(LC_ALL, "C");
}

MadeLocale::~MadeLocale() {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
}

LocaleLookups::LocaleLookups() {
#if defined(__SANITIZE_ADDRESS__)
    // Leak checking is switched off per thread and by nested count, so this must pair with the
    // destructor on the same thread.
    __lsan_disable();
#endif
}

LocaleLookups::~LocaleLookups() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
}

}  // namespace Testing
