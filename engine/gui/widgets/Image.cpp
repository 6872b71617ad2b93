/*
 * Gives the widgets that show a picture their shared properties, and lets an image take its
 * picture from a package by URL. What is shown lives in the look of m_image, which the setters
 * edit in place.
 */
#include "engine/gui/widgets/Image.h"

#include "engine/gui/packages/Package.h"
#include "engine/gui/widgets/Properties.h"

namespace Engine::Gui {

constexpr auto NamesOf(FillMethod) {
    return std::array{"none", "horizontal", "vertical", "radial"};
}

PictureWidget::PictureWidget(std::shared_ptr<DisplayObject> display, std::shared_ptr<ImageDisplay> image)
    : Widget(std::move(display)), m_image(std::move(image)) {}

const PropertyTable& PictureWidget::Properties() const {
    using Look = ImageDisplay::Look;
    const auto look = [](std::string_view name, auto field) {
        return PartOf(name, &PictureWidget::GetLook, &PictureWidget::SetLook, field);
    };
    static const PropertyTable table{&Widget::Properties(),
                                     {
                                         look("color", &Look::color),
                                         look("flipX", &Look::flipX),
                                         look("flipY", &Look::flipY),
                                         look("fillMethod", &Look::fillMethod),
                                         look("fillAmount", &Look::fillAmount),
                                         look("fillReversed", &Look::fillReversed),
                                         Accessors("shader", &PictureWidget::GetShader, &PictureWidget::SetShader),
                                     }};
    return table;
}

// The private constructor passes the one display on twice, as the widget's display object and as
// the part that holds the picture. Making it here first is what lets both be the same object.
Image::Image() : Image(std::make_shared<ImageDisplay>()) {}

void Image::SetIcon(const std::string& url) {
    // An empty URL gives no item, which clears the picture and resets the slices. Otherwise the
    // old slices would still apply to a picture set later through SetPicture.
    const auto item = url.empty() ? nullptr : Package::NeedItem(url);
    m_image->HoldItem(item);
    m_image->Edit().picture = item ? item->Load() : nullptr;
    m_image->Edit().slice = item ? item->slice : Edges();
}

const PropertyTable& Image::Properties() const {
    static const PropertyTable table{&PictureWidget::Properties(), {Accessors("image", &Image::Icon, &Image::SetIcon)}};
    return table;
}

}  // namespace Engine::Gui
