#pragma once

#include "client/ui/loading/LoadingBase.h"

namespace Engine::Gui {
class Window;
}

namespace GameFramework {

/// The full loading screen: a backdrop, a tip, and a bar that climbs to 90, waits for `StopLoading` and runs out.
class LoadingWin : public LoadingBase {
public:
    LoadingWin() : LoadingBase(SceneLoadingType::Loading) {}
    void Update() override;
    void SetBackGround(const std::vector<std::string>& urls) override;
    void SetLoadingTitle(const std::vector<std::string>& tips) override;
    void VisibleLoading(bool visible) override;

    /// Null while it is closed.
    const std::shared_ptr<Engine::Gui::Window>& GetWindow() const { return m_window; }

private:
    void FirstHalfBegin() override;
    void LastHalfBegin() override;
    void Close() override;
    void ShowProgress();
    void OnHideLoading();

    std::shared_ptr<Engine::Gui::Window> m_window;
    double m_progress = 0;
    bool m_isOpen = false;
    bool m_reportedCovered = false;
};

}  // namespace GameFramework
