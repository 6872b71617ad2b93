/*
 * Keeps two tables, from package name to id and back, that tell Package which package to load for
 * an id or a URL. LoadIDNameTable fills them from an asset; until it has, and after a scene reset,
 * lookups by id or name find nothing. URLs that spell out the package's name need no table.
 */
#include "engine/gui/packages/UIPackageNameIDHelper.h"

#include "engine/gui/packages/Package.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"

namespace Engine::Gui {
namespace {

const DataClass<UIPackageNameIDAsset> kRegistered;
const FrameHook kResetHook(FramePhase::Reset, [] { UIPackageNameIDHelper::Instance() = {}; });

std::optional<std::string> LookUp(const std::map<std::string, std::string>& table, const std::string& key) {
    const auto found = table.find(key);
    return found == table.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace

void UIPackageNameID::Reflect(Fields& fields) {
    fields("packageName", packageName);
    fields("packageID", packageID);
}

void UIPackageNameIDAsset::Reflect(Fields& fields) {
    fields("packages", packages);
}

UIPackageNameIDHelper& UIPackageNameIDHelper::Instance() {
    static UIPackageNameIDHelper instance;
    return instance;
}

void UIPackageNameIDHelper::LoadIDNameTable() {
    readAsset(std::string(UIPackageNameIDAsset::kPath), [](const std::shared_ptr<UIPackageNameIDAsset>& asset) {
        // The old tables are cleared only once the new asset is at hand, so a failed read leaves
        // them as they were.
        if (!asset) return;
        UIPackageNameIDHelper& helper = Instance();
        helper.packageName2ID.clear();
        helper.packageID2Name.clear();
        for (const auto& [name, id] : asset->packages) {
            if (!name.empty() && !id.empty()) {
                // Pairs lacking a name or an id are skipped, and the first of a repeated name or
                // id is kept.
                helper.packageName2ID.emplace(name, id);
                helper.packageID2Name.emplace(id, name);
            }
        }
    });
}

std::optional<std::string> UIPackageNameIDHelper::getPackageID(const std::string& name) const {
    return LookUp(packageName2ID, name);
}

std::optional<std::string> UIPackageNameIDHelper::getPackageName(const std::string& id) const {
    return LookUp(packageID2Name, id);
}

std::optional<std::string> UIPackageNameIDHelper::getPackageNameByUrl(std::string_view url) const {
    const size_t slashes = url.find("//");
    if (slashes == std::string_view::npos) return std::nullopt;
    const size_t start = slashes + 2;
    if (const size_t slash = url.find('/', start); slash != std::string_view::npos)
        return std::string(url.substr(start, slash - start));
    if (url.size() <= Package::kUrlPrefix.size() + Package::kIdLength) return std::nullopt;
    return getPackageName(std::string(url.substr(Package::kUrlPrefix.size(), Package::kIdLength)));
}

}  // namespace Engine::Gui
