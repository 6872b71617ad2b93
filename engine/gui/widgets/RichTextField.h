#pragma once

#include "engine/gui/Ticker.h"
#include "engine/gui/widgets/TextField.h"

namespace Engine::Gui {

class Loader;

/// Marked-up text with pictures in its lines and links that can be clicked.
class RichTextField : public TextField {
public:
    struct Link {
        std::string target;
        /// Where it can be clicked: a box for each line that it touches.
        std::vector<Rect> boxes;
    };

    RichTextField();

    /// The boxes may be changed. They are made anew after the next change of text, format or size.
    std::vector<Link>& Links();
    /// Null for none; stale after the same changes.
    const Link* LinkAt(Vector2 point);

    /// The context's `link` is the target.
    EventListener& OnClickLink() { return On(EventType::ClickLink); }

protected:
    std::vector<TextRun> MakeRuns() const override;
    void OnLayoutChanged() override { m_layoutTicker.Start(); }
    void OnEvent(EventContext& context) override;
    void OnDispose() override;

private:
    void PlaceElements();
    void PlaceImage(size_t index, const TextRun& run, const Rect& box);

    std::vector<Link> m_links;
    std::vector<std::shared_ptr<Loader>> m_images;
    Ticker m_layoutTicker{*this, Ticker::Phase::Layout, [this](float) { PlaceElements(); }};
};

}  // namespace Engine::Gui
