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

std::optional<Vector2> MeetPlane(Vector3 origin, Vector3 direction) {
    const Vector3 point = origin - direction * (origin.z / direction.z);
    return std::isfinite(point.x) && std::isfinite(point.y) ? std::optional(Vector2(Flip(point))) : std::nullopt;
}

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

DisplayObject::DisplayObject(std::string_view name)
    : m_object(SceneObject::Create(std::string(name), Shelf())), m_inheritedLayer(Layers::kUi) {
    m_object->SetLayer(Layers::kUi);
}

DisplayObject::~DisplayObject() {
    HoldItem(nullptr);
    DestroyNow(m_object);
}

void DisplayObject::Dispose() {
    if (m_disposed) return;
    const auto keepAlive = weak_from_this().lock();
    RemoveFromParent();
    m_disposed = true;
    RemoveAllListeners();
    HoldItem(nullptr);
    m_drawing.Clear();
    DestroyNow(m_object);
}

Handle<Transform> DisplayObject::GetTransform() const {
    return m_object ? &m_object->GetTransform() : nullptr;
}

std::string DisplayObject::Name() const {
    return m_object ? m_object->Name() : std::string();
}

void DisplayObject::SetName(std::string_view name) {
    if (m_object) m_object->SetName(std::string(name));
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
    m_parent = parent;
    if (!m_object) return;
    const Handle<Transform> above = parent ? parent->GetTransform() : nullptr;
    m_object->GetTransform().SetParent(above ? above : Shelf(), false);
    if (above && Layer() == m_inheritedLayer && Layer() != parent->Layer()) SetLayer(parent->Layer());
    if (above && Layer() == parent->Layer()) m_inheritedLayer = Layer();
}

void DisplayObject::AnnounceStage(bool wasOnStage) {
    const bool isOnStage = OnStage();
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
    if (m_pivot != Vector2(0, 0)) PlaceSceneObject();
    OnSizeChanged();
}

void DisplayObject::SetPivot(Vector2 pivot) {
    m_pivot = pivot;
    PlaceSceneObject();
}

Vector2 DisplayObject::Scale() const {
    return m_object ? Vector2(m_object->GetTransform().LocalScale()) : Vector2(1, 1);
}

void DisplayObject::SetScale(Vector2 scale) {
    if (!m_object) return;
    // Depth scales with the width, so that 3D children keep their shape.
    m_object->GetTransform().SetLocalScale({scale, scale.x != 0 ? std::abs(scale.x) : 1});
    PlaceSceneObject();
}

void DisplayObject::SetRotation(float degrees) {
    m_rotation = degrees;
    if (m_object) m_object->GetTransform().SetLocalEulerAngles({0, 0, -degrees});
    PlaceSceneObject();
}

void DisplayObject::PlaceSceneObject() {
    if (!m_object) return;
    Transform& transform = m_object->GetTransform();
    const Vector3 pivot = Flip({m_pivot * m_size, 0});
    transform.SetLocalPosition(Flip(m_position) +
                               (pivot - transform.LocalRotation() * (transform.LocalScale() * pivot)));
}

bool DisplayObject::Visible() const {
    return m_object && m_object->ActiveSelf();
}

void DisplayObject::SetVisible(bool visible) {
    if (m_object) m_object->SetActive(visible);
}

int DisplayObject::Layer() const {
    return m_object ? m_object->Layer() : Layers::kUi;
}

void DisplayObject::SetLayer(int layer) {
    if (m_object) m_object->SetLayerOfTree(layer);
}

void DisplayObject::SetShader(std::string_view name) {
    m_shader = name;
    InvalidateDrawing();
}

Matrix4 DisplayObject::LocalMatrix() const {
    if (!m_object) return Matrix4(1);
    const Transform& transform = m_object->GetTransform();
    return Math::Compose(transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale());
}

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
    return m_object ? m_object->GetTransform().TransformPoint(Flip({point, 0})) : Vector3(0);
}

Vector2 DisplayObject::LocalToGlobal(Vector2 point) const {
    const auto [space, matrix] = SpaceAndMatrix();
    if (!space || !space->RenderCamera()) return Flip(Math::TransformPoint(matrix, Flip({point, 0})));
    const Vector3 onScreen = space->RenderCamera()->WorldToScreenPoint(LocalToWorld(point));
    return {onScreen.x, static_cast<float>(Screen::Height()) - onScreen.y};
}

Vector2 DisplayObject::GlobalToLocal(Vector2 point) const {
    const auto [space, matrix] = SpaceAndMatrix();
    const Ray straight(Flip({point, 0}), Math::kForward);
    const Ray ray = space ? space->RayThrough(point).value_or(straight) : straight;
    const Matrix4 inverse = glm::inverse(matrix);
    return MeetPlane(Math::TransformPoint(inverse, ray.origin), Math::TransformVector(inverse, ray.direction))
        .value_or(Vector2(0, 0));
}

DisplayObject* DisplayObject::HitTest(Vector3 origin, Vector3 direction) {
    if (!m_touchable || !Visible()) return nullptr;
    const Matrix4 inverse = glm::inverse(LocalMatrix());
    return HitInside(Math::TransformPoint(inverse, origin), Math::TransformVector(inverse, direction));
}

DisplayObject* DisplayObject::HitInside(Vector3 origin, Vector3 direction) {
    const auto point = m_touchable ? MeetPlane(origin, direction) : std::nullopt;
    return point ? HitAt(*point, origin, direction) : nullptr;
}

DisplayObject* DisplayObject::HitAt(Vector2, Vector3, Vector3) {
    return nullptr;
}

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
    if (const auto old = m_countedPackage.lock()) old->SubRef();
    m_refPackName = name;
    const auto package = name.empty() ? nullptr : Package::GetByName(name);
    if (package) package->AddRef();
    m_countedPackage = package;
}

void DisplayObject::HoldItem(const std::shared_ptr<PackageItem>& item) {
    SetRefPackName(item ? item->packageName : std::string());
    SetPackageItem(item);
}

}  // namespace Engine::Gui
