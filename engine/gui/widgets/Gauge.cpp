/*
 * Turns a number in a range into the length of a bar and the text of a title. Each setter stores
 * its value and calls Show, which works everything out afresh from the fields. BindParts has to
 * measure the authored bar before it calls Show, because Show overwrites the bar's box and Track
 * rebuilds the full length from those margins.
 */
#include "engine/gui/widgets/Gauge.h"

#include "engine/gui/widgets/Image.h"
#include "engine/gui/widgets/Properties.h"

namespace Engine::Gui {

constexpr auto NamesOf(GaugeTitle) {
    return std::array{"percent", "valueAndMax", "value", "none"};
}

void Gauge::SetValue(double value) {
    m_value = value;
    Show();
}

void Gauge::SetMin(double min) {
    m_min = min;
    Show();
}

void Gauge::SetMax(double max) {
    m_max = max;
    Show();
}

void Gauge::SetTitleType(GaugeTitle type) {
    m_titleType = type;
    Show();
}

void Gauge::SetVertical(bool vertical) {
    m_vertical = vertical;
    Show();
}

// An empty or reversed range gives 0, which also avoids a division by zero. With a range of 20 to
// 120 and a value of 45 it is 25 / 100 = 0.25.
float Gauge::Fraction() const {
    return m_max > m_min && m_value > m_min ? static_cast<float>(std::min((m_value - m_min) / (m_max - m_min), 1.0))
                                            : 0;
}

void Gauge::BindParts() {
    if (const auto bar = GetChild("bar")) {
        m_insetBefore = bar->Box().Min();
        m_insetAfter = Size() - bar->Box().Max();
    }
    Show();
}

// A bar from 4 to 96 in a gauge 100 wide has margins of 4, so at a width of 200 the track runs
// from 4 to 196.
Rect Gauge::Track() const {
    return Rect::FromCorners(m_insetBefore, Size() - m_insetAfter);
}

void Gauge::OnSizeChanged() {
    Component::OnSizeChanged();
    Show();
}

void Gauge::Show() {
    if (const auto bar = GetChild("bar")) {
        Rect box = Track();
        const auto image = std::dynamic_pointer_cast<PictureWidget>(bar);
        // An image that fills keeps the whole track as its box, and m_vertical plays no part.
        if (image && image->GetFillMethod() != FillMethod::None) {
            image->SetFillAmount(Fraction());
        } else if (m_vertical) {
            // Moved down by the unfilled part so that the lower end stays put: at 0.25 of a height
            // of 200, y grows by 150 and the height becomes 50.
            box.y += box.height * (1 - Fraction());
            box.height *= Fraction();
        } else {
            box.width *= Fraction();
        }
        bar->SetSize(box.Size());
        bar->SetPosition(box.Min());
    }

    const auto title = GetChild("title");
    if (title && m_titleType == GaugeTitle::Percent) {
        // Rounded down, so that it says 100% only when all is done; the nudge undoes float's error.
        title->SetText(fmt::format("{}%", Math::FloorToInt(Fraction() * 100.0 + 1e-4)));
    } else if (title && m_titleType == GaugeTitle::ValueAndMax) {
        // The value is not held to the range here: 150 of 100 reads "150/100" beside a full bar.
        title->SetText(fmt::format("{:.0f}/{:.0f}", m_value, m_max));
    } else if (title && m_titleType == GaugeTitle::Value) {
        title->SetText(fmt::format("{:.0f}", m_value));
    }
}

const PropertyTable& Gauge::Properties() const {
    static const PropertyTable table{&Component::Properties(),
                                     {
                                         Accessors("value", &Gauge::GetValue, &Gauge::SetValue),
                                         Accessors("min", &Gauge::Min, &Gauge::SetMin),
                                         Accessors("max", &Gauge::Max, &Gauge::SetMax),
                                         Accessors("titleType", &Gauge::TitleType, &Gauge::SetTitleType),
                                         Accessors("vertical", &Gauge::Vertical, &Gauge::SetVertical),
                                     }};
    return table;
}

}  // namespace Engine::Gui
