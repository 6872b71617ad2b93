/*
 * Turns touches along the track into a value and keeps the grip centred on that value, with one
 * mapping in GripCentre and its inverse in OnEvent; a vertical track grows upwards.
 */
#include "engine/gui/widgets/Slider.h"

#include "engine/gui/widgets/Properties.h"

namespace Engine::Gui {

Vector2 Slider::GripCentre() const {
    return Track().Min() + Track().Size() * (Vertical() ? Vector2(0.5f, 1 - Fraction()) : Vector2(Fraction(), 0.5f));
}

void Slider::Show() {
    Gauge::Show();
    if (const auto grip = GetChild("grip")) grip->SetPosition(grip->Position() + GripCentre() - grip->Box().Center());
}

void Slider::OnEvent(EventContext& context) {
    Gauge::OnEvent(context);
    if (context.type != EventType::TouchBegin && context.type != EventType::TouchMove) return;
    context.isClaimed = true;
    const Vector2 point = GlobalToLocal(context.input.position);
    // Kept for the whole drag, so a grip caught off its centre does not jump.
    if (const auto grip = GetChild("grip"); context.type == EventType::TouchBegin)
        m_grasp = grip && grip->Box().Contains(point) ? point - GripCentre() : Vector2(0, 0);

    // On a 200 wide track from 0 to 10, a touch 130 along with a grasp of 10 gives 0.6, so 6.
    const Vector2 along = (point - m_grasp - Track().Min()) / glm::max(Track().Size(), 1.0f);
    double value = std::lerp(Min(), Max(), static_cast<double>(Math::Clamp01(Vertical() ? 1 - along.y : along.x)));
    value = wholeNumbers ? std::nearbyint(value) : value;
    if (value != GetValue()) {
        SetValue(value);
        Dispatch(EventType::Changed);
    }
}

const PropertyTable& Slider::Properties() const {
    static const PropertyTable table{&Gauge::Properties(), {Member("wholeNumbers", &Slider::wholeNumbers)}};
    return table;
}

}  // namespace Engine::Gui
