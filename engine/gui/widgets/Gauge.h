#pragma once

#include "engine/gui/widgets/Component.h"

namespace Engine::Gui {

/// What a gauge's title says: "40%", "40/100", "40", or whatever the game puts there.
enum class GaugeTitle { Percent, ValueAndMax, Value, None };

/// A value within a range, shown by the children "bar" and "title": what progress bars and sliders have in common.
/// The bar is authored at its full length. It is cut short if it is an image with a fill method, and resized if not.
class Gauge : public Component {
public:
    /// Setting it raises no event. What lies outside the range shows as the nearest end.
    double GetValue() const { return m_value; }
    virtual void SetValue(double value);
    double Min() const { return m_min; }
    void SetMin(double min);
    double Max() const { return m_max; }
    void SetMax(double max);
    /// From 0 to 1.
    float Fraction() const;

    GaugeTitle TitleType() const { return m_titleType; }
    void SetTitleType(GaugeTitle type);
    /// Grows upwards, not to the right.
    bool Vertical() const { return m_vertical; }
    void SetVertical(bool vertical);

protected:
    const PropertyTable& Properties() const override;
    void BindParts() override;
    void OnSizeChanged() override;
    virtual void Show();

    /// The bar at its full length, at the gauge's present size.
    Rect Track() const;

private:
    double m_value = 0;
    double m_min = 0;
    double m_max = 100;
    GaugeTitle m_titleType = GaugeTitle::Percent;
    bool m_vertical = false;
    /// The authored bar's distances from the top-left and the bottom-right corner.
    Vector2 m_insetBefore{0, 0};
    Vector2 m_insetAfter{0, 0};
};

}  // namespace Engine::Gui
