#pragma once

#include "client/ui/loading/LoadingBase.h"

namespace Engine::Gui {
class Window;
}

namespace GameFramework {

/// The light screen: an animated cover from the package that the caller names. It counts as covering at once.
class TransitionWin : public LoadingBase {
public:
    TransitionWin() : LoadingBase(SceneLoadingType::Transition) {}
    void SetBackGround(const std::vector<std::string>& urls) override;
    void VisibleLoading(bool visible) override;

    /// Null while it is closed.
    const std::shared_ptr<Engine::Gui::Window>& GetWindow() const { return m_window; }

private:
    void FirstHalfBegin() override;
    void LastHalfBegin() override;
    void Close() override;
    void LasyInit();

    std::shared_ptr<Engine::Gui::Window> m_window;
};

}  // namespace GameFramework
