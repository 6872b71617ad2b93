/*
 * Registers BreathingColor, a colour animation that scripts can construct and drive, and
 * BreathingColorManager, the component that keeps such entries as targets. Scripts can make an
 * entry, bind it to a scene object, set its colours and speed, and add it to the manager reached
 * through Instance.
 */
#include "client/bindings/Wrap.h"
#include "client/render/scenery/BreathingColor.h"
#include "client/render/scenery/BreathingColorManager.h"
#include "engine/scene/SceneObject.h"

using namespace GameFramework;

namespace BreathingColorWrap {

void Register(Binder& lua) {
    using Self = BreathingColor;
    // A variable with two functions is read through the first and written through the second, so
    // assigning Speed or a colour in a script runs the setter. ID, Target and IsPlaying are given
    // without a setter. The lambda for Bind fixes its parameter to a scene object handle.
    lua.Class<Self>("BreathingColor")
        .New(Construct<Self, int>)
        .Function("Bind", [](Self& self, Engine::Handle<Engine::SceneObject> go) { self.Bind(go); })
        .Function("Unbind", &Self::Unbind)
        .Function("Reset", &Self::Reset)
        .Function("Play", &Self::Play)
        .Function("Stop", &Self::Stop)
        .Function("Update", &Self::Update)
        .Variable("ID", &Self::ID)
        .Variable("Target", &Self::Target)
        .Variable("Speed", &Self::Speed, &Self::SetSpeed)
        .Variable("SourceColor", &Self::SourceColor, &Self::SetSourceColor)
        .Variable("SourceColorIntensity", &Self::SourceColorIntensity, &Self::SetSourceColorIntensity)
        .Variable("TargetColor", &Self::TargetColor, &Self::SetTargetColor)
        .Variable("TargetColorIntensity", &Self::TargetColorIntensity, &Self::SetTargetColorIntensity)
        .Variable("IsPlaying", &Self::IsPlaying);
}

const Wrap kWrap("", "BreathingColor", &Register);

}  // namespace BreathingColorWrap

namespace BreathingColorManagerWrap {

void Register(Binder& lua) {
    using Self = BreathingColorManager;
    // There is no constructor here, unlike for the entries; Instance is the way in.
    // RemoveTargetByID serves both its own name and the second form of RemoveTarget, so a change
    // to it affects both.
    lua.Class<Self, Engine::ScriptComponent>("BreathingColorManager")
        .Function("Clear", &Self::Clear)
        .Function("AddTarget", &Self::AddTarget)
        // The entry itself, or nil, which removes nothing; or its id, as RemoveTargetByID takes it.
        .Function(
            "RemoveTarget",
            [](Self& self, Engine::Script::OrNil<std::shared_ptr<BreathingColor>> entry) { self.RemoveTarget(entry); },
            &Self::RemoveTargetByID)
        .Function("RemoveTargetByID", &Self::RemoveTargetByID)
        .Function("RemoveTargetByGO", &Self::RemoveTargetByGO)
        .Variable("Instance", &Self::Instance);
}

const Wrap kWrap("", "BreathingColorManager", &Register);

}  // namespace BreathingColorManagerWrap
