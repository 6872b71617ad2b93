/*
 * Switches scene roots on and off to match the quality level, once at start and again at each
 * change. Every call sets all the roots afresh, so the result does not depend on the level before.
 */
#include "client/platform/quality/QualitySet.h"

#include "client/platform/quality/DeviceQuality.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

namespace {

const ComponentClass<QualitySet> kRegistered;

void Show(Handle<Transform> root, bool shown) {
    if (root) root->Owner().SetActive(shown);
}

}  // namespace

void QualitySet::Reflect(Fields& fields) {
    fields("PerfectRoot", PerfectRoot);
    fields("HighRoot", HighRoot);
    fields("MiddelRoot", MiddelRoot);
    fields("LowRoot", LowRoot);
    fields("EffRoot", EffRoot);
}

void QualitySet::OnStart() {
    DeviceQuality::Instance().RegisterAction({this, &QualitySet::ChangeQuality});
    ChangeQuality(DeviceQuality::Instance().GetCurrentQuality());
}

void QualitySet::ChangeQuality(QualityEnum quality) {
    // All go off first, since several levels may share a root.
    for (const auto& root : {PerfectRoot, HighRoot, MiddelRoot, LowRoot}) Show(root, false);
    // The order must follow the enumerators' values, Low 0 to Perfect 3, because the level is the
    // index. With a value that is no level, all four stay off.
    const std::array byLevel{LowRoot, MiddelRoot, HighRoot, PerfectRoot};
    if (IsLevel(quality)) Show(byLevel[static_cast<size_t>(quality)], true);
    Show(EffRoot, IsHighOrPerfect(quality));
}

}  // namespace GameFramework
