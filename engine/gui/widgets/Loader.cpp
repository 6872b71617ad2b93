/*
 * Turns a URL or a given picture into one image or one child widget, fitted into the loader's box.
 * SetUrl clears the old content and picks a path by prefix: package items load at once, while web
 * and file URLs go to a routine and the rest to LoadExternal, which report back through
 * OnExternalLoadSuccess or OnExternalLoadFailed. Every successful path records the content's size
 * and ends in PlaceContent, which the setters for fill, alignment and automatic size also call.
 * ClearContent undoes any of the paths and resets the flags, so it has to run before new state is
 * stored.
 */
#include "engine/gui/widgets/Loader.h"

#include <utility>

#include "engine/assets/BuiltInResources.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/UIConfig.h"
#include "engine/gui/display/Container.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/widgets/Properties.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine::Gui {

// The names follow the order of FillType's enumerators, and the two must change together.
constexpr auto NamesOf(FillType) {
    return std::array{"none", "scale", "matchHeight", "matchWidth", "stretch", "cover"};
}

namespace {

// Content of 200 by 100 in a box of 100 by 100 has ratios 0.5 and 1: Scale gives 100 by 50, Cover
// 200 by 100. Content without an area is returned as it is, which also avoids dividing by zero.
Vector2 Fit(Vector2 content, Vector2 box, FillType fill) {
    if (content.x <= 0 || content.y <= 0) return content;
    const Vector2 ratio = box / content;
    switch (fill) {
        case FillType::Scale:
            return content * std::min(ratio.x, ratio.y);
        case FillType::MatchHeight:
            return content * ratio.y;
        case FillType::MatchWidth:
            return content * ratio.x;
        case FillType::Stretch:
            return box;
        case FillType::Cover:
            return content * std::max(ratio.x, ratio.y);
        case FillType::None:
            break;
    }
    return content;
}

}  // namespace

Loader::Loader() : PictureWidget(std::make_shared<Container>("Loader"), std::make_shared<ImageDisplay>()) {
    Display()->AsContainer()->AddChild(m_image);
    Display()->AsContainer()->SetOpaque(true);
}

void Loader::SetUrl(const std::string& url) {
    // Setting the same URL again retries only after a failure. An empty URL always goes on, since
    // a picture from SetPicture may be showing while m_url is empty.
    if (url == m_url && !url.empty() && !m_failed) return;
    ClearContent();
    m_url = url;
    if (url.empty() || IsDestroyed()) return;

    if (url.starts_with(Package::kUrlPrefix)) {
        LoadFromPackage();
    } else if (!url.starts_with("http://") && !url.starts_with("https://") && !url.starts_with("file://")) {
        LoadExternal();
    } else if (const Handle<ScriptComponent> host = UIConfig::routineHost()) {
        host->StartRoutine(LoadWebRequest());
    }
}

void Loader::SetPicture(std::shared_ptr<Picture> picture) {
    // Clears first, which also leaves m_isExternal false, so the caller's picture is never passed
    // to FreeExternal.
    SetUrl({});
    m_contentSize = picture ? picture->Size() : Vector2(0, 0);
    m_image->Edit().picture = std::move(picture);
    PlaceContent();
}

void Loader::ClearContent() {
    const auto picture = std::exchange(m_image->Edit().picture, nullptr);
    m_image->Edit().slice = {};
    m_image->HoldItem(nullptr);
    m_contentSize = {0, 0};
    m_failed = false;
    if (const auto content = std::exchange(m_content, nullptr)) content->Dispose();
    // Comes last, when the image no longer shows the picture. The flag is reset before the call,
    // so a nested ClearContent does not free it twice.
    if (std::exchange(m_isExternal, false) && picture) FreeExternal(picture);
}

void Loader::LoadFromPackage() {
    const auto item = Package::NeedItem(m_url);
    if (item && item->kind == PackageItem::Kind::Image) {
        m_image->HoldItem(item);
        m_image->Edit().picture = item->Load();
        m_image->Edit().slice = item->slice;
    } else if (item && (m_content = Package::CreateObjectFromUrl(m_url))) {
        Display()->AsContainer()->AddChild(m_content->Display());
    } else {
        m_failed = true;
        return;
    }
    // The size comes from the package item, for images and built widgets alike.
    m_contentSize = item->size;
    PlaceContent();
}

Routine Loader::LoadWebRequest() {
    OnExternalLoadFailed();
    co_return;
}

void Loader::LoadExternal() {
    if (auto texture = BuiltInResources::Load<Texture>(m_url))
        OnExternalLoadSuccess(std::make_shared<Picture>(std::move(texture)));
    else
        OnExternalLoadFailed();
}

void Loader::OnExternalLoadSuccess(std::shared_ptr<Picture> picture) {
    ClearContent();
    // Set after ClearContent, which would reset it and which has just let go of the previous
    // external picture.
    m_isExternal = true;
    m_contentSize = picture ? picture->Size() : Vector2(0, 0);
    m_image->Edit().picture = std::move(picture);
    // An answer may arrive after the loader was disposed of. The picture is stored first, so that
    // ClearContent hands it to FreeExternal.
    if (IsDestroyed())
        ClearContent();
    else
        PlaceContent();
}

void Loader::OnExternalLoadFailed() {
    ClearContent();
    m_failed = true;
}

void Loader::PlaceContent() {
    if (m_autoSize && m_contentSize != Vector2(0, 0)) SetSize(m_contentSize);
    const Vector2 size = Fit(m_contentSize, Size(), m_fill);
    // An alignment value of 1 puts half of the spare room before the content, and 2 all of it:
    // content of 60 in a box of 100 starts at 20 or 40. Content larger than the box gets a
    // negative corner.
    const Vector2 corner =
        (Size() - size) * Vector2(static_cast<int>(m_align), static_cast<int>(m_verticalAlign)) / 2.0f;
    m_image->SetSize(size);
    m_image->SetPosition({corner, 0});
    if (m_content) {
        m_content->SetPivot({0, 0});
        m_content->SetPosition(corner);
        // A widget is scaled, not resized: one 200 wide shown at 100 gets 0.5. The lower bound of
        // 1 avoids dividing by zero for an item without a size.
        m_content->SetScale(size / glm::max(m_contentSize, 1.0f));
    }
    Display()->AsContainer()->SetClipRect(m_fill == FillType::Cover ? std::optional(Rect::FromCorners({0, 0}, Size()))
                                                                    : std::nullopt);
}

void Loader::SetFill(FillType fill) {
    m_fill = fill;
    PlaceContent();
}

void Loader::SetAlign(HorizontalAlign align) {
    m_align = align;
    PlaceContent();
}

void Loader::SetVerticalAlign(VerticalAlign align) {
    m_verticalAlign = align;
    PlaceContent();
}

void Loader::SetAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    PlaceContent();
}

const PropertyTable& Loader::Properties() const {
    static const PropertyTable table{
        &PictureWidget::Properties(),
        {
            Accessors("loader", &Loader::Url, &Loader::SetUrl),
            Accessors("fill", &Loader::Fill, &Loader::SetFill),
            Accessors("align", &Loader::Align, &Loader::SetAlign),
            Accessors("verticalAlign", &Loader::GetVerticalAlign, &Loader::SetVerticalAlign),
            Accessors("autoSize", &Loader::AutoSize, &Loader::SetAutoSize),
        }};
    return table;
}

}  // namespace Engine::Gui
