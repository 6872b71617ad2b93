/*
 * Builds a prototype from a record in phases. Populate walks the record, creating objects and
 * components and queueing each component with its fields in m_pending; only then does SetFields
 * assign them, so a reference can reach an object that comes later in the record. During
 * assignment, object references come back to ResolveObject, which searches the scopes SetFields
 * has just put in m_scopes. Along the way, each refusal gains the path to its place in the
 * template.
 */
#include "engine/assets/TemplateBuilder.h"

#include <algorithm>
#include <ranges>

#include <fmt/format.h>

#include "engine/scene/Layers.h"

namespace Engine {
namespace {

/// What a template says of one object.
struct Node {
    void Reflect(Fields& fields) {
        fields("name", name);
        fields("tag", tag);
        fields("layer", layer);
        fields("active", active);
        fields("position", position);
        fields("rotation", rotation);
        fields("scale", scale);
        fields("nested", nested);
    }

    std::string name;
    std::string tag;
    int layer = Layers::kDefault;
    bool active = true;
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1};
    /// The root of a template that was pasted into this one: paths in it start here.
    bool nested = false;
};

// Returns a copy, because the record itself must stay whole: pending entries point into it.
Value Without(const Value& record, std::initializer_list<std::string_view> keys) {
    Value::Record rest;
    for (const auto& member : record.AsRecord()) {
        if (std::ranges::find(keys, member.first) == keys.end()) rest.push_back(member);
    }
    return rest;
}

/// Runs `step`, putting `where` ahead of what it refuses.
template <class Step>
void Within(std::string_view where, Step step) {
    // Prefixes add up as the error passes through nested calls: a bad "enabled" on a child named
    // Trunk reads "Trunk: BoxCollider: enabled: " and then the reason.
    try {
        step();
    } catch (const FormatError& error) {
        throw FormatError(fmt::format("{}{}", where, error.what()));
    }
}

// Tries the path from the root, then from each child's subtree in turn, depth first. The first
// match wins, so of two under different children, the earlier child's is returned.
Handle<Transform> FindAnywhere(Transform& root, std::string_view path) {
    Handle<Transform> found = root.Find(path);
    for (int i = 0; !found && i < root.ChildCount(); ++i) found = FindAnywhere(*root.Child(i), path);
    return found;
}

}  // namespace

// The pending entries point into `root`, which must outlive this call. They are not cleared
// afterwards, so a builder serves for one Build. The result owns the prototype from the start, so
// a refusal destroys the half-built tree with it.
std::shared_ptr<ObjectTemplate> TemplateBuilder::Build(const Value& root) {
    const auto result = std::make_shared<ObjectTemplate>(SceneObject::CreatePrototype({}));
    SceneObject& prototype = *result->Prototype();
    Populate(prototype, root, {prototype.GetTransform()}, {});
    for (const Pending& pending : m_pending) Within(pending.where, [&] { SetFields(pending); });
    // A separate loop, so that each component's hook finds the fields of all the others already
    // assigned.
    for (const Pending& pending : m_pending) Within(pending.where, [&] { pending.component->OnFieldsChanged(); });
    // The constructor copied the prototype's name before Populate had set it.
    result->SetName(prototype.Name());
    return result;
}

// Fills in one object, queues its components and then recurses into its children. `scopes` is a
// copy, so what a nested root adds reaches its own components and descendants but not its
// siblings.
void TemplateBuilder::Populate(SceneObject& object, const Value& record, Scopes scopes, const std::string& where) {
    const Value* components = record.Find("components");
    const Value* children = record.Find("children");
    Node node;
    Within(where, [&] {
        Fields::Of(node).Assign(Without(record, {"components", "children"}));
        if (!Layers::IsValid(node.layer)) throw FormatError("layer: expected 0 to 31");
        if (components && !components->IsRecord()) throw FormatError("components: expected a record, by class name");
        if (children && !children->IsList()) throw FormatError("children: expected a list");
    });
    object.SetName(node.name);
    object.SetTag(node.tag);
    object.SetLayer(node.layer);
    object.SetActive(node.active);
    object.GetTransform().SetLocalPose(node.position, node.rotation, node.scale);
    // This comes before the components are queued, since each takes a copy of the scopes as they
    // stand.
    if (node.nested) scopes.push_back(object.GetTransform());

    for (size_t i = 0; components && i < components->AsRecord().size(); ++i) {
        const auto& member = components->AsRecord()[i];
        Pending pending{nullptr, &member.second, scopes, fmt::format("{}{}: ", where, member.first)};
        Within(pending.where, [&] { pending.component = AddComponent(object, member.first); });
        m_pending.push_back(std::move(pending));
    }
    for (size_t i = 0; children && i < children->AsList().size(); ++i) {
        const Value& child = children->AsList()[i];
        const Value* name = child.Find("name");
        // A child without a text name is labelled by its index from zero, so the third is
        // "children[2]".
        const std::string label = name && name->IsText() ? name->AsText() : fmt::format("children[{}]", i);
        Populate(*SceneObject::Create({}, object.GetTransform()), child, scopes, where + label + ": ");
    }
}

// A plain key reuses a component of that class already on the object, while a key with a suffix
// adds another one. A class that is known but has no construct function is refused like an unknown
// one.
Handle<Component> TemplateBuilder::AddComponent(SceneObject& object, std::string_view key) const {
    // "BoxCollider#2" is a second one of that class.
    const std::string_view className = key.substr(0, key.find('#'));
    const ComponentType* type = ComponentType::Find(className);
    if (!type || !type->construct) throw FormatError("no component class has this name");
    // One that is there already was required by an earlier component.
    const Handle<Component> existing = className == key ? object.GetComponent(className) : nullptr;
    return existing ? existing : object.AddComponent(className);
}

void TemplateBuilder::SetFields(const Pending& pending) {
    // Assign calls back into ResolveObject through `this`, so the component's scopes must be in
    // place first.
    m_scopes = pending.scopes;
    const Handle<Behaviour> behaviour = pending.component.As<Behaviour>();
    const Value* enabled = behaviour ? pending.fields->Find("enabled") : nullptr;
    if (enabled) Within("enabled: ", [&] { behaviour->SetEnabled(enabled->AsBool()); });
    // For a behaviour, "enabled" was handled above and is left out here; for any other component
    // it stays among the fields.
    Fields::Of(*pending.component).Assign(enabled ? Without(*pending.fields, {"enabled"}) : *pending.fields, this);
}

Handle<SceneObject> TemplateBuilder::ResolveObject(const Value& reference) {
    // Innermost scope first: if a pasted template and the one around it both have a "Trunk", a
    // component in the pasted one gets its own. Outer scopes are searched only when the inner ones
    // have no match.
    for (const Handle<Transform>& scope : m_scopes | std::views::reverse) {
        if (const Handle<Transform> found = FindAnywhere(*scope, reference.AsText())) return found->Owner();
    }
    throw FormatError(fmt::format("the template has no object \"{}\"", reference.AsText()));
}

}  // namespace Engine
