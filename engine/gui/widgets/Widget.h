#pragma once

#include <any>
#include <string>

#include "engine/gui/display/DisplayObject.h"
#include "engine/gui/widgets/Relations.h"

namespace Engine {
class Camera;
class Value;
}  // namespace Engine

namespace Engine::Gui {

class Component;
class Group;
struct PropertyTable;

/// The base of everything that a user interface is made of. Lengths are design units from the parent's top left.
///
/// Widgets are owned by `std::shared_ptr`, as a rule their parent's. Dispose ends one at once, also from inside its
/// own click; what is left says IsDestroyed and is harmless to touch.
///
///     const auto bag = std::dynamic_pointer_cast<Component>(Package::CreateObject("Bag", "Main"));
///     bag->GetChild<Button>("close")->OnClick().Add([weak = std::weak_ptr(bag)] {
///         if (const auto open = weak.lock()) open->Dispose();
///     });
///     Root::Instance().AddChild(bag);
class Widget : public TouchDispatcher {
public:
    /// One that draws nothing.
    Widget();
    ~Widget() override;

    virtual void Dispose();
    bool IsDestroyed() const override { return m_disposed; }

    /// Also the name of its scene object.
    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name);
    /// The element id in its package, which translations and click sounds go by.
    std::string id;
    /// The game's own.
    std::any data;

    const std::shared_ptr<DisplayObject>& Display() const { return m_display; }
    Handle<SceneObject> GetSceneObject() const { return m_display->GetSceneObject(); }
    /// Of the item that it was built from, or empty.
    std::string ResourceUrl() const;

    Component* Parent() const { return m_parent; }
    void RemoveFromParent();
    bool OnStage() const { return m_display->OnStage(); }
    std::shared_ptr<Group> GetGroup() const { return m_group.lock(); }
    void SetGroup(const std::shared_ptr<Group>& group);

    /// Of the top-left corner, or of the pivot when that is the anchor.
    Vector2 Position() const { return m_position; }
    void SetPosition(Vector2 position);
    float X() const { return m_position.x; }
    void SetX(float x) { SetPosition({x, m_position.y}); }
    float Y() const { return m_position.y; }
    void SetY(float y) { SetPosition({m_position.x, y}); }
    /// Depth into the screen. It does not change the order of drawing.
    float Z() const { return m_z; }
    void SetZ(float z);

    Vector2 Size() const { return m_size; }
    void SetSize(Vector2 size);
    float Width() const { return m_size.x; }
    void SetWidth(float width) { SetSize({width, m_size.y}); }
    float Height() const { return m_size.y; }
    void SetHeight(float height) { SetSize({m_size.x, height}); }
    /// With its own scale applied.
    Vector2 ActualSize() const { return m_size * Scale(); }
    /// The size of the item that it was built from.
    Vector2 SourceSize() const;
    /// Where it lies in its parent, before scaling and rotation.
    Rect Box() const;

