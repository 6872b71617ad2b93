#include "client/platform/device/CheckScreenOrientation.h"

#include "client/platform/device/ScreenOrientationTool.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

namespace {
const Engine::ComponentClass<CheckScreenOrientation> kRegistered;
}

void CheckScreenOrientation::ScreenOrientationChange(Engine::ScreenOrientation orientation) {
    if (orientation == ScreenOrientationTool::CurrentOrientation()) return;
    ScreenOrientationTool::CheckScreenOrientationChange(orientation);
}

void CheckScreenOrientation::Reflect(Engine::Fields& fields) {
    fields("openGM", openGM);
}

}  // namespace GameFramework
