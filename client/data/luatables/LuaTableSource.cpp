/*
 * Fetches the Lua source of a data table as one string. GetTextString builds the table's path and
 * reads it as a plain file, or in bundle mode hands it to GetLuaText, which derives the bundle
 * from the path and leaves the search inside it to LoadFromBundle. A bundle or asset that is not
 * found comes back as an empty optional, which GetTextString turns into a ParseError.
 */
#include <algorithm>

#include <fmt/format.h>

#include "client/data/language/LanguageManager.h"
#include "client/data/luatables/LuaCellReaders.h"
#include "client/data/luatables/LuaTableText.h"
#include "client/framework/lua/LuaResLoader.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/resources/update/AssetBundleUtility.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/File.h"

namespace GameFramework::Data::LuaConfigParser {
namespace {

using namespace Hzn::Framework::Managers;

std::optional<std::string> LoadFromBundle(const std::string& fileName, const std::string& bundlePath) {
    const std::shared_ptr<Engine::Bundle> bundle = LuaResLoader::Instance()->OpenBundle(bundlePath);
    if (!bundle) return std::nullopt;

    const std::vector<std::string> names = bundle->AssetNames();
    // The first asset whose name contains the file name is taken; without one, the file name
    // itself is tried.
    const auto name =
        std::ranges::find_if(names, [&](const auto& each) { return Engine::Text::Contains(each, fileName); });
    const auto asset = bundle->Fetch<Engine::TextAsset>(name == names.end() ? fileName : *name);
    if (!asset) return std::nullopt;

    // Copied out first, because the asset is destroyed before the text is returned.
    std::string text(asset->Text());
    asset->Destroy();
    return text;
}

}  // namespace

std::string GetTextString(const std::string& tableName) {
    const std::string file = fmt::format("{}{}{}{}", LanguageManager::CurrentConRoot, DataPath, tableName, ConfigExt);
    std::optional<std::string> text =
        ResourceMgr::IS_AB_MODE
            ? GetLuaText(file)
            : Engine::File::ReadText(fmt::format("{}Config/{}", AssetBundleUtility::AssetsRoot, file));
    if (!text) throw ParseError("the data table " + file + " is missing");
    return std::move(*text);
}

std::optional<std::string> GetLuaText(std::string_view fileName) {
    std::string name = Engine::Text::ToLower(fileName);
    if (!name.ends_with(ConfigExt)) name += ConfigExt;
    if (name.starts_with('/')) return LoadFromBundle(name, name);

    // The first folder picks the bundle: "Lang/DataTable/Item" is sought as
    // "lang/datatable/item.lua" in "lua/lang", and a name without a folder in "lua/external".
    const std::size_t slash = name.find('/');
    const std::string bundleName = "lua/" + (slash == name.npos ? "external" : name.substr(0, slash));
    return LoadFromBundle(name, ResourceLoader::AssetBundleName2FilePath(bundleName));
}

}  // namespace GameFramework::Data::LuaConfigParser
