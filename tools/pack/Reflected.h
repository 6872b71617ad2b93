#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "tools/pack/Import.h"

namespace Pack {

/// A JSON source in which every text that starts with "./" or "../" has become the complete path.
nlohmann::ordered_json ReadWithCompletePaths(Import& import, const std::string& path);

/// The stored form of a template or a data asset. It is checked by loading it as the client will, which also finds
/// the assets that it refers to.
Engine::AssetWriter StoreReflected(Import& import, std::string_view kind, const nlohmann::ordered_json& record);

/// Imports a JSON source as a data asset of the given class, or, with none given, of the one that it names.
void ImportDataAsset(Import& import, std::string_view className);

}  // namespace Pack
