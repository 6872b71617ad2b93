#pragma once

#include "engine/gui/widgets/Component.h"

namespace Engine::Gui {

class TextField;

/// A component whose children "title" and "icon" can be set from outside. Either may be missing.
class Label : public Component {
public:
    std::string Title() const { return Text(); }
    void SetTitle(const std::string& title) { SetText(title); }
    std::string Text() const override;
    void SetText(const std::string& text) override;
    std::string Icon() const override;
    void SetIcon(const std::string& url) override;

    Color TitleColor() const;
    void SetTitleColor(Color color);
    float TitleFontSize() const;
    void SetTitleFontSize(float size);
    /// The text field that shows the title, however deep it lies.
    std::shared_ptr<TextField> TitleField() const;

protected:
    const PropertyTable& Properties() const override;
};

}  // namespace Engine::Gui
