#pragma once

#include "client/bindings/Wrap.h"

/// One theme's share of the library `GameFramework.Tool.LuaHelper`. Define one at namespace scope in the theme's file:
///
///     const LuaHelperTheme kTheme([](ScopeBinder helper) { helper.Function("AppQuit", &LuaHelper::AppQuit); });
class LuaHelperTheme {
public:
    using Members = void (*)(ScopeBinder helper);

    explicit LuaHelperTheme(Members members);
};
