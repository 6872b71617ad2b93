#pragma once

#include "engine/gui/widgets/Gauge.h"

namespace Engine::Gui {

/// A gauge that the player sets, by touching or dragging anywhere on it. The child "grip" is centred on the value.
class Slider : public Gauge {
public:
    Slider() { SetOpaque(true); }

    bool wholeNumbers = false;

    /// The player changed the value.
    EventListener& OnChanged() { return On(EventType::Changed); }

protected:
    const PropertyTable& Properties() const override;
    void OnEvent(EventContext& context) override;
    void Show() override;

private:
    Vector2 GripCentre() const;

    /// From the grip's centre to where it was taken hold of.
    Vector2 m_grasp{0, 0};
};

}  // namespace Engine::Gui
