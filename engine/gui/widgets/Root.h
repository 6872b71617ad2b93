#pragma once

#include "engine/gui/widgets/Component.h"

namespace Engine::Gui {

class Graph;
class Window;

/// Which side of the design size fills the screen. With the first, all of the design size shows.
enum class ScreenMatchMode { MatchWidthOrHeight, MatchWidth, MatchHeight };

/// The stage's one widget, and the parent of all windows and popups. It is scaled so that its children work in design
/// units. Its size is in those units too, but its position is in pixels.
class Root : public Component {
public:
    static Root& Instance();
    static bool Exists();

    /// Until this is called, a design unit is a pixel. On a screen that stands the other way, the sides are swapped.
    void SetContentScaleFactor(Vector2 designSize, ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight);
    /// Sets scale and size from the screen's size. The stage does so whenever that changes.
    void ApplyContentScaleFactor();
    /// Pixels to the design unit.
    float ContentScaleFactor() const { return m_scaleFactor; }

    std::shared_ptr<Window> TopWindow() const;
    bool HasModalWindow() const;
    void CloseAllWindows();

    /// Shows a widget above everything until something outside it is touched. It goes below the target, or above
    /// where there is no room; without one, at the touch.
    void ShowPopup(const std::shared_ptr<Widget>& popup, const std::shared_ptr<Widget>& target = nullptr);
    /// Also hides those that were shown after it; without one, all.
    void HidePopup(const std::shared_ptr<Widget>& popup = nullptr);
    bool HasPopup() const;
    /// Whether the present touch hid it, so that the click which ends that touch need not show it again.
    bool WasJustDismissed(const Widget& popup) const;

    // For the stage and for windows.
    void DismissPopups(const DisplayObject& touched);
    void PlaceModalLayer();

protected:
    void OnChildrenReordered() override { PlaceModalLayer(); }
    void OnSizeChanged() override;

private:
    std::shared_ptr<Window> TopModalWindow() const;

    Vector2 m_designSize{0, 0};
    ScreenMatchMode m_matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float m_scaleFactor = 1;
    std::vector<std::weak_ptr<Widget>> m_popups;
    std::vector<std::weak_ptr<Widget>> m_dismissed;
    std::shared_ptr<Graph> m_modalLayer;
    bool m_isPlacingModalLayer = false;
};

}  // namespace Engine::Gui
