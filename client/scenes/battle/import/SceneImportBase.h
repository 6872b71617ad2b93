#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/scenes/battle/import/ISceneNodeImport.h"

namespace GameFramework {

/// Reads the description of a named scene ("Battle/<scene>/<scene>") and hands it to its node importers one after
/// another, each at least 0.01 s of the frames' unscaled time after the one before, then calls back with the
/// description's scene name. A subclass fills the list in `_InitNode`. Owned by its scene controller; its delayed steps
/// end with it.
class SceneImportBase : public std::enable_shared_from_this<SceneImportBase> {
public:
    using DelegateSceneImportComplete = std::function<void(const std::string& sceneName)>;
    static constexpr float kNodeSpacing = 0.01f;

    virtual ~SceneImportBase() = default;

    /// Builds the list; call once, after construction, as `Create` does.
    void Initialise() { _InitNode(); }
    template <class T>
    static std::shared_ptr<T> Create() {
        auto importer = std::make_shared<T>();
        importer->Initialise();
        return importer;
    }

    /// Reads the description, and builds the nodes when it has come (or could not be read).
    void Import(const std::string& sceneName);
    void Import(const std::string& sceneName, DelegateSceneImportComplete complete);
    void Clear();

    /// The description last read; null when the latest could not be read.
    const std::shared_ptr<const Data::SceneDataSettings>& Settings() const { return m_SceneDataSettings; }
    const std::vector<std::shared_ptr<ISceneNodeImport>>& Nodes() const { return m_ListNode; }

    /// Where the light and lightmaps of the imports go from now on, also those that come late; empty for the engine's
    /// own lighting.
    void SetLightingTarget(LightingTarget target) { m_lighting = std::move(target); }
    /// Switches what the imports built off while its scene lies hidden beneath another, and on again as it was. An
    /// import under way builds on as if shown, as its later steps look for what the earlier ones made, and what it made
    /// goes off once it is done.
    void SetShown(bool shown);

    // Quality hooks that battles leave as they are.
    void ResetQuality() {}
    void ChangeQuality(int /*quality*/) {}

protected:
    virtual void _InitNode() {}
    /// Adding one that is already present does nothing.
    void AddNode(std::shared_ptr<ISceneNodeImport> node);
    /// For the node importers that light: the target set when they light, which outlives no importer.
    LightingTarget NodeLighting();

private:
    void ReadSettings(const std::string& sceneName);
    /// Step `index` of the import numbered `import`; nothing once a later import has begun.
    void __ImportNextNode(size_t index, int import);

    std::vector<std::shared_ptr<ISceneNodeImport>> m_ListNode;
    std::shared_ptr<const Data::SceneDataSettings> m_SceneDataSettings;
    DelegateSceneImportComplete m_CompleteCallback;
    LightingTarget m_lighting;
    bool m_hidden = false;
    /// From an import's start to its end.
    bool m_building = false;
    /// The name asked for, which completes an import whose description was unreadable.
    std::string m_requestedName;
    /// Imports begun, so that the description of an earlier one, answering late, and the steps of one that a later
    /// one replaced while it was building, build nothing.
    int m_importCount = 0;
};

}  // namespace GameFramework
