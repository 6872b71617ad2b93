/*
 * Places, layers and hit-tests a node of the GUI tree, keeping it in step with a scene object that
 * may not exist yet. While a node is unmade, setters write to m_unmade; once made, they write to
 * the scene object; after that is destroyed, getters fall back to defaults. MakeSceneObjects takes
 * a whole tree from the first state to the second, and Attach does so when one side of a new link
 * is already made. Points are flipped between y-down and y-up on the way in and out.
 * PrepareDrawing rebuilds triangles only when they are out of date.
 */
#include "engine/gui/display/DisplayObject.h"

#include <utility>

#include "engine/graphics/Camera.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/widgets/Widget.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Screen.h"

namespace Engine::Gui {
namespace {

/// The inactive parent of the scene objects of all display objects that have no parent.
Handle<Transform> Shelf() {
    static Handle<SceneObject> shelf;
    if (!shelf) {
        shelf = SceneObject::Create("Gui Detached");
        shelf->SetActive(false);
        shelf->SetSurvivesSceneLoad(true);
    }
    return shelf->GetTransform();
}

/// Between the GUI's y-down and the scene's y-up.
Vector3 Flip(Vector3 point) {
    return {point.x, -point.y, point.z};
}

// Slides along the ray to z = 0: from (2, -3, -10) along (0, 0, 1) it meets (2, -3, 0), which is
// (2, 3) with y down. A ray parallel to the plane divides by zero, and the infinite or NaN result
// becomes no point.
std::optional<Vector2> MeetPlane(Vector3 origin, Vector3 direction) {
    const Vector3 point = origin - direction * (origin.z / direction.z);
    return std::isfinite(point.x) && std::isfinite(point.y) ? std::optional(Vector2(Flip(point))) : std::nullopt;
}

// The list shares ownership of what it finds, so listeners may change the tree or drop objects
// while it is gone through.
void CollectSubtree(DisplayObject& object, std::vector<std::shared_ptr<DisplayObject>>& found) {
    found.push_back(SharedFrom(&object));
    if (const Container* container = object.AsContainer()) {
        for (const auto& child : container->Children()) {
            // What is in the world is on stage wherever it hangs.
            if (!child->AsContainer() || child->AsContainer()->GetRenderMode() == RenderMode::ScreenSpace)
                CollectSubtree(*child, found);
        }
    }
}

}  // namespace

// Both layers start equal, which marks the layer as not set by hand, so that the first parent can
// pass on its own.
DisplayObject::DisplayObject(std::string_view name)
    : m_unmade{.name = std::string(name), .layer = Layers::kUi}, m_inheritedLayer(Layers::kUi) {}

DisplayObject::~DisplayObject() {
    HoldItem(nullptr);
    DestroyNow(m_object);
}

void DisplayObject::Dispose() {
    if (m_disposed) return;
    const auto keepAlive = weak_from_this().lock();
    // Goes first, while the listeners are still there to hear that it leaves the stage.
    RemoveFromParent();
    m_disposed = true;
    RemoveAllListeners();
    HoldItem(nullptr);
    m_drawing.Clear();
    DestroyNow(m_object);
}

Handle<SceneObject> DisplayObject::GetSceneObject() const {
    MakeSceneObjects();
    return m_object;
}

Handle<Transform> DisplayObject::GetTransform() const {
    const Handle<SceneObject> object = GetSceneObject();
    return object ? &object->GetTransform() : nullptr;
}

bool DisplayObject::IsUnmade() const {
    return !m_made && !m_disposed;
}

// Making them changes nothing that a display object says of itself, so it counts as reading.
void DisplayObject::MakeSceneObjects() const {
    if (!IsUnmade()) return;
    // Starts from the top, since a scene object is created under its parent's, which must exist by
    // then.
    auto* top = const_cast<DisplayObject*>(this);
    while (top->m_parent) top = top->m_parent;
    MakeSubtree(*top);
}

// In a loop, since a script may nest objects deep. Siblings come in the order in which they joined their parent, as
// their objects would have, had they been made at once.
void DisplayObject::MakeSubtree(DisplayObject& top) {
    std::vector<DisplayObject*> pending{&top};
    std::vector<DisplayObject*> children;
    while (!pending.empty()) {
        DisplayObject* object = pending.back();
        pending.pop_back();
        if (!object->IsUnmade()) continue;
        object->MakeSceneObject();
        if (const Container* container = object->AsContainer()) {
            children.clear();
            for (const auto& child : container->Children()) children.push_back(child.get());
            // The newest is stacked first, so the oldest is taken first: serials 5, 2, 9 are
            // stacked as 9, 5, 2 and made as 2, 5, 9.
            std::ranges::sort(children, std::greater{}, &DisplayObject::m_attachSerial);
            pending.insert(pending.end(), children.begin(), children.end());
        }
    }
}

void DisplayObject::MakeSceneObject() {
    m_made = true;
    const Handle<SceneObject> above = m_parent ? m_parent->m_object : nullptr;
    m_object = SceneObject::Create(std::move(m_unmade.name), above ? &above->GetTransform() : Shelf());
    m_object->SetLayer(m_unmade.layer);
    Transform& transform = m_object->GetTransform();
    if (m_unmade.turned) transform.SetLocalEulerAngles({0, 0, -m_rotation});
    transform.SetLocalScale(m_unmade.scale);
    transform.SetLocalPosition(m_unmade.position);
    if (!m_unmade.active) m_object->SetActive(false);
}

std::string DisplayObject::Name() const {
    if (IsUnmade()) return m_unmade.name;
    return m_object ? m_object->Name() : std::string();
}

void DisplayObject::SetName(std::string_view name) {
    if (IsUnmade())
        m_unmade.name = name;
    else if (m_object)
        m_object->SetName(std::string(name));
}

std::shared_ptr<Widget> DisplayObject::Owner() const {
    const DisplayObject* object = this;
    while (object && !object->m_widget) object = object->m_parent;
    return object ? std::static_pointer_cast<Widget>(object->m_widget->weak_from_this().lock()) : nullptr;
}

bool DisplayObject::OnStage() const {
    for (const DisplayObject* object = this; object; object = object->m_parent) {
        if (object == Stage::Current() || object->IsInOwnSpace()) return true;
    }
    return false;
}

void DisplayObject::RemoveFromParent() {
    if (m_parent) m_parent->RemoveChild(*this);
}

void DisplayObject::Attach(Container* parent) {
    static uint64_t lastSerial = 0;
    m_parent = parent;
    // Reordering under the same parent does not come here, so the serial keeps the order of
    // joining, not of drawing.
    m_attachSerial = ++lastSerial;
    // A tree has its scene objects throughout, or none yet.
    if (parent && parent->m_made && IsUnmade())
        MakeSubtree(*this);
    else if (parent && m_made && parent->IsUnmade())
        parent->MakeSceneObjects();
    if (IsUnmade()) {
        // A layer equal to the last inherited one follows the parent: an object that inherited 5
        // turns to 9 under a parent on 9, while one set to 7 stays on 7.
        if (parent && Layer() == m_inheritedLayer && Layer() != parent->Layer()) SetLayer(parent->Layer());
        if (parent && Layer() == parent->Layer()) m_inheritedLayer = Layer();
        return;
    }
    if (!m_object) return;
    const Handle<Transform> above = parent ? parent->GetTransform() : nullptr;
    // Without a parent object to hang from, it goes to the inactive shelf.
    m_object->GetTransform().SetParent(above ? above : Shelf(), false);
    if (above && Layer() == m_inheritedLayer && Layer() != parent->Layer()) SetLayer(parent->Layer());
    if (above && Layer() == parent->Layer()) m_inheritedLayer = Layer();
}

void DisplayObject::AnnounceStage(bool wasOnStage) {
    const bool isOnStage = OnStage();
    // An expired reference means that it is being destroyed or was never shared, so the subtree
    // could not be held by shared pointers.
    if (isOnStage == wasOnStage || weak_from_this().expired()) return;
    std::vector<std::shared_ptr<DisplayObject>> subtree;
    CollectSubtree(*this, subtree);
    const auto context =
        std::make_shared<EventContext>(isOnStage ? EventType::AddedToStage : EventType::RemovedFromStage);
    for (const auto& object : subtree) {
        // A listener may have moved it again.
        if (object->OnStage() != isOnStage) continue;
        object->Dispatch(context);
        if (object->m_widget) object->m_widget->Dispatch(context);
    }
}

void DisplayObject::SetPosition(Vector3 position) {
    m_position = position;
    PlaceSceneObject();
}

void DisplayObject::SetSize(Vector2 size) {
    if (std::exchange(m_size, size) == size) return;
    InvalidateDrawing();
    // The pivot is a fraction of the size, so an object whose pivot is its top left stays where it
    // is.
    if (m_pivot != Vector2(0, 0)) PlaceSceneObject();
    OnSizeChanged();
}

void DisplayObject::SetPivot(Vector2 pivot) {
    m_pivot = pivot;
    PlaceSceneObject();
}

Vector2 DisplayObject::Scale() const {
    if (IsUnmade()) return m_unmade.scale;
    return m_object ? Vector2(m_object->GetTransform().LocalScale()) : Vector2(1, 1);
}

void DisplayObject::SetScale(Vector2 scale) {
    // Depth scales with the width, so that 3D children keep their shape.
    const Vector3 scaled{scale, scale.x != 0 ? std::abs(scale.x) : 1};
    if (IsUnmade())
        m_unmade.scale = scaled;
    else if (m_object)
        m_object->GetTransform().SetLocalScale(scaled);
    else
        return;
    PlaceSceneObject();
}

void DisplayObject::SetRotation(float degrees) {
    m_rotation = degrees;
    if (IsUnmade()) {
        // As the transform keeps it.
        m_unmade.rotation = glm::normalize(Math::FromEuler({0, 0, -degrees}));
        m_unmade.turned = true;
    } else if (m_object) {
        m_object->GetTransform().SetLocalEulerAngles({0, 0, -degrees});
    }
    PlaceSceneObject();
}

// Finds where the origin must lie for the pivot to stay put under scale and rotation, so it has to
// run after a change to any of these. At (10, 20) with size 100 by 50, pivot (0.5, 0.5), scale 2
// and no rotation, the origin is (10, -20) + (50, -25) - (100, -50) = (-40, 5), and the centre
// remains at (60, 45) with y down.
void DisplayObject::PlaceSceneObject() {
    const bool unmade = IsUnmade();
    if (!unmade && !m_object) return;
    const Quaternion& rotation = unmade ? m_unmade.rotation : m_object->GetTransform().LocalRotation();
    const Vector3& scale = unmade ? m_unmade.scale : m_object->GetTransform().LocalScale();
    const Vector3 pivot = Flip({m_pivot * m_size, 0});
    const Vector3 position = Flip(m_position) + (pivot - rotation * (scale * pivot));
    if (unmade)
        m_unmade.position = position;
    else
        m_object->GetTransform().SetLocalPosition(position);
}

bool DisplayObject::Visible() const {
    if (IsUnmade()) return m_unmade.active;
    return m_object && m_object->ActiveSelf();
}

void DisplayObject::SetVisible(bool visible) {
    if (IsUnmade())
        m_unmade.active = visible;
    else if (m_object)
        m_object->SetActive(visible);
}

int DisplayObject::Layer() const {
    if (IsUnmade()) return m_unmade.layer;
    return m_object ? m_object->Layer() : Layers::kUi;
}

// A tree without scene objects is all display objects, and takes a layer that they can be on as they would. A layer
// that is refused is refused by the objects themselves, each logging it.
void DisplayObject::SetLayer(int layer) {
    if (IsUnmade() && Layers::IsValid(layer)) {
        std::vector<DisplayObject*> pending{this};
        while (!pending.empty()) {
            DisplayObject* object = pending.back();
            pending.pop_back();
            object->m_unmade.layer = layer;
            if (const Container* container = object->AsContainer()) {
                for (const auto& child : container->Children()) pending.push_back(child.get());
            }
        }
        return;
    }
    MakeSceneObjects();
    if (m_object) m_object->SetLayerOfTree(layer);
}

void DisplayObject::SetShader(std::string_view name) {
    m_shader = name;
    InvalidateDrawing();
}

Matrix4 DisplayObject::LocalMatrix() const {
    if (IsUnmade()) return Math::Compose(m_unmade.position, m_unmade.rotation, m_unmade.scale);
    if (!m_object) return Matrix4(1);
    const Transform& transform = m_object->GetTransform();
    return Math::Compose(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
}

// Climbs from this object, putting each parent's matrix on the left, and stops before the stage or
// the world root adds its own. A point at x 5 in a child at x 10 under a parent at x 100 comes out
// at 115. A container in the scene that lies below another such one is only a step on the way.
std::pair<const Container*, Matrix4> DisplayObject::SpaceAndMatrix() const {
    Matrix4 matrix(1);
    for (const DisplayObject* object = this; object && object != Stage::Current(); object = object->m_parent) {
        if (const auto* space = static_cast<const Container*>(object->IsInOwnSpace() ? object : nullptr);
            space && space->IsWorldRoot())
            return {space, matrix};
        matrix = object->LocalMatrix() * matrix;
    }
    return {nullptr, matrix};
}

Vector3 DisplayObject::LocalToWorld(Vector2 point) const {
    const Handle<Transform> transform = GetTransform();
    return transform ? transform->TransformPoint(Flip({point, 0})) : Vector3(0);
}

Vector2 DisplayObject::LocalToGlobal(Vector2 point) const {
    const auto [space, matrix] = SpaceAndMatrix();
    // A world root without a camera is treated as if it lay flat on the stage.
    if (!space || !space->RenderCamera()) return Flip(Math::TransformPoint(matrix, Flip({point, 0})));
    const Vector3 onScreen = space->RenderCamera()->WorldToScreenPoint(LocalToWorld(point));
    return {onScreen.x, static_cast<float>(Screen::Height()) - onScreen.y};
}

// Turns the point into a ray and meets it with this object's plane, so it also serves objects that
// stand in the scene. Without a world root, or a ray through its camera, the ray goes straight
// into the screen. A ray that misses the plane gives (0, 0).
Vector2 DisplayObject::GlobalToLocal(Vector2 point) const {
    const auto [space, matrix] = SpaceAndMatrix();
    const Ray straight(Flip({point, 0}), Math::kForward);
    const Ray ray = space ? space->RayThrough(point).value_or(straight) : straight;
    const Matrix4 inverse = glm::inverse(matrix);
    return MeetPlane(Math::TransformPoint(inverse, ray.origin), Math::TransformVector(inverse, ray.direction))
        .value_or(Vector2(0, 0));
}

// An object that is hidden or not touchable keeps touches from its whole subtree. The inverse of
// the local matrix carries the ray from the parent's space into this one, where HitInside expects
// it.
DisplayObject* DisplayObject::HitTest(Vector3 origin, Vector3 direction) {
    if (!m_touchable || !Visible()) return nullptr;
    const Matrix4 inverse = glm::inverse(LocalMatrix());
    return HitInside(Math::TransformPoint(inverse, origin), Math::TransformVector(inverse, direction));
}

// Takes a ray such as RayThrough gives, already in this object's space, so the object's own matrix
// is not applied again.
DisplayObject* DisplayObject::HitInside(Vector3 origin, Vector3 direction) {
    const auto point = m_touchable ? MeetPlane(origin, direction) : std::nullopt;
    return point ? HitAt(*point, origin, direction) : nullptr;
}

DisplayObject* DisplayObject::HitAt(Vector2, Vector3, Vector3) {
    return nullptr;
}

// Lists each object, then its widget, up to the top. A tree that hangs in the scene need not end
// at the stage, so the stage is added and still hears its events. Comparing it with the last
// object keeps it from being listed twice.
EventDispatcher::Route DisplayObject::RouteUp() {
    Route route;
    DisplayObject* last = nullptr;
    for (DisplayObject* object = this; object; object = object->m_parent) {
        route.push_back(SharedFrom(last = object));
        if (object->m_widget) route.push_back(SharedFrom(object->m_widget));
    }
    if (Stage* stage = Stage::Current(); stage && last != stage && OnStage()) route.push_back(SharedFrom(stage));
    return route;
}

const Drawing& DisplayObject::PrepareDrawing(float pixelsPerUnit) {
    static uint64_t lastSerial = 0;
    // Zero marks an outdated drawing. Fresh ones take their number from a counter shared by all
    // objects, which starts at 1.
    if (m_drawingSerial == 0 || IsDrawingStale(pixelsPerUnit)) {
        m_drawing.Clear();
        Draw(m_drawing, pixelsPerUnit);
        m_drawingSerial = ++lastSerial;
    }
    return m_drawing;
}

void DisplayObject::SetPackageItem(std::shared_ptr<PackageItem> item) {
    if (m_packageItem) m_packageItem->SubRef();
    m_packageItem = std::move(item);
    if (m_packageItem) m_packageItem->AddRef();
}

// The count goes back to the package that gave it, not to one that has been loaded under that name since.
void DisplayObject::SetRefPackName(const std::string& name) {
    if (name == m_refPackName) return;
    // Only a weak reference is kept, so a package that is gone by now needs no count returned.
    if (const auto old = m_countedPackage.lock()) old->SubRef();
    m_refPackName = name;
    const auto package = name.empty() ? nullptr : Package::GetByName(name);
    if (package) package->AddRef();
    m_countedPackage = package;
}

// Dispose and the destructor both pass none to give the counts back. The second call finds an
// empty name and no item, and releases nothing twice.
void DisplayObject::HoldItem(const std::shared_ptr<PackageItem>& item) {
    SetRefPackName(item ? item->packageName : std::string());
    SetPackageItem(item);
}

}  // namespace Engine::Gui
