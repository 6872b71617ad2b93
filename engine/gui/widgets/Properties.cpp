/*
 * Turns loosely typed values into edges, pairs and colours, and blends two of them for a
 * transition. A value of the wrong shape ends in a FormatError.
 */
#include "engine/gui/widgets/Properties.h"

namespace Engine::Gui {
namespace {

bool IsColorText(const Value& value) {
    return value.IsText() && value.AsText().starts_with('#') && Color::FromHtml(value.AsText());
}

}  // namespace

Edges EdgesFrom(const Value& value) {
    const auto sides = value.Items();
    if (sides.size() != 1 && sides.size() != 2 && sides.size() != 4)
        throw FormatError("expected a number, [horizontal, vertical] or [left, top, right, bottom]");
    // The index wraps round: one number serves all four sides, and [8, 4] gives left 8, top 4,
    // right 8, bottom 4.
    const auto side = [&](size_t index) { return sides[index % sides.size()].AsFloat(); };
    return {side(0), side(1), side(2), side(3)};
}

Vector2 PairFrom(const Value& value) {
    const auto items = value.Items();
    if (items.empty() || items.size() > 2) throw FormatError("expected [x, y]");
    // With a single item, front and back are the same one.
    return {items.front().AsFloat(), items.back().AsFloat()};
}

Color ColorFrom(const Value& value) {
    if (const auto parts = value.Items(); parts.size() == 4)
        return {parts[0].AsFloat(), parts[1].AsFloat(), parts[2].AsFloat(), parts[3].AsFloat()};
    if (const auto color = value.IsText() ? Color::FromHtml(value.AsText()) : std::nullopt) return *color;
    throw FormatError("expected a colour such as #ffcc00");
}

Value Blend(const Value& from, const Value& to, float progress) {
    if (from.IsNumber() && to.IsNumber())
        return std::lerp(from.AsNumber(), to.AsNumber(), static_cast<double>(progress));
    // One colour text is enough to treat both sides as colours, so the other must convert too, or
    // ColorFrom throws.
    if (IsColorText(from) || IsColorText(to)) return ToValue(Math::Lerp(ColorFrom(from), ColorFrom(to), progress));

    const auto starts = from.Items();
    const auto ends = to.Items();
    if ((!from.IsList() && !to.IsList()) || starts.empty() || ends.empty()) return progress < 1 ? from : to;
    // A lone number on either side stands for every item.
    Value::List items;
    // The shorter list repeats its last item: [1, 2] and [3, 4, 5] halfway give [2, 3, 3.5].
    for (size_t i = 0; i < std::max(starts.size(), ends.size()); ++i)
        items.push_back(Blend(starts[std::min(i, starts.size() - 1)], ends[std::min(i, ends.size() - 1)], progress));
    return items;
}

}  // namespace Engine::Gui
