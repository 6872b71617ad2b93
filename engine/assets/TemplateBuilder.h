#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ContentResolver.h"
#include "engine/assets/ObjectTemplate.h"

namespace Engine {

/// Turns a template's record into its prototype: first all objects and components, so that any field can name any of
/// them, and then the fields.
class TemplateBuilder : private ContentResolver {
public:
    using ContentResolver::ContentResolver;

    /// Throws a `FormatError` that names the object, the component and the field at fault.
    std::shared_ptr<ObjectTemplate> Build(const Value& root);

private:
    /// The roots of the templates that an object lies in, outermost first.
    using Scopes = std::vector<Handle<Transform>>;

    struct Pending {
        Handle<Component> component;
        const Value* fields;
        Scopes scopes;
        std::string where;
    };

    void Populate(SceneObject& object, const Value& record, Scopes scopes, const std::string& where);
    Handle<Component> AddComponent(SceneObject& object, std::string_view key) const;
    void SetFields(const Pending& pending);

    Handle<SceneObject> ResolveObject(const Value& reference) override;

    std::vector<Pending> m_pending;
    Scopes m_scopes;
};

}  // namespace Engine
