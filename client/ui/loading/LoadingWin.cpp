/*
 * Shows the loading window and moves its bar once per Update. The first Update after StartLoading
 * reports the screen as covered; later ones raise the bar, which stops at 90 until m_autoFinish is
 * set, by the caller or by StopLoading. At 100 the window closes and the second half is reported.
 * The steps also run when no window could be made, so callers still get their callbacks.
 */
#include "client/ui/loading/LoadingWin.h"

#include "client/resources/manager/ResourceLoader.h"
#include "client/ui/shell/UIManager.h"
#include "engine/gui/display/SceneObjectWrapper.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/widgets/Graph.h"
#include "engine/gui/widgets/ProgressBar.h"
#include "engine/gui/widgets/Root.h"
#include "engine/gui/widgets/Window.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;
using namespace Engine::Gui;
using Hzn::Framework::Managers::ResourceLoader;

namespace {

// Counted in updates, not in time: from 0 the bar reaches 90 on the 15th update. Once released it
// goes to 96 and then 102, which ends it.
constexpr double kProgressPerFrame = 6;
constexpr double kWaitingProgress = 90;
constexpr double kFullProgress = 100;
/// The height in design units that backdrops are authored for.
constexpr float kBackdropHeight = 693;

// Null when there is no window, so callers need just one test.
template <class T>
std::shared_ptr<T> PartOf(const std::shared_ptr<Gui::Window>& window, std::string_view name) {
    return window ? window->ContentPane()->GetChild<T>(name) : nullptr;
}

}  // namespace

// A window that is still there is used again. The progress goes back to 0 before the window shows,
// so an old value is never seen.
void LoadingWin::FirstHalfBegin() {
    const auto content = m_window ? nullptr : Package::CreateObject<Gui::Component>("Loading", "Loading_transfer");
    if (content) {
        m_window = std::make_shared<Gui::Window>();
        m_window->SetContentPane(content);
        m_window->SetSortingOrder(UIManager::kTopmost);
        UIManager::FitWindow(*m_window);
        m_window->AddRelation(Root::Instance(), RelationType::Size);
    }
    m_isOpen = true;
    m_reportedCovered = false;
    m_progress = 0;
    ShowProgress();
    VisibleLoading(true);
}

// While the screen is open this just lifts the limit, and Update does the rest. If it has already
// closed, no Update would report the end, so it is reported here.
void LoadingWin::LastHalfBegin() {
    m_autoFinish = true;
    if (!m_isOpen) LastHalfComplete();
}

void LoadingWin::Update() {
    if (!m_isOpen) return;
    m_progress += kProgressPerFrame;
    // The window has been drawn once, so the slow work may begin.
    if (!std::exchange(m_reportedCovered, true)) return FirstHalfComplete();
    if (!m_autoFinish) m_progress = std::min(m_progress, kWaitingProgress);
    ShowProgress();
    if (m_progress >= kFullProgress) OnHideLoading();
}

void LoadingWin::ShowProgress() {
    if (const auto bar = PartOf<ProgressBar>(m_window, "n5")) bar->SetValue(m_progress);
}

void LoadingWin::OnHideLoading() {
    // Closed before reporting, so a callback that starts a new loading doesn't have its window
    // taken away afterwards.
    Close();
    LastHalfComplete();
}

void LoadingWin::Close() {
    m_isOpen = false;
    if (const auto window = std::exchange(m_window, nullptr)) window->Dispose();
}

void LoadingWin::SetBackGround(const std::vector<std::string>& urls) {
    LoadingBase::SetBackGround(urls);
    const auto holder = PartOf<Graph>(m_window, "roleImg");
    if (!holder || m_bgUrl.empty()) return;
    // The window may have closed by the time the backdrop arrives. The weak pointer shows that,
    // and the backdrop is then destroyed, as no graph will take it.
    const auto show = [weak = std::weak_ptr(holder)](Handle<SceneObject> backdrop, int) {
        const auto graph = weak.lock();
        if (!backdrop || !graph || graph->IsDestroyed()) return Destroy(backdrop);
        graph->SetNativeObject(std::make_shared<SceneObjectWrapper>(backdrop));
        // Scaled by height alone: a holder 1386 units high gives a scale of 2 on all axes.
        backdrop->GetTransform().SetLocalScale(Vector3(graph->Height() / kBackdropHeight));
    };
    ResourceLoader::ReadSimpleResSync<SceneObject>(holder, m_bgUrl, show);
}

void LoadingWin::SetLoadingTitle(const std::vector<std::string>& tips) {
    const auto text = PartOf<Widget>(m_window, "txtTips");
    if (text && !tips.empty()) text->SetText(AnyOf(tips));
}

void LoadingWin::VisibleLoading(bool visible) {
    if (m_window) visible ? m_window->Show() : m_window->Hide();
}

}  // namespace GameFramework
