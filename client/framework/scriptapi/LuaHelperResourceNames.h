#pragma once

#include <string>

/// What the numbers of the resource table stand for. An unknown id gives the empty text.
namespace GameFramework::Tool::LuaHelper {

std::string GetResourceFullPath(int resId);
std::string GetResourceName(int characterId);
/// The table's bundle, or where it names none the one that the dependency index has for the asset.
std::string GetResourceBundleName(int characterId);

/// Whether resources come from bundles, as they do outside development.
bool is_AbMode();

/// Multiplies the time for which an unused UI package stays loaded.
void UIRegisterUnloadSpeed(const std::string& packageName, int level);

}  // namespace GameFramework::Tool::LuaHelper
