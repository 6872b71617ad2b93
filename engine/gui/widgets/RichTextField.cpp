/*
 * Adds pictures and clickable links to laid-out text. MakeRuns gives pictures their size before
 * the layout; a changed layout starts the ticker, and PlaceElements then reads the finished layout
 * to rebuild the link boxes and place the loaders. Hit tests and clicks both go through LinkAt,
 * which brings pending placement up to date first.
 */
#include "engine/gui/widgets/RichTextField.h"

#include <utility>

#include "engine/base/Text.h"
#include "engine/gui/display/Container.h"
#include "engine/gui/packages/ObjectFactory.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/widgets/Loader.h"

namespace Engine::Gui {
namespace {

/// The height of a picture whose tag gives none, in ems: that of a line.
constexpr float kImageHeight = 1.2f;

/// Can also be touched on the parts of its links that have been made to reach outside its box.
class LinkContainer final : public Container {
public:
    LinkContainer() : Container("RichText") {}

protected:
    DisplayObject* HitAt(Vector2 point, Vector3 origin, Vector3 direction) override {
        const auto field = std::static_pointer_cast<RichTextField>(Owner());
        return field && field->LinkAt(point) ? this : Container::HitAt(point, origin, direction);
    }
};

}  // namespace

// The text is a child of the container, so that pictures can be added beside it.
RichTextField::RichTextField() : TextField(std::make_shared<LinkContainer>(), std::make_shared<TextDisplay>()) {
    Display()->AsContainer()->AddChild(SharedFrom(&GetTextDisplay()));
    SetUbbEnabled(true);
}

std::vector<TextRun> RichTextField::MakeRuns() const {
    std::vector<TextRun> runs = TextField::MakeRuns();
    for (TextRun& run : runs) {
        if (!run.isImage || run.imageSize.y > 0) continue;
        const auto item = run.text.starts_with(Package::kUrlPrefix) ? Package::NeedItem(run.text) : nullptr;
        // A picture that is no package item, or has no height, counts as square. An item of 64 by
        // 32 in text of size 20 becomes 48 by 24.
        const float aspect = item && item->size.y > 0 ? item->size.x / item->size.y : 1;
        run.imageSize = Vector2(aspect, 1) * run.format.size * kImageHeight;
    }
    return runs;
}

std::vector<RichTextField::Link>& RichTextField::Links() {
    // Without this, a caller could get boxes of the text as it was before its last change.
    m_layoutTicker.Flush();
    return m_links;
}

void RichTextField::PlaceElements() {
    // A copy, since loading a picture calls the game.
    const TextLayout layout = GetTextDisplay().Layout();
    const Vector2 origin = GetTextDisplay().Origin();
    m_links.clear();
    size_t images = 0;
    int end = 0;
    bool inLink = false;
    for (const TextRun& run : layout.Runs()) {
        // Runs are counted in UTF-16 units, each starting where the last ended: "ab" and "cde"
        // span 0 to 2 and 2 to 5.
        const int begin = std::exchange(end, end + static_cast<int>(Engine::Text::Utf16Length(run.text)));
        std::vector<Rect> boxes = layout.BoxesOf(begin, end);
        for (Rect& box : boxes) box.y += origin.y;

        // Loading may have let the game dispose the field, and then no more loaders may be made.
        if (run.isImage && !boxes.empty() && !IsDestroyed()) PlaceImage(images++, run, boxes.front());
        // Neighbouring runs with the same target form one link, such as a link with a bold word in
        // it. Plain text between them makes two.
        if (!run.link.empty() && (!inLink || m_links.back().target != run.link)) m_links.push_back({run.link, {}});
        inLink = !run.link.empty();
        if (inLink) m_links.back().boxes.insert(m_links.back().boxes.end(), boxes.begin(), boxes.end());
    }
    // Loaders are reused in order, so those left over are at the back.
    for (; m_images.size() > images; m_images.pop_back()) m_images.back()->Dispose();
}

void RichTextField::PlaceImage(size_t index, const TextRun& run, const Rect& box) {
    if (index == m_images.size()) {
        m_images.push_back(ObjectFactory::NewLoader());
        m_images.back()->SetTouchable(false);
        m_images.back()->SetFill(FillType::Scale);
        Display()->AsContainer()->AddChild(m_images.back()->Display());
    }
    // A copy of the pointer, since OnDispose may empty m_images during the load. The URL comes
    // last, when place and size are set.
    const std::shared_ptr<Loader> image = m_images[index];
    image->SetPosition({box.x, box.Center().y - run.imageSize.y / 2});
    image->SetSize(run.imageSize);
    image->SetUrl(run.text);
}

const RichTextField::Link* RichTextField::LinkAt(Vector2 point) {
    for (const Link& link : Links()) {
        if (std::ranges::any_of(link.boxes, [&](const Rect& box) { return box.Contains(point); })) return &link;
    }
    return nullptr;
}

void RichTextField::OnEvent(EventContext& context) {
    TextField::OnEvent(context);
    if (const Link* link = context.type == EventType::Click ? LinkAt(GlobalToLocal(context.input.position)) : nullptr) {
        const auto click = std::make_shared<EventContext>(EventType::ClickLink);
        click->initiator = SharedFrom(this);
        click->input = context.input;
        click->link = link->target;
        Bubble(Display()->RouteUp(), click);
    }
}

void RichTextField::OnDispose() {
    // The list is emptied before the first loader is disposed.
    for (const auto& image : std::exchange(m_images, {})) image->Dispose();
}

}  // namespace Engine::Gui
