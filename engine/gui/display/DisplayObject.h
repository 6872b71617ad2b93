#pragma once

#include <optional>
#include <string>

#include "engine/gui/EventDispatcher.h"
#include "engine/gui/display/Drawing.h"
#include "engine/scene/Handle.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Engine::Gui {

class Container;
class Package;
class PackageItem;
class SceneObjectWrapper;

/// The toolkit's own shaders. The "top" ones ignore depth, so that GUI placed in the world draws over the scene.
namespace Shaders {
inline constexpr std::string_view kImage = "Gui/Image";
inline constexpr std::string_view kImageTop = "Gui/ImageTop";
/// What the canvas draws a batch of `kImageTop` with when its texels lie on the screen's pixels one to one.
inline constexpr std::string_view kImageTopTexel = "Gui/ImageTopTexel";
inline constexpr std::string_view kText = "Gui/Text";
inline constexpr std::string_view kTextTop = "Gui/Text BrighterTop";

inline bool IsOwn(std::string_view name) {
    return name == kImage || name == kImageTop || name == kText || name == kTextTop;
}
}  // namespace Shaders

/// A node of the tree that is drawn and touched. Lengths are in its parent's units, from the top left with y down.
///
/// It owns a scene object, which mirrors the tree with y up and may hold 3D children. That object's transform, layer
/// and active flag are what is drawn, so the game may change them directly. Once the display object is disposed, or
/// its scene object destroyed, it is harmless to touch.
///
/// The scene objects of a tree are made together, when the tree joins one that has them (the stage's) or when
/// something asks for one; until then the display objects keep what the objects will be given. Most widgets that a
/// package builds are thrown away, or pooled, without ever being shown.
class DisplayObject : public TouchDispatcher {
public:
    explicit DisplayObject(std::string_view name = "DisplayObject");
    ~DisplayObject() override;

    /// Each makes the scene objects of the whole tree if it has none yet.
    Handle<SceneObject> GetSceneObject() const;
    Handle<Transform> GetTransform() const;
    std::string Name() const;
    void SetName(std::string_view name);

    /// The widget that this is, or is a part of; none for the stage.
    std::shared_ptr<Widget> Owner() const;
    Container* Parent() const { return m_parent; }
    /// Whether it hangs below the stage or in the world.
    bool OnStage() const;
    void RemoveFromParent();

    /// Of the top-left corner before scaling and rotation; z is into the screen.
    Vector3 Position() const { return m_position; }
    void SetPosition(Vector3 position);
    Vector2 Size() const { return m_size; }
    void SetSize(Vector2 size);
    /// What it scales and turns about, as fractions of its size.
    Vector2 Pivot() const { return m_pivot; }
    void SetPivot(Vector2 pivot);
    Vector2 Scale() const;
    void SetScale(Vector2 scale);
    /// Degrees clockwise.
    float Rotation() const { return m_rotation; }
    void SetRotation(float degrees);

    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    bool Grayed() const { return m_grayed; }
    void SetGrayed(bool grayed) { m_grayed = grayed; }
    bool Visible() const;
    void SetVisible(bool visible);
    bool Touchable() const { return m_touchable; }
    void SetTouchable(bool touchable) { m_touchable = touchable; }

    /// Setting it reaches all scene objects below. One whose layer was never set takes its parent's.
    int Layer() const;
    void SetLayer(int layer);

    /// The name of the shader that draws it. Any shader serves that reads "_MainTex".
    const std::string& GetShader() const { return m_shader; }
    void SetShader(std::string_view name);

    /// "Global" is stage pixels from the top left.
    Vector2 LocalToGlobal(Vector2 point) const;
    Vector2 GlobalToLocal(Vector2 point) const;
    Vector3 LocalToWorld(Vector2 point) const;

