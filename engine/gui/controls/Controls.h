#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/gui/controls/Control.h"
#include "engine/gui/text/TextFormat.h"

// The kinds of `Control`. Their `valueChanged` is raised for every change, the player's or a setter's.
namespace Engine::Gui {

/// Wrapped text, which lets touches through. Text too large for the box is made smaller, down to a limit, and then cut
/// short.
class TextControl : public Control {
public:
    const std::string& Text() const { return m_text; }
    void SetText(std::string text);
    /// A name that FontManager knows.
    const std::string& FontName() const { return m_format.font; }
    void SetFontName(std::string name);

    void Reflect(Fields& fields) override;

private:
    std::shared_ptr<Widget> MakeWidget() override;
    void Show() override;

    std::string m_text;
    TextFormat m_format;
};

class SliderControl : public Control {
public:
    float GetValue() const { return m_value; }
    /// Clamped to the range.
    void SetValue(float value);
    void SetRange(float min, float max);

    void Reflect(Fields& fields) override;

    Event<float> valueChanged;

private:
    std::shared_ptr<Widget> MakeWidget() override;
    void Show() override;

    float m_value = 0;
    float m_min = 0;
    float m_max = 1;
};

class ToggleControl : public Control {
public:
    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool isOn);

    void Reflect(Fields& fields) override;

    Event<bool> valueChanged;

private:
    void Show() override;
    void OnActivated() override { SetIsOn(!m_isOn); }

    bool m_isOn = false;
    std::string m_label;
};

/// When its list closes, for whatever reason, it is sent `Select` again. A touch on it while the list is open closes
/// the list, and the click that ends that touch is none.
class DropdownControl : public Control {
public:
    int Index() const { return m_index; }
    /// One that names no option is ignored.
    void SetIndex(int index);
    void SetOptions(std::vector<std::string> options);

    void Reflect(Fields& fields) override;
    void OnDisable() override;
    void OnUpdate() override;

    Event<int> valueChanged;

private:
    void Show() override;
    void OnActivated() override;
    bool TakesClick() const override;
    void CloseList();

    std::vector<std::string> m_options;
    int m_index = 0;
    std::shared_ptr<Widget> m_list;
    /// The list that the root last hid, kept so that the root can say whether the present touch hid it.
    std::shared_ptr<Widget> m_dismissedList;
};

/// Scrolls the controls below its object.
class ScrollControl : public Control {
public:
    /// How far it has scrolled along each axis, from 0 to 1.
    Event<Vector2> valueChanged;

private:
    std::shared_ptr<Widget> MakeWidget() override;
};

}  // namespace Engine::Gui
