#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace GameFramework {

namespace Data {
struct SceneDataSettings;
}

/// Fills one aspect of a battle ground's description from the laid-out scene; the counterpart of a node importer.
class ISceneNodeExport {
public:
    virtual ~ISceneNodeExport() = default;
    virtual void Export(Data::SceneDataSettings& settings) = 0;
};

/// The authoring side of battle grounds: describes the scene as it is laid out and writes the description where the
/// packer takes it from. It takes no part in the game. A subclass fills the list in `_InitNode`.
class SceneExportBase {
public:
    virtual ~SceneExportBase() = default;

    template <class T>
    static std::unique_ptr<T> Create() {
        auto exporter = std::make_unique<T>();
        static_cast<SceneExportBase&>(*exporter)._InitNode();
        return exporter;
    }

    /// A fresh description of the scene as it stands.
    Data::SceneDataSettings Describe(const std::string& sceneName) const;
    /// Writes it, MessagePack-encoded, to the data folder's "ResourcesAssets/Battle/NAME/NAME.bytes", and gives the
    /// path.
    std::filesystem::path Export(const std::string& sceneName) const;

protected:
    virtual void _InitNode() {}
    void AddNode(std::unique_ptr<ISceneNodeExport> node) { m_ListNode.push_back(std::move(node)); }

private:
    std::vector<std::unique_ptr<ISceneNodeExport>> m_ListNode;
};

/// The exporters of a battle ground, matching the battle importer's list.
class BattleSceneExport : public SceneExportBase {
protected:
    void _InitNode() override;
};

}  // namespace GameFramework
