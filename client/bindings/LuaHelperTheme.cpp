/*
 * Gathers the functions that theme objects hand over during static initialisation and runs them
 * all on one library when Register is called, which must come after the last theme is built.
 */
#include "client/bindings/LuaHelperTheme.h"

#include <vector>

namespace {

std::vector<LuaHelperTheme::Members>& Themes() {
    // A function-local static is built at first use, so a theme in another file can add itself
    // before this file's own globals exist.
    static std::vector<LuaHelperTheme::Members> themes;
    return themes;
}

}  // namespace

LuaHelperTheme::LuaHelperTheme(Members members) {
    Themes().push_back(members);
}

namespace GameFramework_Tool_LuaHelperWrap {

void Register(Binder& lua) {
    const ScopeBinder helper = lua.Library("LuaHelper");
    for (const LuaHelperTheme::Members addMembers : Themes()) addMembers(helper);
}

const Wrap kWrap("GameFramework.Tool", "LuaHelper", &Register);

}  // namespace GameFramework_Tool_LuaHelperWrap
