#pragma once

#include "engine/gui/display/ImageDisplay.h"
#include "engine/gui/widgets/Widget.h"

namespace Engine::Gui {

/// What shows a picture: an image, a movie clip or a loader.
class PictureWidget : public Widget {
public:
    const ImageDisplay::Look& GetLook() const { return m_image->GetLook(); }
    void SetLook(const ImageDisplay::Look& look) { m_image->Edit() = look; }

    const std::shared_ptr<Picture>& GetPicture() const { return GetLook().picture; }
    Color GetColor() const { return GetLook().color; }
    void SetColor(Color color) { m_image->Edit().color = color; }
    FillMethod GetFillMethod() const { return GetLook().fillMethod; }
    void SetFillMethod(FillMethod method) { m_image->Edit().fillMethod = method; }
    float FillAmount() const { return GetLook().fillAmount; }
    void SetFillAmount(float amount) { m_image->Edit().fillAmount = amount; }

    const std::string& GetShader() const { return m_image->GetShader(); }
    void SetShader(const std::string& name) { m_image->SetShader(name); }

protected:
    /// `image` is the display object, or a part of it.
    PictureWidget(std::shared_ptr<DisplayObject> display, std::shared_ptr<ImageDisplay> image);

    const PropertyTable& Properties() const override;

    std::shared_ptr<ImageDisplay> m_image;
};

/// A picture stretched over the widget's box, whole or as nine slices, and perhaps only partly filled.
class Image : public PictureWidget {
public:
    Image();

    /// Leaves the size as it is.
    void SetPicture(std::shared_ptr<Picture> picture) { m_image->Edit().picture = std::move(picture); }

    /// The URL of an image item.
    std::string Icon() const override { return ResourceUrl(); }
    void SetIcon(const std::string& url) override;

protected:
    const PropertyTable& Properties() const override;

private:
    explicit Image(const std::shared_ptr<ImageDisplay>& image) : PictureWidget(image, image) {}
};

}  // namespace Engine::Gui
