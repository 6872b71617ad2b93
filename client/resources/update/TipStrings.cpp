/*
 * Turns message ids into wording and fills values into it. The accessors in the header go through
 * Text, which asks the language manager at each call and stores nothing here, so a change of
 * language shows in the next text fetched.
 */
#include "client/resources/update/TipStrings.h"

#include <stdexcept>

#include "client/data/language/LanguageManager.h"
#include "client/framework/boot/Debug.h"

namespace Hzn::Framework {

const TipStrings& TipStrings::Instance() {
    // Built on the first call and shared from then on; the language guarantees a single
    // construction even if several threads arrive at once.
    static const UpdateErrorStrings_CN instance;
    return instance;
}

std::string TipStrings::ServerStateText(int status) const {
    switch (status) {
        case 1:
            return strServerState_1();
        case 2:
            return strServerState_2();
        case 3:
            return strServerState_3();
        case 4:
            return strServerState_4();
        case 5:
            return strServerState_5();
        case 6:
            return strServerState_6();
        case 7:
            return strServerState_7();
        case 8:
            return strServerState_8();
        case 9:
            return strServerState_9();
        case 10:
            return strServerState_10();
        case 100:
            return strServerState_100();
        case 1000:
            return strServerState_1000();
        // A code without a case of its own, such as 0 or 11, still gets a wording.
        default:
            return strServerState_default();
    }
}

std::string TipStrings::FillList(const std::string& pattern, std::span<const std::string> values) {
    try {
        return Engine::Text::FormatList(pattern, values);
    } catch (const std::invalid_argument& error) {
        Debug::LogWarning(std::string("A text of the language tables can't be filled in: ") + error.what());
        return pattern;
    }
}

std::string TipStrings::Text(std::uint32_t id) {
    return GameFramework::Data::LanguageManager::ResourcesInstance()->Str(id);
}

}  // namespace Hzn::Framework
