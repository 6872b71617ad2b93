/*
 * Declares the pre-update functions on the helper scope although they live in a namespace of their
 * own. Three get longer script names, so Start becomes PreUpdateGameStart;
 * SetPreDownloadUpdateState keeps its name.
 */
#include "client/bindings/LuaHelperTheme.h"
#include "client/resources/update/PreUpdateManasger.h"

namespace {

namespace PreUpdate = GameFramework::PreUpdateManasger;

const LuaHelperTheme kTheme([](ScopeBinder helper) {
    helper.Function("PreUpdateGameStart", &PreUpdate::Start)
        .Function("GetPreUpdateGameAllResourceSize", &PreUpdate::GetAllResourceSize)
        .Function("GetPreUpdateGameNeedDownloadSize", &PreUpdate::GetNeedDownloadSize)
        .Function("SetPreDownloadUpdateState", &PreUpdate::SetPreDownloadUpdateState);
});

}  // namespace
