#include "client/scenes/battle/import/SceneImportBase.h"

#include <algorithm>
#include <utility>

#include "client/data/records/Formatter.h"
#include "client/data/records/SceneRecords.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/boot/GameManager.h"
#include "client/resources/manager/ResourceLoader.h"
#include "engine/assets/TextAsset.h"

namespace GameFramework {

using Hzn::Framework::Managers::ResourceLoader;

void SceneImportBase::AddNode(std::shared_ptr<ISceneNodeImport> node) {
    if (std::ranges::find(m_ListNode, node) == m_ListNode.end()) m_ListNode.push_back(std::move(node));
}

LightingTarget SceneImportBase::NodeLighting() {
    return [weak = weak_from_this()]() -> Engine::Lighting& {
        const std::shared_ptr<SceneImportBase> self = weak.lock();
        return LightingOf(self ? self->m_lighting : LightingTarget());
    };
}

void SceneImportBase::Import(const std::string& sceneName) {
    Import(sceneName, nullptr);
}

void SceneImportBase::Import(const std::string& sceneName, DelegateSceneImportComplete complete) {
    // Every import builds its description from the start, so an import that this one replaces, finished or not,
    // leaves nothing of what it built: kept, that would stand beside the same objects built again.
    Clear();
    m_building = true;
    for (const std::shared_ptr<ISceneNodeImport>& node : m_ListNode) node->SetShown(true);
    m_CompleteCallback = std::move(complete);
    m_requestedName = sceneName;
    ReadSettings(sceneName);
}

void SceneImportBase::ReadSettings(const std::string& sceneName) {
    // An unreadable description builds nothing, rather than what an earlier one described.
    m_SceneDataSettings.reset();
    const std::string path = "Battle/" + sceneName + "/" + sceneName;
    // The nodes are built once the description is there: even this read may answer frames later, while another read
    // is loading its bundle. Only the latest import's description starts them.
    const int import = ++m_importCount;
    const auto arrive = [weak = weak_from_this(), path, import](std::shared_ptr<Engine::TextAsset> file, int) {
        const std::shared_ptr<SceneImportBase> self = weak.lock();
        if (!self || import != self->m_importCount) return;
        if (!file) {
            Debug::LogError("battle scene description missing: " + path);
        } else {
            try {
                self->m_SceneDataSettings = std::make_shared<const Data::SceneDataSettings>(
                    Data::Deserialize<Data::SceneDataSettings>(file->Data()));
            } catch (const Data::RecordError& error) {
                Debug::LogError("battle scene description unreadable: " + path + ": " + error.what());
            }
        }
        self->__ImportNextNode(0, import);
    };
    const int request = ResourceLoader::ReadSimpleResSync<Engine::TextAsset>(nullptr, path, arrive);
    if (request == 0) arrive(nullptr, 0);
}

void SceneImportBase::__ImportNextNode(size_t index, int import) {
    // An import asked for again while this one builds takes its place: what is left of this one is not built, and it
    // does not call back.
    if (import != m_importCount) return;
    if (index >= m_ListNode.size()) {
        m_building = false;
        if (m_hidden) SetShown(false);
        const std::string name = m_SceneDataSettings ? m_SceneDataSettings->sceneName : m_requestedName;
        if (m_CompleteCallback) m_CompleteCallback(name);
        return;
    }
    const Engine::Handle<GameManager> host = GameManager::Instance();
    if (!host) throw std::logic_error("a scene import needs the game manager to space its steps");
    // On the frames' own clock: the spacing only lets frames pass, and a battle must load while the scripts hold game
    // time still.
    const auto step = [weak = weak_from_this(), index, import] {
        const std::shared_ptr<SceneImportBase> self = weak.lock();
        if (!self || import != self->m_importCount) return;
        self->m_ListNode[index]->Import(self->m_SceneDataSettings, [weak, index, import] {
            if (const std::shared_ptr<SceneImportBase> again = weak.lock()) again->__ImportNextNode(index + 1, import);
        });
    };
    host->CallAfter("SceneImport", kNodeSpacing, step, Engine::CallClock::Unscaled);
}

void SceneImportBase::SetShown(bool shown) {
    m_hidden = !shown;
    if (m_building) return;
    for (const std::shared_ptr<ISceneNodeImport>& node : m_ListNode) node->SetShown(shown);
}

void SceneImportBase::Clear() {
    for (const std::shared_ptr<ISceneNodeImport>& node : m_ListNode) node->Clear();
}

}  // namespace GameFramework
