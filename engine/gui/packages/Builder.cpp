/*
 * Turns the descriptions of package items into live widgets. Build makes the object for an item,
 * and Fill gives a component its controllers, children and properties, recursing through Create
 * for components written inline and through Build for instances of other items. Each component
 * being filled has a Scope that lists its elements with their nodes, so that relations,
 * translations and pages can be handled in later passes, when every sibling exists. Transitions
 * come last, since they read the finished property values. Faults are thrown as FormatError and
 * gain their place on the way out.
 */
#include "engine/gui/packages/Builder.h"

#include <algorithm>

#include "engine/gui/packages/ObjectFactory.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/text/FontManager.h"
#include "engine/gui/widgets/ComboBox.h"
#include "engine/gui/widgets/Controller.h"
#include "engine/gui/widgets/Graph.h"
#include "engine/gui/widgets/Group.h"
#include "engine/gui/widgets/List.h"
#include "engine/gui/widgets/Loader.h"
#include "engine/gui/widgets/MovieClip.h"
#include "engine/gui/widgets/ProgressBar.h"
#include "engine/gui/widgets/Properties.h"
#include "engine/gui/widgets/RichTextField.h"
#include "engine/gui/widgets/Slider.h"
#include "engine/gui/widgets/TextInput.h"
#include "engine/gui/widgets/Transition.h"

