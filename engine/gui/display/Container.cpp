/*
 * Keeps an ordered list of owned display objects and lets a subtree leave the flat stage to stand
 * in the scene. When a child changes parent, the lists change first, then Attach sets the link,
 * then AnnounceStage compares with the stage state read beforehand, so listeners see a finished
 * tree. Containers outside screen space are also kept in one shared vector, from which WorldRoots
 * picks the outermost active ones. HitAt passes touches down the tree.
 */
#include "engine/gui/display/Container.h"

#include <fmt/format.h>

#include "engine/graphics/Camera.h"
#include "engine/gui/TreeDepth.h"
#include "engine/gui/display/Canvas.h"
#include "engine/gui/display/Stage.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Screen.h"

namespace Engine::Gui {
namespace {

/// Every container that is not in screen space. Never freed, since containers in statics may outlive it.
std::vector<Container*>& InOwnSpace() {
    static auto& containers = *new std::vector<Container*>;
    return containers;
}

const std::vector<std::shared_ptr<DisplayObject>>* ChildrenOf(DisplayObject& object) {
    const Container* container = object.AsContainer();
    return container ? &container->Children() : nullptr;
}

}  // namespace

Container::Container(std::string_view name) : DisplayObject(name) {}

Container::~Container() {
    // The shared list holds bare pointers, so one left behind here would dangle in WorldRoots.
    if (IsInOwnSpace()) std::erase(InOwnSpace(), this);
    for (const auto& child : m_children) child->Attach(nullptr);
}

void Container::Dispose() {
    // Leaving the parent may drop the last reference, and the lines below still need this object.
    const auto keepAlive = weak_from_this().lock();
    RemoveFromParent();
    // Takes it off the shared list. It must come before the base Dispose, since SetRenderMode
    // ignores destroyed objects.
    SetRenderMode(RenderMode::ScreenSpace);
    while (!m_children.empty()) {
        const std::shared_ptr<DisplayObject> child = m_children.back();
        RemoveChild(*child);
        if (!child->m_widget) child->Dispose();
    }
    m_canvas.reset();
    DisplayObject::Dispose();
}

const std::shared_ptr<DisplayObject>& Container::ChildAt(int index) const {
    return m_children.at(static_cast<size_t>(index));
}

void Container::AddChild(std::shared_ptr<DisplayObject> child) {
    AddChildAt(std::move(child), ChildCount());
}

void Container::AddChildAt(std::shared_ptr<DisplayObject> child, int index) {
    if (!child || child.get() == this || (child->AsContainer() && child->AsContainer()->IsAncestorOf(*this)))
        throw std::invalid_argument("A child must be a display object that does not contain its parent");
    if (child->m_parent != this && LevelsAbove(*this) + LevelsBelow(*child, ChildrenOf) > kDeepestNesting)
        throw std::invalid_argument(fmt::format("Display objects cannot nest more than {} deep", kDeepestNesting));
    if (IsDestroyed() || child->IsDestroyed()) return;
    const bool wasOnStage = child->OnStage();
    if (child->m_parent) std::erase(child->m_parent->m_children, child);
    // The index counts after the child has left its old place: moving A to 2 in A, B, C gives B,
    // C, A.
    m_children.insert(m_children.begin() + Math::Clamp(index, 0, ChildCount()), child);
    if (child->m_parent != this) {
        child->Attach(this);
        // Moving between two parents on stage announces nothing, as the state is the same before
        // and after.
        child->AnnounceStage(wasOnStage);
    }
}

void Container::RemoveChild(DisplayObject& child) {
    if (child.m_parent != this) return;
    // Erasing the list entry may release the last reference, so this one lasts until the events
    // are out.
    const auto removed = SharedFrom(&child);
    const bool wasOnStage = child.OnStage();
    std::erase(m_children, removed);
    child.Attach(nullptr);
    child.AnnounceStage(wasOnStage);
}

bool Container::IsAncestorOf(const DisplayObject& object) const {
    const Container* above = object.Parent();
    while (above && above != this) above = above->Parent();
    return above != nullptr;
}

void Container::SetRenderMode(RenderMode mode) {
    if (mode == m_renderMode || IsDestroyed()) return;
    const bool wasOnStage = OnStage();
    // A switch between the two scene modes would otherwise list it twice. It rejoins as the
    // newest.
    std::erase(InOwnSpace(), this);
    m_renderMode = mode;
    if (IsInOwnSpace()) {
        Stage::Instance();  // Its frame is what draws.
        GetSceneObject();   // It is drawn where its scene object stands.
        InOwnSpace().push_back(this);
    }
    AnnounceStage(wasOnStage);
}

Handle<Camera> Container::RenderCamera() const {
    return m_renderCamera ? m_renderCamera : Camera::Main();
}

std::optional<Ray> Container::RayThrough(Vector2 stagePoint) const {
    const Handle<Camera> camera = RenderCamera();
    if (!camera || !GetTransform()) return std::nullopt;
    // Stage y runs down and screen y up: at height 1080, stage y 100 is screen y 980.
    const Ray ray = camera->ScreenPointToRay({stagePoint.x, static_cast<float>(Screen::Height()) - stagePoint.y});
    const Matrix4 toLocal = GetTransform()->WorldToLocal();
    return Ray(Math::TransformPoint(toLocal, ray.origin), Math::TransformVector(toLocal, ray.direction));
}

bool Container::IsWorldRoot() const {
    if (!IsInOwnSpace()) return false;
    const Container* above = Parent();
    while (above && !above->IsInOwnSpace()) above = above->Parent();
    return above == nullptr;
}

std::vector<Container*> Container::WorldRoots() {
    std::vector<Container*> roots;
    std::ranges::copy_if(InOwnSpace(), std::back_inserter(roots), [](const Container* container) {
        return container->GetSceneObject() && container->GetSceneObject()->ActiveInHierarchy() &&
               container->IsWorldRoot();
    });
    return roots;
}

Canvas& Container::GetCanvas() {
    if (!m_canvas) m_canvas = std::make_unique<Canvas>();
    return *m_canvas;
}

DisplayObject* Container::HitAt(Vector2 point, Vector3 origin, Vector3 direction) {
    if (m_clipRect && !m_clipRect->Contains(point)) return nullptr;
    // Later children are drawn on top, so they are asked first, and the container's own box comes
    // last.
    for (size_t i = m_children.size(); i-- > 0;) {
        const Container* inner = m_children[i]->AsContainer();
        // A world root stands apart from this plane and is passed over.
        if (DisplayObject* hit = inner && inner->IsWorldRoot() ? nullptr : m_children[i]->HitTest(origin, direction))
            return hit;
    }
    return m_opaque && Rect::FromCorners({0, 0}, Size()).Contains(point) ? this : nullptr;
}

}  // namespace Engine::Gui
