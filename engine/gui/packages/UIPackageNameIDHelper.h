#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/base/Delegate.h"

namespace Engine::Gui {

struct UIPackageNameID {
    std::string packageName;
    std::string packageID;

    void Reflect(Fields& fields);
};

/// Every package of the game, loaded or not.
class UIPackageNameIDAsset : public DataAsset {
public:
    static constexpr std::string_view kPath = "GUI/UIPackageNameIDAsset";

    std::vector<UIPackageNameID> packages;

    void Reflect(Fields& fields) override;
};

/// Knows the name that goes with each package id, so that a URL of either form can load its package.
class UIPackageNameIDHelper {
public:
    using Receiver = std::function<void(std::shared_ptr<UIPackageNameIDAsset>)>;

    /// Empty again after the scene is reset.
    static UIPackageNameIDHelper& Instance();

    /// The game's way of reading an asset by its path.
    Delegate<void(const std::string&, Receiver)> readAsset;
    /// Replaces the tables when the asset arrives. The first entry for a name, or an id, wins.
    void LoadIDNameTable();

    std::optional<std::string> getPackageID(const std::string& name) const;
    std::optional<std::string> getPackageName(const std::string& id) const;
    std::optional<std::string> getPackageNameByUrl(std::string_view url) const;

    std::map<std::string, std::string> packageName2ID;
    std::map<std::string, std::string> packageID2Name;
};

}  // namespace Engine::Gui
