#pragma once

#include "client/framework/boot/Singleton.h"
#include "client/platform/quality/QualityEnum.h"
#include "engine/base/Event.h"

namespace GameFramework {

/// The quality level: applies it to the engine, and tells those who follow it. It is `None` until the device has been
/// graded, on the way to the login screen. Main thread only.
class DeviceQuality : public Singleton<DeviceQuality> {
public:
    using Listener = Engine::Delegate<void(QualityEnum)>;

    DeviceQuality();

    QualityEnum GetCurrentQuality() const { return m_currentQuality; }
    /// Applies nothing and tells nobody.
    void SetCurrentQuality(QualityEnum quality) { m_currentQuality = quality; }
    /// A value that is no level is only stored.
    void ChangeQuality(QualityEnum quality);

    /// Listeners are called in this order, at each change but not now. One with an owner ends with it. A change made
    /// by a listener overtakes the one being told: the listeners still to hear of that one hear only the new level.
    void RegisterAction(Listener listener) { m_changeQualityAction.Add(std::move(listener)); }
    void UnRegisterAction(const Listener& listener) { m_changeQualityAction.Remove(listener); }

    /// The engine's own shadows: none, or the best that the level affords.
    void ChangeShadowShow(bool show);

    /// The first call switches multisampling off, whatever it asks for; later ones do nothing.
    static void SetAntiAliasing(int samples);
    static bool IsSetantiAliasing() { return Instance().m_isSetAntiAliasing; }

private:
    QualityEnum m_currentQuality = QualityEnum::None;
    Engine::Event<QualityEnum> m_changeQualityAction;
    /// Counts the changes, so that one being told knows when a listener has made another.
    unsigned m_changes = 0;
    bool m_isSetAntiAliasing = false;
};

}  // namespace GameFramework
