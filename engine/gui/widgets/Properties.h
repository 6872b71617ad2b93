#pragma once

#include <fmt/ranges.h>

#include "engine/base/ByteReader.h"
#include "engine/gui/Edges.h"
#include "engine/gui/text/TextFormat.h"
#include "engine/gui/widgets/Widget.h"
#include "engine/scene/Value.h"

// The keys under which packages, controller pages and transitions reach a widget's properties. For the widgets' own
// source files. An enumeration takes part by having a function `NamesOf(E)` that lists its values' names in order.
namespace Engine::Gui {

struct Property {
    std::string_view name;
    /// Empty for a property that can only be written.
    std::function<Value(const Widget&)> get;
    std::function<void(Widget&, const Value&)> set;
};

struct PropertyTable {
    const PropertyTable* base;
    std::vector<Property> properties;

    const Property* Find(std::string_view name) const {
        const auto found = std::ranges::find(properties, name, &Property::name);
        return found != properties.end() ? &*found : base ? base->Find(name) : nullptr;
    }
};

constexpr auto NamesOf(HorizontalAlign) {
    return std::array{"left", "center", "right"};
}

constexpr auto NamesOf(VerticalAlign) {
    return std::array{"top", "middle", "bottom"};
}

/// One number for all sides, [horizontal, vertical], or [left, top, right, bottom].
Edges EdgesFrom(const Value& value);
/// [x, y], or one number for both.
Vector2 PairFrom(const Value& value);
/// "#rrggbb" and its like, or [r, g, b, a].
Color ColorFrom(const Value& value);

/// Blends numbers, colours and lists of them. Anything else switches at the end.
Value Blend(const Value& from, const Value& to, float progress);

template <class T>
T FromValue(const Value& value) {
    if constexpr (std::is_enum_v<T>) {
        const auto names = NamesOf(T{});
        const auto found = std::find(names.begin(), names.end(), value.AsText());
        if (found == names.end()) throw FormatError(fmt::format("expected one of {}", fmt::join(names, ", ")));
        return static_cast<T>(found - names.begin());
    } else if constexpr (std::is_same_v<T, bool>) {
        return value.AsBool();
    } else if constexpr (std::is_same_v<T, int>) {
        return Math::RoundToInt(value.AsNumber());
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(value.AsNumber());
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return PairFrom(value);
    } else if constexpr (std::is_same_v<T, Color>) {
        return ColorFrom(value);
    } else if constexpr (std::is_same_v<T, Edges>) {
        return EdgesFrom(value);
    } else {
        return value.AsText();
    }
}

/// For a key that may be left out.
template <class T>
T FromValue(const Value& value, T otherwise) {
    return value.IsNull() ? otherwise : FromValue<T>(value);
}

template <class T>
Value ToValue(const T& value) {
    if constexpr (std::is_enum_v<T>)
        return NamesOf(T{})[static_cast<size_t>(value)];
    else if constexpr (std::is_same_v<T, Edges>)
        return Value::List{value.left, value.top, value.right, value.bottom};
    else if constexpr (std::is_same_v<T, Vector2>)
        return Value::List{value.x, value.y};
    else if constexpr (std::is_same_v<T, Color>)
        return Value::List{value.r, value.g, value.b, value.a};
    else
        return value;
}

/// A property that is a getter and a setter.
template <class W, class Result, class Argument>
Property Accessors(std::string_view name, Result (W::*get)() const, void (W::*set)(Argument)) {
    return {name, [get](const Widget& widget) { return ToValue((static_cast<const W&>(widget).*get)()); },
            [set](Widget& widget, const Value& value) {
                (static_cast<W&>(widget).*set)(FromValue<std::remove_cvref_t<Result>>(value));
            }};
}

/// A property that is one field of a record which the widget gives and takes whole.
template <class W, class Record, class T>
Property PartOf(std::string_view name, const Record& (W::*get)() const, void (W::*set)(const Record&),
                T Record::*field) {
    return {name, [=](const Widget& widget) { return ToValue((static_cast<const W&>(widget).*get)().*field); },
            [=](Widget& widget, const Value& value) {
                Record record = (static_cast<W&>(widget).*get)();
                record.*field = FromValue<T>(value);
                (static_cast<W&>(widget).*set)(record);
            }};
}

/// A property that is a public member with no effect of its own.
template <class W, class T>
Property Member(std::string_view name, T W::*member) {
    return {name, [member](const Widget& widget) { return ToValue(static_cast<const W&>(widget).*member); },
            [member](Widget& widget, const Value& value) { static_cast<W&>(widget).*member = FromValue<T>(value); }};
}

/// A property that can only be written, by a function of (W&, const Value&).
template <class W, class Setter>
Property Setting(std::string_view name, Setter set) {
    return {name, {}, [set](Widget& widget, const Value& value) { set(static_cast<W&>(widget), value); }};
}

}  // namespace Engine::Gui