    /// The item that it was built from, and the name of a package that it keeps in use. Both are counted.
    const std::shared_ptr<PackageItem>& packageItem() const { return m_packageItem; }
    void SetPackageItem(std::shared_ptr<PackageItem> item);
    const std::string& RefPackName() const { return m_refPackName; }
    void SetRefPackName(const std::string& name);
    /// Sets both, to an item and its package; none releases both.
    void HoldItem(const std::shared_ptr<PackageItem>& item);

    virtual void Dispose();
    bool IsDestroyed() const override { return m_disposed; }

    /// The topmost touchable object that a ray, given in the parent's scene space, meets.
    DisplayObject* HitTest(Vector3 origin, Vector3 direction);
    /// The same for a ray in its own scene space.
    DisplayObject* HitInside(Vector3 origin, Vector3 direction);
    /// This object, its widget, and so on upwards: what an event bubbles through.
    Route RouteUp();

    // For the canvas.

    /// From its scene space to its parent's.
    Matrix4 LocalMatrix() const;
    /// Brings the triangles up to date for a number of pixels to the unit.
    const Drawing& PrepareDrawing(float pixelsPerUnit);
    const Drawing& GetDrawing() const { return m_drawing; }
    /// Differs between any two drawings, of this object or another.
    uint64_t DrawingSerial() const { return m_drawingSerial; }
    /// Whether it looks best with its origin on a whole pixel.
    virtual bool SnapsToPixels() const { return false; }
    virtual Container* AsContainer() { return nullptr; }
    virtual SceneObjectWrapper* AsWrapper() { return nullptr; }

protected:
    void InvalidateDrawing() { m_drawingSerial = 0; }
    virtual bool IsDrawingStale(float /*pixelsPerUnit*/) const { return false; }
    virtual void Draw(Drawing&, float /*pixelsPerUnit*/) {}
    virtual void OnSizeChanged() {}
    /// True only for containers that are not in screen space.
    virtual bool IsInOwnSpace() const { return false; }
    /// `point` is where the ray meets this object's plane; the ray is in its scene space.
    virtual DisplayObject* HitAt(Vector2 point, Vector3 origin, Vector3 direction);

private:
    friend class Container;
    friend class Widget;

    /// What the scene object will be given when it is made.
    struct Unmade {
        std::string name;
        Vector3 position{0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1};
        int layer;
        bool active = true;
        /// Whether the rotation was ever set, and so is given as angles.
        bool turned = false;
    };

    /// Neither made nor disposed of.
    bool IsUnmade() const;
    /// Makes the scene objects of the tree that this object is in, unless they have been made.
    void MakeSceneObjects() const;
    /// Those of a subtree whose parent has its own, parents first.
    static void MakeSubtree(DisplayObject& top);
    void MakeSceneObject();
    void PlaceSceneObject();
    void Attach(Container* parent);
    void AnnounceStage(bool wasOnStage);
    /// The outermost container above it that is not in screen space, if any, and the matrix into its space.
    std::pair<const Container*, Matrix4> SpaceAndMatrix() const;

    Handle<SceneObject> m_object;
    /// Once made, the object stays what counts, also after it has been destroyed.
    bool m_made = false;
    Unmade m_unmade;
    /// When it last joined a parent: the order of the scene objects among their siblings.
    uint64_t m_attachSerial = 0;
    Container* m_parent = nullptr;
    Widget* m_widget = nullptr;
    Vector3 m_position{0, 0, 0};
    Vector2 m_size{0, 0};
    Vector2 m_pivot{0, 0};
    float m_rotation = 0;
    float m_alpha = 1;
    int m_inheritedLayer;
    bool m_grayed = false;
    bool m_touchable = true;
    bool m_disposed = false;
    std::string m_shader{Shaders::kImage};
    Drawing m_drawing;
    uint64_t m_drawingSerial = 0;
    std::shared_ptr<PackageItem> m_packageItem;
    std::string m_refPackName;
    std::weak_ptr<Package> m_countedPackage;
};

}  // namespace Engine::Gui
