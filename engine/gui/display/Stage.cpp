/*
 * Owns the one stage in use and drives it through frame hooks: Update follows the screen, lays out
 * widgets, handles input and runs animations, and later in the frame Render lays out again and
 * draws. Instance makes the stage on demand, and the reset hook ends it along with the GUI's
 * timers and settings.
 */
#include "engine/gui/display/Stage.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/gui/Timers.h"
#include "engine/gui/UIConfig.h"
#include "engine/gui/display/Canvas.h"
#include "engine/gui/display/StageCamera.h"
#include "engine/gui/text/GlyphCache.h"
#include "engine/gui/widgets/Root.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Device.h"
#include "engine/system/Screen.h"

namespace Engine::Gui {
namespace {

/// Leaves order 0, which is every renderer's own, beneath the GUI.
constexpr int kFirstOrder = 1;
/// After the hooks of order 0, which read the input and may move widgets.
constexpr int kHookOrder = 100;

/// Never freed: at exit the scene that it points into may be gone.
std::shared_ptr<Stage>& TheStage() {
    static auto& stage = *new std::shared_ptr<Stage>;
    return stage;
}

void ForgetStage() {
    // The pointer is emptied first because Dispose does nothing while the stage is still the
    // current one.
    if (const auto stage = std::exchange(TheStage(), nullptr)) stage->Dispose();
    Timers::Instance()->Clear();
    Stage::touchKeyboardFactory = nullptr;
    UIConfig::Reset();
}

// The hooks go through Current and not Instance, so that they never create a stage themselves.
const FrameHook kInputHook(
    FramePhase::Input, [] { Stage::Exists() ? Stage::Current()->Update() : void(); }, kHookOrder);
const FrameHook kDrawHook(
    FramePhase::Prepare, [] { Stage::Exists() ? Stage::Current()->Render() : void(); }, kHookOrder);
const FrameHook kResetHook(FramePhase::Reset, ForgetStage);

}  // namespace

Stage& Stage::Instance() {
    if (!TheStage()) {
        // Stored before Start runs, so that anything there that asks for the stage gets this one
        // and does not begin another.
        TheStage() = std::make_shared<Stage>();
        TheStage()->Start();
    }
    return *TheStage();
}

Stage* Stage::Current() {
    return TheStage().get();
}

Stage::Stage() : Container("Stage") {}

Stage::~Stage() = default;

void Stage::Start() {
    GetTransform()->SetParent(nullptr, false);
    GetSceneObject()->SetSurvivesSceneLoad(true);
    m_root = std::make_shared<Root>();
    m_root->Display()->SetName("Root");
    AddChild(m_root->Display());
    SetTouchScreen(Device::IsMobile());
    FollowScreen();
}

void Stage::Dispose() {
    // The stage in use ends only with the scene.
    if (this == Current()) return;
    m_root->Dispose();
    m_keyboard.reset();
    test.reset();
    Container::Dispose();
}

void Stage::FollowScreen() {
    const Vector2 screen(Screen::Width(), Screen::Height());
    if (screen == Size() && StageCamera::Main()) return;
    SetSize(screen);
    // Makes the stage kStageHeight tall in its parent's space at any resolution.
    SetScale(Vector2(StageCamera::kStageHeight / screen.y));
    StageCamera::Frame(screen);
    m_root->ApplyContentScaleFactor();
    Dispatch(EventType::SizeChanged);
}

void Stage::Update() {
    FollowScreen();
    // Touches must meet the widgets where they are drawn.
    Ticker::RunAll(Ticker::Phase::Layout, 0);
    HandleTouches();
    SimulateSecondTouch();
    HandleMouse();
    HandleKeys();
    Ticker::RunAll(Ticker::Phase::Animation, Time::UnscaledDelta());
    if (monitorInputAreaHeight && m_passInputAreaHeightValueEvent.HasSubscriber()) {
        m_passInputAreaHeightValueEvent.Raise(UIConfig::visibleHeight ? UIConfig::visibleHeight()
                                                                      : static_cast<float>(Screen::VisibleHeight()));
    }
}

void Stage::Render() {
    // Input, animations and scripts may have moved widgets since the layout in Update.
    Ticker::RunAll(Ticker::Phase::Layout, 0);
    GlyphCache::Instance().Trim();
    const float scale = m_root->ContentScaleFactor();
    int order = kFirstOrder;
    // World roots are drawn at no less than one pixel per unit: a scale of 0.5 counts as 1 here,
    // but stays 0.5 for the stage below.
    for (Container* root : WorldRoots()) root->GetCanvas().Draw(*root, std::max(scale, 1.0f), order);
    GetCanvas().Draw(*this, scale, order);
}

void Stage::SetFocus(const std::shared_ptr<Widget>& widget) {
    const auto old = Focus();
    if (old == widget) return;
    // Changed before any event goes out, so that handlers of FocusOut already see the new focus.
    // If one of them moves it again, the check below keeps `widget` from getting a FocusIn that no
    // longer holds.
    m_focus = widget;
    if (old) old->Dispatch(EventType::FocusOut);
    if (widget && Focus() == widget) widget->Dispatch(EventType::FocusIn);
}

void Stage::SetTouchScreen(bool touchScreen) {
    m_touchScreen = touchScreen;
    if (touchScreen) {
        SetKeyboard(touchKeyboardFactory ? touchKeyboardFactory() : std::make_shared<DeviceKeyboard>());
    } else {
        SetKeyboard(nullptr);
        ResetTouches();
    }
}

void Stage::SetKeyboard(std::shared_ptr<Keyboard> keyboard) {
    // Focus is dropped while the old keyboard is still in place, so handlers of FocusOut can reach
    // it through GetKeyboard.
    SetFocus(nullptr);
    m_keyboard = std::move(keyboard);
}

}  // namespace Engine::Gui
