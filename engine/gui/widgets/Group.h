#pragma once

#include "engine/gui/widgets/Widget.h"

namespace Engine::Gui {

/// Draws nothing, but moves, fades and hides the siblings that name it as their group.
class Group : public Widget {
public:
    std::vector<std::shared_ptr<Widget>> Members() const;

protected:
    void OnMoved(Vector2 by) override;
    void RefreshAppearance() override;
};

}  // namespace Engine::Gui
