#pragma once

#include <cstdint>
#include <string>

#include "client/data/records/Record.h"
#include "engine/base/OrderedMap.h"

namespace GameFramework::Data {

/// The string table of one language.
struct LanguageContent {
    Engine::OrderedMap<std::uint32_t, std::string> language;  ///< By text id.
    Engine::OrderedMap<std::string, std::string> uiLanguage;  ///< By "<package item id>-<element id>".
    RECORD_FIELDS(Class, language, uiLanguage)
};

}  // namespace GameFramework::Data
