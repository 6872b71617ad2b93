#pragma once

#include <map>

#include "engine/gui/widgets/Widget.h"

namespace Engine::Gui {

/// Keeps widgets that were built from packages, by their item, for use again.
class ObjectPool : public Object {
public:
    using InitCallback = Delegate<void(std::shared_ptr<Widget>)>;

    /// A kept widget, or else a new one. None, with a logged error, for a bad URL.
    std::shared_ptr<Widget> GetObject(const std::string& url);
    /// Takes it from its parent. One that no item was built from is disposed of.
    void ReturnObject(std::shared_ptr<Widget> widget);
    /// Disposes of all that it keeps.
    void Clear();
    int Count() const { return static_cast<int>(m_kept.size()); }

    /// Gets each widget that the pool had to build.
    InitCallback initCallback;

private:
    std::multimap<std::string, std::shared_ptr<Widget>> m_kept;
};

}  // namespace Engine::Gui
