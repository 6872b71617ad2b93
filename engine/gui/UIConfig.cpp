/*
 * Puts all the settings and service delegates back to their initial values, so a game must set
 * them again afterwards.
 */
#include "engine/gui/UIConfig.h"

namespace Engine::Gui {

void UIConfig::Reset() {
    defaultFont.clear();
    modalColor = kModalColor;
    popupMenu.clear();
    playSound = nullptr;
    loadPackage = nullptr;
    unloadPackage = nullptr;
    routineHost = nullptr;
    visibleHeight = nullptr;
}

}  // namespace Engine::Gui
