#pragma once

#include "engine/gui/display/DisplayObject.h"

namespace Engine {
class Camera;
}

namespace Engine::Gui {

class Canvas;

enum class RenderMode {
    /// Drawn with the stage, in the order of the tree.
    ScreenSpace,
    /// Drawn where its scene object stands, by the cameras that see its layer, over whatever they see.
    CameraSpace,
    /// The same, but hidden behind nearer things, unless its objects use the "top" shaders.
    WorldSpace,
};

/// A display object that owns others. Later children draw over earlier ones.
class Container : public DisplayObject {
public:
    explicit Container(std::string_view name = "Container");
    ~Container() override;

    const std::vector<std::shared_ptr<DisplayObject>>& Children() const { return m_children; }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    /// Throws std::out_of_range.
    const std::shared_ptr<DisplayObject>& ChildAt(int index) const;
    void AddChild(std::shared_ptr<DisplayObject> child);
    /// Takes the child from its old parent, or moves it if it is here already. The index is clamped.
    void AddChildAt(std::shared_ptr<DisplayObject> child, int index);
    void RemoveChild(DisplayObject& child);
    bool IsAncestorOf(const DisplayObject& object) const;
    /// Display objects nest at most this deep, so that every walk of the tree stays short and on the stack.
    static constexpr int kDeepestNesting = 1024;

    /// Whether its own box takes the touches that miss its children.
    bool Opaque() const { return m_opaque; }
    void SetOpaque(bool opaque) { m_opaque = opaque; }
    /// Nothing outside it is drawn or touched. Wrapped 3D objects are drawn whole.
    const std::optional<Rect>& ClipRect() const { return m_clipRect; }
    void SetClipRect(const std::optional<Rect>& clipRect) { m_clipRect = clipRect; }

    RenderMode GetRenderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode mode);
    /// Through which it is touched when it is not in screen space; the main camera unless set.
    Handle<Camera> RenderCamera() const;
    void SetRenderCamera(Handle<Camera> camera) { m_renderCamera = camera; }
    /// The ray under a stage pixel, in the scene space of a container that is not in screen space.
    std::optional<Ray> RayThrough(Vector2 stagePoint) const;

    bool IsWorldRoot() const;
    /// The active containers that are not in screen space and have none such above them, oldest first.
    static std::vector<Container*> WorldRoots();
    /// What draws it and everything below it, when it is the stage or a world root.
    Canvas& GetCanvas();

    void Dispose() override;
    Container* AsContainer() override { return this; }

protected:
    bool IsInOwnSpace() const override { return m_renderMode != RenderMode::ScreenSpace; }
    DisplayObject* HitAt(Vector2 point, Vector3 origin, Vector3 direction) override;

private:
    std::vector<std::shared_ptr<DisplayObject>> m_children;
    std::optional<Rect> m_clipRect;
    bool m_opaque = false;
    RenderMode m_renderMode = RenderMode::ScreenSpace;
    Handle<Camera> m_renderCamera;
    std::unique_ptr<Canvas> m_canvas;
};

}  // namespace Engine::Gui
