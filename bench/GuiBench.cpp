/*
 * Times scene steps over an unchanged GUI of a hundred cards, with a plain fill as the reference.
 * The cards hang off the GUI root and are built once, before the timing. After the timed frames
 * the draw count and the canvas's rebuild count are reported, and either can fail the run.
 */
#include "bench/Comparison.h"
#include "bench/Fill.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/gui/display/Canvas.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/widgets/Graph.h"
#include "engine/gui/widgets/Image.h"
#include "engine/gui/widgets/Root.h"
#include "engine/gui/widgets/TextField.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/system/Window.h"

namespace {

using namespace Engine;

constexpr int kCards = 100;
constexpr int kColumns = 10;
// Far below the 500 widgets on the cards, so the run passes only when many widgets share a draw.
constexpr int kMostDraws = 20;
const Vector2 kCardSize(124, 68);

template <class T>
T& Add(Gui::Component& parent, Vector2 position, Vector2 size) {
    // The local pointer ends with this call, so the returned reference relies on the parent
    // holding the widget.
    const auto widget = std::make_shared<T>();
    widget->SetPosition(position);
    widget->SetSize(size);
    parent.AddChild(widget);
    return *widget;
}

/// Five widgets and twenty glyphs: a card, its sliced frame, a badge and two texts.
void AddCard(int index, const std::shared_ptr<Gui::Picture>& frame) {
    // Integer division gives the row: card 37 is cell (7, 3), and a pitch of 128 by 72 puts it at
    // (896, 216).
    const Vector2 cell(index % kColumns, index / kColumns);
    auto& card = Add<Gui::Component>(Gui::Root::Instance(), cell * (kCardSize + 4.0f), kCardSize);
    Add<Gui::Image>(card, {0, 0}, kCardSize).SetLook({.picture = frame, .slice = {8, 8, 8, 8}});
    Add<Gui::Graph>(card, {100, 44}, {18, 18}).DrawEllipse({1, 0.8f, 0.2f});
    for (const auto& [y, words] : {std::pair(4, "Company"), std::pair(34, "Soldier")}) {
        auto& text = Add<Gui::TextField>(card, {6, y}, {0, 0});
        text.SetFormat({.size = 16});
        text.SetText(fmt::format("{}{:03}", words, index));
    }
}

void GuiFrame(benchmark::State& state) {
    const Window window({.offscreen = true});
    SceneObject::Create("Backdrop")->AddComponent<Camera>()->SetCullingMask(0);
    const auto frame =
        std::make_shared<Gui::Picture>(ImageTexture::Solid({0.2f, 0.3f, 0.5f, 0.9f}), Rect{0, 0, 1, 1}, Vector2(32));
    for (int index = 0; index < kCards; ++index) AddCard(index, frame);

    Bench::TimeFrames(state, [] { Scene::Step(1.0 / 30); });

    // Must be read before the reset. One build however many frames ran means that later frames
    // reused the first one's.
    const int builds = Gui::Stage::Instance().GetCanvas().RebuildCount();
    state.counters["draws"] = Graphics::LastFrame().draws;
    state.counters["builds"] = builds;
    if (Graphics::LastFrame().draws > kMostDraws) state.SkipWithError("too many draws");
    if (builds != 1) state.SkipWithError("an unchanged frame was built again");
    Scene::Reset();
}

const Bench::Comparison guiFrame("gui.frame", 3.0, GuiFrame, Bench::Fill);

}  // namespace
