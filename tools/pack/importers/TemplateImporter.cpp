// Object templates. One that builds on other templates or on models has those pasted in, so the client loads one tree.

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentPath.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Text.h"
#include "tools/pack/Importer.h"
#include "tools/pack/Reflected.h"
#include "tools/pack/importers/GltfModel.h"

namespace Pack {
namespace {

using nlohmann::ordered_json;

/// The first object of that name below a node; a child before a grandchild.
ordered_json* FindDescendant(ordered_json& node, const std::string& name) {
    // The check also keeps the lookup below from adding an empty "children" to a node that has
    // none.
    if (!node.contains("children")) return nullptr;
    for (ordered_json& child : node["children"]) {
        if (child.value("name", "") == name) return &child;
    }
    // Goes down one branch at a time, so a deep match under the first child is found before a
    // shallower one under the second.
    for (ordered_json& child : node["children"]) {
        if (ordered_json* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}

// Load and Flatten call each other: Load opens a file, Flatten builds a node on its template, and
// Apply lays the node's own members over it, flattening its children in turn.
class Flattener {
public:
    explicit Flattener(Import& import) : m_import(import) {}

    ordered_json Load(const std::string& path) {
        // Kept in lower case so that a template reached again under another spelling is still
        // recognised.
        m_open.push_back(Engine::Text::ToLower(path));
        ordered_json tree = m_open.back().ends_with(".prefab")
                                ? Flatten(JsonField(ReadWithCompletePaths(m_import, path), path))
                                : GltfModel(m_import, path).Tree();
        // Only files still being loaded count as open, so one template may be used several times
        // side by side.
        m_open.pop_back();
        // The root takes the file's name, whatever name is stored in it. A node that builds on
        // this tree can still set its own name in Apply.
        tree["name"] = Engine::ContentPath::Stem(path);
        return tree;
    }

private:
    ordered_json Flatten(const JsonField& source) {
        ordered_json node = ordered_json::object();
        if (const JsonField base = source["template"]) {
            const std::string path = Engine::ContentPath::Complete(base.Text());
            if (!m_import.Exists(path)) base.Fail("there is no " + path);
            // Without this check a template that holds itself, directly or through others, would
            // recurse without end.
            if (std::ranges::count(m_open, Engine::Text::ToLower(path))) base.Fail("a template cannot hold itself");
            node = Load(path);
            node["nested"] = true;
        }
        // Runs after the template is loaded, so what the source says wins.
        Apply(source, node);
        return node;
    }

    // Components are merged field by field, children are added after those of the template, and
    // other members replace what was there.
    void Apply(const JsonField& source, ordered_json& node) {
        for (const JsonField& member : source.Members()) {
            if (member.Key() == "components") {
                for (const JsonField& component : member.Members()) Merge(component, node["components"]);
            } else if (member.Key() == "children") {
                for (const JsonField& child : member.Elements()) node["children"].push_back(Flatten(child));
            } else if (member.Key() != "template" && member.Key() != "overrides") {
                node[member.Key()] = member.Json();
            }
        }
        // Comes after the loop, so overrides can also reach children that this source has just
        // added.
        for (const JsonField& change : source["overrides"].Members()) {
            ordered_json* target = &node;
            for (const std::string& name : Engine::Text::Split(change.Key(), '/')) {
                // Each step searches at any depth: "Body/Hand" finds a Hand anywhere below the
                // Body, not just among its children.
                target = FindDescendant(*target, name);
                if (!target) change.Fail("the template has no such object");
            }
            // A change is applied like a source, so it can merge components, add children and hold
            // overrides of its own.
            Apply(change, *target);
        }
    }

    /// Sets the fields that are given and keeps the others; null removes the component.
    static void Merge(const JsonField& component, ordered_json& components) {
        ordered_json& fields = components[component.Key()];
        // A component the node lacked appears as null after the lookup and becomes an object, so
        // it stays even with no fields given.
        if (fields.is_null()) fields = ordered_json::object();
        for (const JsonField& field : component.Members()) fields[field.Key()] = field.Json();
        // The lookup above created the entry if need be, so removing a component that was not
        // there does nothing.
        if (!component) components.erase(component.Key());
    }

    Import& m_import;
    // The chain of files being loaded, outermost first.
    std::vector<std::string> m_open;
};

const Importer kTemplate({".prefab"}, [](Import& import) {
    constexpr std::string_view kKind = Engine::ObjectTemplate::kKind;
    import.Add(kKind, StoreReflected(import, kKind, Flattener(import).Load(import.Path())));
});

}  // namespace
}  // namespace Pack
