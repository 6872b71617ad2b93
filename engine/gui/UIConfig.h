#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Delegate.h"
#include "engine/scene/Handle.h"

namespace Engine {
class ScriptComponent;
}

namespace Engine::Gui {

/// What the game tells the toolkit: its look, and the services that the toolkit cannot reach by itself.
struct UIConfig {
    /// The font of text that names none.
    static inline std::string defaultFont;
    /// Covers what lies below a modal window.
    static constexpr Color kModalColor{0, 0, 0, 0.55f};
    static inline Color modalColor = kModalColor;
    /// The URL of the component of popup menus and combo boxes that name none.
    static inline std::string popupMenu;

    /// Gets the sound id of a clicked button or clickable component, or its element id when it has none.
    static inline Delegate<void(const std::string&)> playSound;
    static void PlaySound(const std::string& id) { playSound(id); }

    /// Reads the named package at once, and adds it. Called when something needs a package that is not loaded.
    static inline Delegate<void(const std::string&)> loadPackage;
    /// Removes the named package and frees its bundles; behind Package::UnloadForce.
    static inline Delegate<void(const std::string&)> unloadPackage;
    /// What loaders' web requests run on. Without one they are not made.
    static inline Delegate<Handle<ScriptComponent>()> routineHost;
    /// The height in pixels that the on-screen keyboard leaves of the window, in place of the screen's own report.
    static inline Delegate<float()> visibleHeight;

    /// Back to the start, as when the scene is reset.
    static void Reset();
};

}  // namespace Engine::Gui