namespace Engine::Gui {

constexpr auto NamesOf(RelationType) {
    return std::array{"left",        "center",      "right",        "top",         "middle",       "bottom",
                      "leftToRight", "rightToLeft", "topToBottom",  "bottomToTop", "width",        "height",
                      "size",        "stretchLeft", "stretchRight", "stretchTop",  "stretchBottom"};
}

namespace {

/// Deeper than this, a component must be containing itself.
constexpr int kDeepestNesting = 40;
// PagesFrom stops here when pages are given as a number, cutting a larger number down without a
// fault. A list of names is not capped.
constexpr int kMostPages = 1000;

/// The keys that the builder reads itself, or sets out of their written order. All others are plain properties. In
/// order, since every member of every node is looked up among them.
constexpr std::array<std::string_view, 26> kOwnKeys{
    "at",   "autoSize", "children",  "component",   "controller", "controllers", "extends",
    "font", "group",    "image",     "input",       "items",      "kind",        "movieClip",
    "page", "pages",    "relations", "richText",    "scroll",     "select",      "selectedIndex",
    "set",  "size",     "text",      "transitions", "when"};
// SetProperties finds keys by binary search, which would miss some of them if the order were
// broken. A key that is missed would be applied a second time as a plain property.
static_assert(std::ranges::is_sorted(kOwnKeys));

// Text under these keys is taken as the name of a package item and goes through Resolve. They are
// searched one by one, so their order does not matter.
constexpr std::array<std::string_view, 8> kUrlKeys{"image",    "movieClip", "component", "list",
                                                   "dropdown", "loader",    "icon",      "font"};

template <class Keys>
bool IsAmong(const Keys& keys, std::string_view key) {
    return std::ranges::find(keys, key) != keys.end();
}

/// Adds the place to the text of a fault.
template <class Work>
auto Within(std::string_view place, Work work) {
    // Nested calls each put their place in front, so the text reads from the outside in, as in
    // "Shop/Main: title: there is no child". Other kinds of exception pass through unchanged.
    try {
        return work();
    } catch (const FormatError& error) {
        throw FormatError(fmt::format("{}: {}", place, error.what()));
    }
}

/// The same for an item, whose place is only spelled out for a fault.
template <class Work>
auto Within(const PackageItem& item, Work work) {
    try {
        return work();
    } catch (const FormatError& error) {
        throw FormatError(fmt::format("{}/{}: {}", item.packageName, item.name, error.what()));
    }
}

std::string_view NameOf(const Value& node) {
    const Value& name = node["name"];
    return name.IsText() ? std::string_view(name.AsText()) : "a nameless child";
}

/// Counts the builds under way, each from its start to its end: on the main thread, like all building.
class Nesting {
public:
    // Tied to the object's lifetime, so the count also falls when a build ends in an exception.
    Nesting() { ++s_depth; }
    ~Nesting() { --s_depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

    static int Depth() { return s_depth; }

private:
    static inline int s_depth = 0;
};

/// Pages and transitions apply their values long after the build, so a value of the wrong kind is refused here.
Value CheckedFor(const Widget& widget, const std::string& key, Value value) {
    // Only a property that now holds a number, a bool or a text restricts the new value. If the
    // present value is of another kind, anything is accepted.
    const Value present = widget.GetProperty(key);
    if ((present.IsNumber() && !value.IsNumber()) || (present.IsBool() && !value.IsBool()) ||
        (present.IsText() && !value.IsText()))
        throw FormatError(fmt::format("\"{}\" is given a value of the wrong kind", key));
    return value;
}

std::shared_ptr<Component> NewComponent(const Value& node) {
    // A written "extends" wins over "list"; with neither, the result is a plain component.
    const std::string base = FromValue<std::string>(node["extends"], node.Find("list") ? "list" : "component");
    if (base == "component") return std::make_shared<Component>();
    if (base == "label") return std::make_shared<Label>();
    if (base == "button") return std::make_shared<Button>();
    if (base == "comboBox") return std::make_shared<ComboBox>();
    if (base == "progressBar") return std::make_shared<ProgressBar>();
    if (base == "slider") return std::make_shared<Slider>();
    if (base == "list") return std::make_shared<List>();
    throw FormatError(fmt::format("nothing can extend \"{}\"", base));
}

/// A list of names, or a number of pages.
std::vector<std::string> PagesFrom(const Value& pages) {
    std::vector<std::string> names;
    // The number 3 gives the names "0", "1" and "2", while zero or less gives none. The second
    // loop then runs over an empty span, so only one of the two adds names.
    for (int page = 0; pages.IsNumber() && page < std::min(FromValue<int>(pages), kMostPages); ++page)
        names.push_back(std::to_string(page));
    for (const Value& name : pages.IsNumber() ? std::span<const Value>() : pages.Items())
        names.push_back(name.AsText());
    return names;
}

std::shared_ptr<Widget> NeedChild(Component& component, const std::string& path) {
    auto child = component.GetChild(path);
    if (!child) throw FormatError(fmt::format("there is no child \"{}\"", path));
    return child;
}

}  // namespace

// These are the kinds that Build accepts. It throws for the rest, so the two have to change
// together.
bool Builder::IsWidget(const PackageItem& item) {
    using Kind = PackageItem::Kind;
    return item.kind == Kind::Image || item.kind == Kind::MovieClip || item.kind == Kind::Component;
}

std::shared_ptr<Widget> Builder::Build(const std::shared_ptr<PackageItem>& item) {
    using Kind = PackageItem::Kind;
    if (item->kind == Kind::Image || item->kind == Kind::MovieClip) {
        const auto image = item->kind == Kind::Image ? std::make_shared<Image>() : std::make_shared<MovieClip>();
        image->SetIcon(item->Url());
        image->SetSize(item->size);
        return image;
    }

    // Pictures have returned by now, so only component builds are counted. Components written
    // inline go straight from Create to Fill and are not counted either; their depth is bounded by
    // that of the description.
    const Nesting nesting;
    return Within(*item, [&] {
        if (item->kind != Kind::Component) throw FormatError(std::string(kNotAWidget));
        // This build is included in the count, so forty nested builds pass and the forty-first
        // throws. Without the limit, a component that contains itself would recurse until the
        // stack ran out.
        if (Nesting::Depth() > kDeepestNesting) throw FormatError("it contains itself");
        // A class supplied by the factory takes precedence over the one that the description
        // extends.
        auto component = ObjectFactory::NewExtension(*item);
        component = component ? component : NewComponent(item->Description());
        component->Display()->HoldItem(item);
        component->Display()->SetName(item->name);
        component->id = item->name;
        // A builder of its own makes names inside the item resolve against that item's package and
        // strings, not those of whoever uses it. OnConstructed waits until children, pages and
        // transitions are in place.
        Builder(*item).Fill(*component, item->Description(), nullptr);
        component->OnConstructed();
        return component;
    });
}

// With `outer` null the component is the root of an item; otherwise it is written inside another
// one. The size comes first because children may copy it or centre themselves in it. The
// controllers precede the children because an inline child runs its own BindPages during
// AddChildren and may look for a controller out here.
void Builder::Fill(Component& component, const Value& node, const Scope* outer) {
    const Component* parent = outer ? &outer->component : nullptr;
    component.SetSize(parent && node["size"] == Value("parent") ? parent->Size()
                                                                : FromValue(node["size"], Vector2(0, 0)));
    for (const auto& [name, pages] : node["controllers"].Members())
        component.AddController(std::make_shared<Controller>(name, PagesFrom(pages)));

    Scope scope{component, outer, {}};
    const Value& children = node["children"];
    // One for each child and the component itself; members of groups are added as they come.
    scope.elements.reserve(children.Items().size() + 1);
    AddChildren(scope, children, nullptr);
    component.BindParts();
    // The ties and pages of a component written inside another are its parent's business.
    if (!outer) scope.elements.push_back({SharedFrom(&component), &node});
    // A relation may name a sibling written further down, so ties wait until all children have
    // been added.
    for (const Element& element : scope.elements) Within(NameOf(*element.node), [&] { Tie(scope, element); });
    SetProperties(component, node, parent);
    // Translations follow the properties, so that they replace the authored texts instead of being
    // overwritten by them.
    for (const Element& element : scope.elements) Translate(element);
    for (const Element& element : scope.elements) Within(NameOf(*element.node), [&] { BindPages(scope, element); });
    // Applied before the transitions are read, because AddSides takes a property's present value
    // for a side that is not written.
    for (const auto& controller : component.m_controllers) controller->Apply();
    for (const auto& [name, transition] : node["transitions"].Members())
        Within(name, [&] { AddTransition(component, name, transition); });
}

void Builder::AddChildren(Scope& scope, const Value& nodes, const std::shared_ptr<Group>& group) {
    for (const Value& node : nodes.Items()) {
        Within(NameOf(node), [&] {
            if (node.Find("group")) {
                AddGroup(scope, node, group);
                return;
            }
            const auto child = Create(node, scope);
            scope.component.AddChild(child);
            child->SetGroup(group);
            // The element points at its node instead of copying it, so the description must stay
            // in place until Fill has finished its passes.
            scope.elements.push_back({child, &node});
        });
    }
}

// Members are written relative to their group: it is placed after they have joined it, and takes them along.
void Builder::AddGroup(Scope& scope, const Value& node, const std::shared_ptr<Group>& outer) {
    const auto group = std::make_shared<Group>();
    scope.component.AddChild(group);
    group->SetGroup(outer);
    // Members are still added to the component itself and to the same flat list of elements; the
    // group is only recorded on them. A group inside this one becomes a member in the same way.
    AddChildren(scope, node["group"], group);
    // The size grows on each axis separately: boxes ending at (100, 40) and (60, 80) give (100,
    // 80). A size written on the group replaces this in SetProperties.
    for (const auto& member : group->Members()) group->SetSize(glm::max(group->Size(), member->Box().Max()));
    SetProperties(*group, node, &scope.component);
    scope.elements.push_back({group, &node});
}

std::shared_ptr<Widget> Builder::CreateFromUrl(const std::string& key, const Value& name) const {
    // The key matters to the lookup, since Resolve only treats the text as an item's name under
    // certain keys. Going through Build also counts a nested component towards the depth limit.
    const auto item = Package::NeedItem(Resolve(key, name).AsText());
    if (!item) throw FormatError(fmt::format("there is no item \"{}\"", name.AsText()));
    return Build(item);
}

std::shared_ptr<Widget> Builder::Create(const Value& node, const Scope& scope) {
    std::shared_ptr<Widget> widget;
    // The first of these keys that is present decides, and the later ones make no second widget.
    for (const char* key : {"component", "image", "movieClip"}) {
        if (!widget && node.Find(key)) widget = CreateFromUrl(key, node[key]);
    }
    if (widget) {
        // An instance; its own properties come below.
    } else if (node.Find("children") || node.Find("list") || node.Find("extends")) {
        const auto component = NewComponent(node);
        Fill(*component, node, &scope);
        // Returns early because Fill has already set the properties; falling through would apply
        // them twice.
        return component;
    } else if (node.Find("richText")) {
        widget = std::make_shared<RichTextField>();
    } else if (node.Find("input")) {
        widget = std::make_shared<TextInput>();
    } else if (node.Find("text")) {
        widget = std::make_shared<TextField>();
    } else if (node.Find("graph")) {
        widget = std::make_shared<Graph>();
    } else if (node.Find("loader")) {
        widget = ObjectFactory::NewLoader();
    } else {
        throw FormatError("it does not say what kind of widget it is");
    }

    if (auto* text = dynamic_cast<TextField*>(widget.get())) {
        // A width alone fixes the width and lets the height follow the text. A size, or a width
        // with a height, turns automatic sizing off, and a height alone changes nothing. This
        // precedes SetProperties, so a written "autoSize" has the last word.
        if (node.Find("size") || node.Find("width"))
            text->SetAutoSize(node.Find("size") || node.Find("height") ? AutoSizeType::None : AutoSizeType::Height);
        if (!node.Find("font")) text->SetProperty("font", FontManager::Replace({}));
    }
    SetProperties(*widget, node, &scope.component);
    return widget;
}

// Applies a node in a fixed order, whatever order it was written in: sizing and font, then the
// plain properties, then text and items, then the selection, which refers to those items, and
// finally the place and the overrides for children. Centring needs the final size, so it cannot
// move up.
void Builder::SetProperties(Widget& widget, const Value& node, const Component* parent) const {
    const auto apply = [&](std::string_view key, const Value& value, std::string_view property = {}) {
        // Most values are set as they stand; only names of items are looked up, into a value of their own.
        const std::string_view name = property.empty() ? key : property;
        // The lookup goes by the written key and the assignment by the property, which differ when
        // "richText" or "input" is stored as "text".
        NamesAnItem(key, value) ? widget.SetProperty(name, Resolve(key, value)) : widget.SetProperty(name, value);
    };
    const auto set = [&](std::string_view key, std::string_view property = {}) {
        if (const Value* value = node.Find(key)) apply(key, *value, property);
    };
    if (node["name"].IsText()) widget.id = node["name"].AsText();
    set("autoSize");
    set("scroll");
    // Copies the parent's size once; Tie adds the relation for later changes.
    parent&& node["size"] == Value("parent") ? widget.SetSize(parent->Size()) : set("size");
    set("font");
    for (const auto& [key, value] : node.Members()) {
        if (!std::ranges::binary_search(kOwnKeys, key)) apply(key, value);
    }
    // Last, so that it is laid out once.
    for (const char* key : {"text", "richText", "input"}) set(key, "text");
    // A list gets a widget built for each item, whereas other widgets receive the items as a
    // property value.
    if (auto* list = dynamic_cast<List*>(&widget))
        AddItems(*list, node["items"]);
    else
        set("items");
    set("selectedIndex");
    set("select");

    if (parent && node["at"] == Value("center"))
        widget.SetPosition((parent->Size() - widget.Size()) / 2.0f + widget.Position() - widget.Box().Min());
    else
        set("at");
    for (const auto& [path, overrides] : node["set"].Members()) {
        auto* component = dynamic_cast<Component*>(&widget);
        if (!component) throw FormatError("only a component has children to set");
        const auto child = NeedChild(*component, path);
        // Overrides go directly to the child's properties, so the special meanings of "parent" and
        // "center" do not apply here. They come after the instance was built and therefore replace
        // its own values.
        for (const auto& [key, value] : overrides.Members())
            Within(path, [&] { child->SetProperty(key, Resolve(key, value)); });
    }
}

void Builder::AddItems(List& list, const Value& items) const {
    for (const Value& node : items.Items()) {
        const auto item =
            CreateFromUrl("component", node.Find("component") ? node["component"] : Value(list.defaultItem));
        // A bare text is short for an item with just that text. For a record no parent is passed,
        // so its size and place are not worked out from the list.
        node.IsText() ? item->SetText(node.AsText()) : SetProperties(*item, node, nullptr);
        list.AddChild(item);
    }
}

void Builder::Tie(const Scope& scope, const Element& element) const {
    Widget& widget = *element.widget;
    const auto tie = [&](Widget& target, const Value& types) {
        for (const Value& type : types.Items()) {
            const std::string& name = type.AsText();
            const bool proportional = name.ends_with('%');
            // For "width%" the flag counts as 1 in the subtraction, which leaves "width" as the
            // type; a name without the sign is kept whole.
            widget.AddRelation(target, FromValue<RelationType>(name.substr(0, name.size() - proportional)),
                               proportional);
        }
    };
    const Value& node = *element.node;
    // SetProperties computed the size and the centred place once; these relations keep them in
    // step with the component afterwards.
    if (node["size"] == Value("parent")) tie(scope.component, "size");
    if (node["at"] == Value("center")) tie(scope.component, Value::List{"center", "middle"});

    const Value& relations = node["relations"];
    // Without a record, all the types refer to the component. In a record each key names a target,
    // and "parent" is reserved for the component, so a child of that name cannot be reached.
    if (!relations.IsRecord()) {
        tie(scope.component, relations);
        return;
    }
    for (const auto& [target, types] : relations.Members())
        tie(target == "parent" ? scope.component : *NeedChild(scope.component, target), types);
}

void Builder::BindPages(const Scope& scope, const Element& element) const {
    const auto controllerNamed = [&](const std::string& name) {
        // The nearest component with a controller of this name wins. The search ends at the item's
        // own root, so controllers of a component that merely uses this item are not found.
        for (const Scope* level = &scope; level; level = level->outer) {
            if (auto controller = level->component.GetController(name)) return controller;
        }
        throw FormatError(fmt::format("there is no controller \"{}\"", name));
    };
    const auto& [widget, node] = element;

    for (const auto& [name, pages] : (*node)["when"].Members()) {
        const auto controller = controllerNamed(name);
        std::vector<int> indices;
        for (const Value& page : pages.Items()) indices.push_back(controller->PageFrom(page));
        controller->ShowOn(widget, std::move(indices));
    }
    for (const auto& [name, pages] : (*node)["pages"].Members()) {
        const auto controller = controllerNamed(name);
        for (const auto& [page, properties] : pages.Members()) {
            // Widget "title" with controller "state" and page "open" looks for "title-state-open".
            // The translation only stands in for a "text" or "title" written on that page; it adds
            // no property by itself.
            const auto translation = Translation(*widget, fmt::format("-{}-{}", name, page));
            for (const auto& [key, value] : properties.Members()) {
                const bool isTranslated = translation && (key == "text" || key == "title");
                controller->SetOn(widget, controller->PageFrom(page), key,
                                  isTranslated ? *translation : CheckedFor(*widget, key, Resolve(key, value)));
            }
        }
    }
    if (const Value* name = node->Find("controller")) {
        auto* button = dynamic_cast<Button*>(widget.get());
        if (!button) throw FormatError("only a button can be linked to a controller");
        const auto controller = controllerNamed(name->AsText());
        button->Link(controller, controller->PageFrom((*node)["page"]));
    }
}

void Builder::AddTransition(Component& component, const std::string& name, const Value& node) const {
    // The node is either the list of steps itself or a record that holds them beside "autoPlay"
    // and "times".
    const auto written = (node.Find("steps") ? node["steps"] : node).Items();
    std::vector<Value> nodes(written.begin(), written.end());
    // AddSides hands values on from step to step, so it must see them in order of time. The sort
    // is stable, so steps with equal times keep their written order.
    std::ranges::stable_sort(nodes, {}, [](const Value& step) { return FromValue(step["time"], 0.0f); });

    // A side that a step leaves out is what the step before it left, or else what was authored.
    SidesSoFar latest;
    std::vector<Transition::Step> steps;
    for (const Value& source : nodes) {
        Transition::Step& step = steps.emplace_back(ReadStep(component, source));
        AddSides(step, source, latest);
    }

    const auto transition = std::make_shared<Transition>(name, std::move(steps));
    // The number of times is only read when "autoPlay" is true, and is 1 if left out.
    if (FromValue(node["autoPlay"], false)) transition->autoPlayTimes = FromValue(node["times"], 1);
    component.AddTransition(transition);
}

Transition::Step Builder::ReadStep(Component& component, const Value& source) {
    static constexpr std::array<std::string_view, 10> kStepKeys{"target", "time", "duration", "ease",  "from",
                                                                "to",     "play", "sound",    "label", "endLabel"};
    for (const auto& [key, value] : source.Members()) {
        // An unknown key is refused, so a misspelt one cannot pass unnoticed.
        if (!IsAmong(kStepKeys, key)) throw FormatError(fmt::format("a step has no \"{}\"", key));
    }
    const auto text = [&](const char* key) { return FromValue<std::string>(source[key], {}); };
    // A step without a target acts on the component itself.
    const auto target = source.Find("target") ? NeedChild(component, text("target")) : SharedFrom(&component);
    const auto ease = source.Find("ease") ? EaseFromName(text("ease")) : Ease::QuadOut;
    if (!ease) throw FormatError(fmt::format("there is no ease \"{}\"", text("ease")));
    // The values are matched to the fields of Step by position, so their order must follow its
    // declaration. The two empty lists are the sides, which AddSides fills next.
    return {target,
            FromValue(source["time"], 0.0f),
            FromValue(source["duration"], 0.0f),
            *ease,
            {},
            {},
            text("play"),
            text("sound"),
            text("label"),
            text("endLabel")};
}

void Builder::AddSides(Transition::Step& step, const Value& source, SidesSoFar& latest) const {
    const std::shared_ptr<Widget> target = step.target.lock();
    // A set, so that a key written on both sides is handled once.
    std::set<std::string> keys;
    for (const char* side : {"from", "to"})
        for (const auto& member : source[side].Members()) keys.insert(member.first);
    for (const std::string& key : keys) {
        // The present value is stored only at the first sight of this target and key; later steps
        // find what the previous one left. With x at 10, a step to 50 runs from 10 to 50, a
        // following one with only "from" 0 runs from 0 to 50, and one to 80 then runs from 50 to
        // 80.
        Value& current = latest.try_emplace({target.get(), key}, target->GetProperty(key)).first->second;
        const auto sideOf = [&](const Value& side) {
            return side.Find(key) ? CheckedFor(*target, key, Resolve(key, side[key])) : current;
        };
        step.from.emplace_back(key, sideOf(source["from"]));
        step.to.emplace_back(key, sideOf(source["to"]));
        current = step.to.back().second;
    }
}

std::optional<std::string> Builder::Translation(const Widget& widget, const std::string& suffix) const {
    const auto& strings = m_item.Strings();
    // Strings are found by the widget's id, which SetProperties must have set before this is
    // asked.
    const auto found = strings.find(widget.id + suffix);
    return found == strings.end() ? std::nullopt : std::optional(found->second);
}

void Builder::Translate(const Element& element) const {
    Widget& widget = *element.widget;
    if (m_item.Strings().empty()) return;
    if (const auto text = Translation(widget, "")) widget.SetText(*text);
    if (auto* input = dynamic_cast<TextInput*>(&widget))
        input->SetPrompt(Translation(widget, "-prompt").value_or(input->Prompt()));
    if (auto* box = dynamic_cast<ComboBox*>(&widget)) {
        std::vector<std::string> items = box->Items();
        // Entries count from 0, so the second one of "menu" is "menu-1". Those without a
        // translation keep their text, and the items are only set again if one has changed.
        for (size_t i = 0; i < items.size(); ++i)
            items[i] = Translation(widget, fmt::format("-{}", i)).value_or(items[i]);
        if (items != box->Items()) box->SetItems(std::move(items));
    }
    if (auto* list = dynamic_cast<List*>(&widget)) {
        // List items use the same numbering as the entries of a combo box, by their index among
        // the children.
        for (int i = 0; i < list->ChildCount(); ++i) {
            if (const auto text = Translation(widget, fmt::format("-{}", i))) list->GetChildAt(i)->SetText(*text);
        }
    }
}

bool Builder::NamesAnItem(std::string_view key, const Value& value) {
    return value.IsText() && IsAmong(kUrlKeys, key);
}

Value Builder::Resolve(std::string_view key, const Value& value) const {
    if (!NamesAnItem(key, value)) return value;
    // As its address in this package would find it; a name with a slash in it is split as such an address is.
    const std::string& packageName = m_item.packageName;
    const auto package = packageName.find('/') == std::string::npos ? Package::GetByName(packageName) : nullptr;
    const auto own = package ? package->GetItem(value.AsText())
                             : Package::GetItemByUrl(Package::GetItemUrl(packageName, value.AsText()));
    // A name that this package does not know stays as written, which lets a full address through;
    // CreateFromUrl throws later if that finds nothing either. Fonts pass through the replacement
    // in both cases.
    const std::string name = own ? own->Url() : value.AsText();
    return key == "font" ? FontManager::Replace(name) : name;
}

}  // namespace Engine::Gui
