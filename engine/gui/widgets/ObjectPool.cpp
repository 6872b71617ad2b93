/*
 * Saves building widgets by filing returned ones under their resource URL and handing them out
 * again for the same package item.
 */
#include "engine/gui/widgets/ObjectPool.h"

#include <utility>

#include "engine/gui/packages/Package.h"

namespace Engine::Gui {

std::shared_ptr<Widget> ObjectPool::GetObject(const std::string& url) {
    const auto item = Package::NeedItem(url);
    if (!item) return nullptr;
    // Kept widgets that were destroyed or given a parent in the meantime are dropped on the way.
    while (auto kept = m_kept.extract(item->Url())) {
        if (!kept.mapped()->IsDestroyed() && !kept.mapped()->Parent()) return kept.mapped();
    }
    auto widget = Package::CreateObjectFromUrl(url);
    if (widget) initCallback(widget);
    return widget;
}

void ObjectPool::ReturnObject(std::shared_ptr<Widget> widget) {
    if (!widget) return;
    widget->RemoveFromParent();
    // A widget returned twice must be filed once, or two callers could get the same one.
    std::erase_if(m_kept, [&](const auto& kept) { return kept.second == widget; });
    if (std::string url = widget->ResourceUrl(); url.empty())
        widget->Dispose();
    else
        m_kept.emplace(std::move(url), std::move(widget));
}

void ObjectPool::Clear() {
    for (const auto& [url, widget] : std::exchange(m_kept, {})) widget->Dispose();
}

}  // namespace Engine::Gui
