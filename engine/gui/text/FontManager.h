#pragma once

#include "engine/base/Delegate.h"
#include "engine/gui/text/Font.h"

/// Finds fonts by name. It forgets everything when the scene is reset.
namespace Engine::Gui::FontManager {

/// Under its own name, and under the alias if there is one.
void RegisterFont(const std::shared_ptr<Font>& font, const std::string& alias = {});
bool IsRegistered(const std::string& name);

/// Never null. A name is, in this order: registered; the URL of a package's font; a built-in resource, directly or
/// below "Fonts/"; an installed family. The font for any other, as for the empty name, is UIConfig::defaultFont, and
/// does not bear the name that was asked for.
std::shared_ptr<Font> GetFont(const std::string& name);

/// Gets the authored font name of every text that is set up from a package, and gives the one to use.
void SetReplacementHook(Delegate<std::string(const std::string&)> hook);
std::string Replace(const std::string& name);

}  // namespace Engine::Gui::FontManager
