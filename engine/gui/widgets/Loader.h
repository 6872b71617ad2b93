#pragma once

#include "engine/gui/text/TextFormat.h"
#include "engine/gui/widgets/Image.h"
#include "engine/scene/Routine.h"

namespace Engine::Gui {

/// How a loader sizes its content. All but Stretch keep its proportions.
enum class FillType {
    None,
    /// As large as fits.
    Scale,
    MatchHeight,
    MatchWidth,
    Stretch,
    /// As small as covers the box, and cut to it.
    Cover,
};

/// Shows whatever a URL names: a package's image, movie clip or component ("ui://"), or a texture from elsewhere.
/// The game says what "elsewhere" is in a subclass, which it installs with ObjectFactory::SetLoaderFactory.
class Loader : public PictureWidget {
public:
    Loader();

    const std::string& Url() const { return m_url; }
    void SetUrl(const std::string& url);
    std::string Icon() const override { return m_url; }
    void SetIcon(const std::string& url) override { SetUrl(url); }

    /// Shows a picture that stays the caller's, in place of the URL.
    void SetPicture(std::shared_ptr<Picture> picture);
    /// The movie clip or component that it shows, if any.
    const std::shared_ptr<Widget>& Content() const { return m_content; }
    /// The URL could not be loaded, and it shows nothing.
    bool HasFailed() const { return m_failed; }

    FillType Fill() const { return m_fill; }
    void SetFill(FillType fill);
    HorizontalAlign Align() const { return m_align; }
    void SetAlign(HorizontalAlign align);
    VerticalAlign GetVerticalAlign() const { return m_verticalAlign; }
    void SetVerticalAlign(VerticalAlign align);
    /// Takes its content's size.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);

    /// The answers to LoadExternal and LoadWebRequest.
    void OnExternalLoadSuccess(std::shared_ptr<Picture> picture);
    void OnExternalLoadFailed();

protected:
    /// For "http://", "https://" and "file://" URLs; started on UIConfig::routineHost. This one fails.
    /// The loader lives at least until the routine's first wait.
    virtual Routine LoadWebRequest();
    /// For all other URLs but "ui://". This one reads a texture from the built-in resources.
    virtual void LoadExternal();
    /// The loader lets go of a picture that it was given by OnExternalLoadSuccess. A destructor cannot reach this,
    /// so a subclass that counts its pictures calls ClearContent in its own.
    virtual void FreeExternal(const std::shared_ptr<Picture>& /*picture*/) {}
    void ClearContent();

    const PropertyTable& Properties() const override;
    void OnSizeChanged() override { PlaceContent(); }
    void OnDispose() override { ClearContent(); }

private:
    void LoadFromPackage();
    void PlaceContent();

    std::string m_url;
    std::shared_ptr<Widget> m_content;
    Vector2 m_contentSize{0, 0};
    FillType m_fill = FillType::None;
    HorizontalAlign m_align = HorizontalAlign::Center;
    VerticalAlign m_verticalAlign = VerticalAlign::Middle;
    bool m_autoSize = false;
    bool m_isExternal = false;
    bool m_failed = false;
};

}  // namespace Engine::Gui
