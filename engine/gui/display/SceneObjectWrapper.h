#pragma once

#include <unordered_map>

#include "engine/gui/display/DisplayObject.h"

namespace Engine {
class Renderer;
}

namespace Engine::Gui {

/// Draws a scene object, such as a model or an effect, at its place in the order of the GUI. The object becomes its
/// child, keeps its local pose (in design units, y up) and takes its layer. It is neither clipped nor faded.
class SceneObjectWrapper : public DisplayObject {
public:
    explicit SceneObjectWrapper(Handle<SceneObject> target = nullptr);

    /// Destroyed with the wrapper. One that is replaced is let go instead, inactive and without a parent.
    Handle<SceneObject> Target() const { return m_target; }
    void SetTarget(Handle<SceneObject> target);

    SceneObjectWrapper* AsWrapper() override { return this; }
    /// For the canvas: gives the renderers sorting orders from `order` on, keeping theirs relative to one another.
    void TakeOrders(int& order);

private:
    Handle<SceneObject> m_target;
    std::unordered_map<Handle<Renderer>, int> m_ownOrders;
};

}  // namespace Engine::Gui