    /// What it scales and turns about, as fractions of its size.
    Vector2 Pivot() const { return m_display->Pivot(); }
    bool PivotIsAnchor() const { return m_pivotIsAnchor; }
    void SetPivot(Vector2 pivot, bool asAnchor = false);
    Vector2 Scale() const { return m_display->Scale(); }
    void SetScale(Vector2 scale) { m_display->SetScale(scale); }
    /// Degrees clockwise.
    float Rotation() const { return m_display->Rotation(); }
    void SetRotation(float degrees) { m_display->SetRotation(degrees); }

    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    /// Visible, on a controller page that shows it, and in no hidden group.
    bool IsShown() const;
    bool Touchable() const { return m_display->Touchable(); }
    void SetTouchable(bool touchable) { m_display->SetTouchable(touchable); }
    bool Grayed() const { return m_display->Grayed(); }
    virtual void SetGrayed(bool grayed) { m_display->SetGrayed(grayed); }
    /// Touchable and not grayed.
    bool Enabled() const { return Touchable() && !Grayed(); }
    void SetEnabled(bool enabled);
    /// A higher order stays above its siblings, whenever they were added. Never negative.
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order);

    /// The text or title, and the picture's URL, of widgets that have one.
    virtual std::string Text() const { return {}; }
    virtual void SetText(const std::string&) {}
    virtual std::string Icon() const { return {}; }
    virtual void SetIcon(const std::string&) {}

    /// Made on the first call: most widgets are never tied.
    Relations& GetRelations();
    void AddRelation(Widget& target, RelationType type, bool proportional = false);
    /// In its parent, or in the root while it has none. With `keep` it stays there through resizes.
    void Center(bool keep = false);
    /// Gives it the root's size.
    void MakeFullScreen();

    /// Local points count from the top-left corner; global ones are stage pixels.
    Vector2 LocalToGlobal(Vector2 point) const { return m_display->LocalToGlobal(point); }
    Vector2 GlobalToLocal(Vector2 point) const { return m_display->GlobalToLocal(point); }
    Rect LocalRectToGlobal(const Rect& rect) const;
    Vector2 LocalToRoot(Vector2 point) const;
    Vector2 RootToLocal(Vector2 point) const;
    /// Where a camera, by default the main one, shows a point of the world.
    Vector2 WorldToLocal(const Vector3& point, Handle<Camera> camera = {}) const;

    /// A touch that moves on it drags it.
    bool draggable = false;
    /// Makes it follow a touch that is down, or with -1 the first one.
    void StartDrag(int touchId = -1);
    void StopDrag() { m_drag.reset(); }
    bool IsDragging() const { return m_drag && m_drag->isMoving; }

    /// By its key in the package format. Both throw FormatError for an unknown key or a value of the wrong kind.
    Value GetProperty(std::string_view key) const;
    void SetProperty(std::string_view key, const Value& value);

protected:
    explicit Widget(std::shared_ptr<DisplayObject> display);

    virtual const PropertyTable& Properties() const;
    void OnEvent(EventContext& context) override;
    virtual void OnSizeChanged() {}
    virtual void OnMoved(Vector2 /*by*/) {}
    /// Once, after it has left its parent.
    virtual void OnDispose() {}
    /// Gives the display object the visibility and alpha that follow from the widget's own, its pages and its group.
    virtual void RefreshAppearance();

private:
    friend class Component;
    friend class Controller;
    friend class Group;
    friend class Relations;

    struct Drag {
        int touchId;
        Vector2 touchStart;
        Vector2 widgetStart;
        bool isMoving;
    };

    /// A change that layout makes. Pages and transitions give places as designed, and these shifts come on top.
    void ShiftBox(Vector2 move, Vector2 resize);
    void PlaceDisplay();
    void AnnounceBox(EventType type);
    void Untie();
    void ContinueDrag(const InputEvent& input);
    float ShownAlpha() const;

    std::shared_ptr<DisplayObject> m_display;
    /// None until something asks for them.
    std::shared_ptr<Relations> m_relations;
    std::vector<Relations*> m_followers;
    Component* m_parent = nullptr;
    std::weak_ptr<Group> m_group;
    std::string m_name;
    Vector2 m_position{0, 0};
    Vector2 m_size{0, 0};
    Vector2 m_layoutMove{0, 0};
    Vector2 m_layoutResize{0, 0};
    float m_z = 0;
    float m_alpha = 1;
    int m_sortingOrder = 0;
    /// How many controllers are on a page that hides it.
    int m_hidingPages = 0;
    bool m_pivotIsAnchor = false;
    bool m_visible = true;
    bool m_wasShown = true;
    bool m_disposing = false;
    bool m_disposed = false;
    /// Its ties have ended for good, so relations asked for later are born released.
    bool m_untied = false;
    std::optional<Drag> m_drag;
};

}  // namespace Engine::Gui
