#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/gui/packages/PackageItem.h"
#include "engine/gui/widgets/Component.h"
#include "engine/gui/widgets/Transition.h"

namespace Engine::Gui {

class List;

/// Makes widgets from the nodes of a package's description.
class Builder {
public:
    /// Whether an item of this kind makes a widget: an atlas or a font makes none.
    static bool IsWidget(const PackageItem& item);
    /// What `Build` says of an item that is not a widget.
    static constexpr std::string_view kNotAWidget = "it is not a widget";

    /// Throws a FormatError that says where in the item the fault lies.
    static std::shared_ptr<Widget> Build(const std::shared_ptr<PackageItem>& item);

private:
    struct Element {
        std::shared_ptr<Widget> widget;
        const Value* node;
    };

    /// A component being filled. The controllers of those around it in the same item can be named too.
    struct Scope {
        Component& component;
        const Scope* outer;
        std::vector<Element> elements;
    };

    explicit Builder(PackageItem& item) : m_item(item) {}

    void Fill(Component& component, const Value& node, const Scope* outer);
    void AddChildren(Scope& scope, const Value& nodes, const std::shared_ptr<Group>& group);
    void AddGroup(Scope& scope, const Value& node, const std::shared_ptr<Group>& outer);
    std::shared_ptr<Widget> Create(const Value& node, const Scope& scope);
    std::shared_ptr<Widget> CreateFromUrl(const std::string& key, const Value& name) const;
    void SetProperties(Widget& widget, const Value& node, const Component* parent) const;
    void AddItems(List& list, const Value& items) const;
    void Tie(const Scope& scope, const Element& element) const;
    void BindPages(const Scope& scope, const Element& element) const;
    void AddTransition(Component& component, const std::string& name, const Value& node) const;
    /// The last value that a transition's steps so far gave each property of each target.
    using SidesSoFar = std::map<std::pair<const Widget*, std::string>, Value>;
    /// The steps of `AddTransition`: a step's target, times, ease and names, then the sides of each property it
    /// names, a side it leaves out taken from `latest`.
    static Transition::Step ReadStep(Component& component, const Value& source);
    void AddSides(Transition::Step& step, const Value& source, SidesSoFar& latest) const;
    void Translate(const Element& element) const;
    std::optional<std::string> Translation(const Widget& widget, const std::string& suffix) const;
    /// Whether the value of a key is the name of an item, which `Resolve` turns into its address.
    static bool NamesAnItem(std::string_view key, const Value& value);
    /// Turns the names of the package's own items into URLs.
    Value Resolve(std::string_view key, const Value& value) const;

    PackageItem& m_item;
};

}  // namespace Engine::Gui
