/*
 * Passes text, icon and title style on to the children named "title" and "icon". They are looked
 * up by name on each call and not kept, so a replaced child is picked up at once. Without the
 * child a setter does nothing, and a getter gives an empty string, a default colour or 0.
 */
#include "engine/gui/widgets/Label.h"

#include "engine/gui/widgets/Properties.h"
#include "engine/gui/widgets/TextField.h"

namespace Engine::Gui {

std::string Label::Text() const {
    const auto title = GetChild("title");
    return title ? title->Text() : std::string();
}

void Label::SetText(const std::string& text) {
    if (const auto title = GetChild("title")) title->SetText(text);
}

std::string Label::Icon() const {
    const auto icon = GetChild("icon");
    return icon ? icon->Icon() : std::string();
}

void Label::SetIcon(const std::string& url) {
    if (const auto icon = GetChild("icon")) icon->SetIcon(url);
}

std::shared_ptr<TextField> Label::TitleField() const {
    // A title that is itself a label is asked for its own title field, and so on down, so the
    // outermost label reaches the innermost text field. A title that is neither a label nor a text
    // field gives null.
    const auto inner = GetChild<Label>("title");
    return inner ? inner->TitleField() : GetChild<TextField>("title");
}

Color Label::TitleColor() const {
    const auto field = TitleField();
    return field ? field->GetColor() : Color();
}

void Label::SetTitleColor(Color color) {
    if (const auto field = TitleField()) field->SetColor(color);
}

float Label::TitleFontSize() const {
    const auto field = TitleField();
    return field ? field->Format().size : 0;
}

void Label::SetTitleFontSize(float size) {
    if (const auto field = TitleField()) field->SetProperty("fontSize", size);
}

const PropertyTable& Label::Properties() const {
    static const PropertyTable table{&Component::Properties(),
                                     {
                                         Accessors("title", &Label::Title, &Label::SetTitle),
                                         Accessors("icon", &Label::Icon, &Label::SetIcon),
                                         Accessors("titleColor", &Label::TitleColor, &Label::SetTitleColor),
                                         Accessors("titleFontSize", &Label::TitleFontSize, &Label::SetTitleFontSize),
                                     }};
    return table;
}

}  // namespace Engine::Gui
