// Laying the UI out for the screen: safe zones, orientations, bars and the scene layer.
#include "client/platform/device/DeviceInfo.h"
#include "client/platform/device/ScreenOrientationTool.h"
#include "client/ui/shell/UIManager.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Time.h"
#include "engine/gui/display/Picture.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/widgets/Loader.h"
#include "engine/gui/widgets/Root.h"
#include "engine/gui/widgets/Window.h"
#include "engine/motion/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/system/Screen.h"

namespace GameFramework {

using namespace Engine;
using namespace Engine::Gui;

namespace {

constexpr float kDesignAspect = UIManager::kDesignWidth / UIManager::kDesignHeight;
/// A root taller than this, per unit of width, is cut to the design height.
constexpr float kTallest = (UIManager::kDesignHeight + 2) / UIManager::kDesignWidth;
constexpr int kSmallestNotch = 3;
constexpr float kSceneLayerDepth = 600;
constexpr double kClickEffectRestart = 0.3;

constexpr const char* kTopBar = "TopItem";
constexpr const char* kBottomBar = "DownItem";
constexpr const char* kSceneLayer = "UI_LAYER_RT";
constexpr const char* kEffectLayer = "UI_LAYER_CLICKEFFECT";

Vector2 ScreenSize() {
    return Vector2(Screen::Width(), Screen::Height());
}

std::shared_ptr<Gui::Component> AddLayer(const char* name) {
    const auto layer = std::make_shared<Gui::Component>();
    layer->SetName(name);
    layer->SetTouchable(false);
    layer->SetOpaque(false);
    Root::Instance().AddChild(layer);
    return layer;
}

}  // namespace

void UIManager::MeasureSafetyZone() {
    const int notch = DeviceInfo::GetNotchHeight();
    if (notch >= kSmallestNotch) {
        m_safetyZone = Root::Instance().Width() * (1 - 2 * static_cast<float>(notch) / ScreenSize().x);
    } else {
        const int designWidth = Screen::Width() * static_cast<int>(kDesignHeight) / Screen::Height();
        m_safetyZone = std::max(static_cast<float>(designWidth), kLeastSafetyZone);
    }
}

void UIManager::onStageSizeChange() {
    switch (ScreenOrientationTool::CurrentOrientation()) {
        case ScreenOrientation::Portrait:
        case ScreenOrientation::PortraitUpsideDown:
            return LayOutPortrait();
        case ScreenOrientation::LandscapeLeft:
        case ScreenOrientation::LandscapeRight:
            return LayOutLandscape();
        default:
            return;
    }
}

void UIManager::OnQualityChange(QualityEnum) {
    StartRoutine(LayOutAfterQualityChange());
}

Routine UIManager::LayOutAfterQualityChange() {
    co_await Seconds(1);
    onStageSizeChange();
}

void UIManager::LayOutLandscape() {
    Root& root = Root::Instance();
    const Vector2 screen = m_orgRootSize = ScreenSize();
    // On a screen taller than the design, the root is a band across its middle.
    float margin = std::max((screen.y - screen.x / kDesignAspect) / 2, 0.0f);
    root.SetPosition({0, margin});
    root.SetContentScaleFactor({kDesignWidth, kDesignHeight}, screen.x / screen.y > kDesignAspect
                                                                  ? ScreenMatchMode::MatchHeight
                                                                  : ScreenMatchMode::MatchWidth);
    const Vector2 whole = root.Size();
    const bool tall = whole.y / whole.x > kTallest;
    if (tall) root.SetHeight(kDesignHeight);
    if (tall && margin > 1) {
        ShowBars();
        margin = (whole.y - kDesignHeight) / 2;
    } else {
        for (const char* name : {kTopBar, kBottomBar}) {
            if (const auto bar = root.GetChild(name)) bar->Dispose();
        }
    }
    ScreenAdaptationOffsetY = margin < 1 ? 0 : margin;
    PlaceSceneLayer();
    CreatEffectLayer();
}

void UIManager::ShowBars() {
    Root& root = Root::Instance();
    if (!root.GetChild(kTopBar) || !root.GetChild(kBottomBar)) LoadCorePack("IpadTop");
    for (const char* name : {kTopBar, kBottomBar}) {
        std::shared_ptr<Widget> bar = root.GetChild(name);
        if (!bar && (bar = Package::CreateObject("IpadTop", name))) {
            bar->SetName(name);
            root.AddChild(bar);
        }
        if (!bar) continue;
        bar->SetPosition({0, name == kTopBar ? -bar->Height() : root.Height()});
        bar->SetVisible(true);
    }
}

void UIManager::PlaceSceneLayer() {
    std::shared_ptr<Gui::Component> layer = Root::Instance().GetChild<Gui::Component>(kSceneLayer);
    if (!layer) {
        layer = AddLayer(kSceneLayer);
        layer->SetZ(kSceneLayerDepth);
        m_sceneRT = std::make_shared<Loader>();
        m_sceneRT->SetFill(FillType::Scale);
        layer->AddChild(m_sceneRT);
    }
    // The scene fills the screen even when the UI doesn't: the layer is the screen itself, wherever the root stands,
    // above the bars or a fraction of a pixel below the top, too little for bars. At the screen's size the picture is
    // drawn texel for pixel; one unit larger, it was stretched, kept its shape and lost its top row.
    const Vector2 top = Root::Instance().GlobalToLocal({0, 0});
    const Vector2 whole = Root::Instance().GlobalToLocal(ScreenSize()) - top;
    layer->SetPosition(top);
    layer->SetSize(whole);
    m_sceneRT->SetSize(whole);
}

void UIManager::LayOutPortrait() {
    Root& root = Root::Instance();
    root.SetPosition({0, 0});
    root.SetContentScaleFactor({kDesignHeight, kDesignWidth});
    for (const char* name : {kTopBar, kBottomBar}) {
        if (const auto bar = root.GetChild(name)) bar->SetVisible(false);
    }
    // A scene picture behind a dialog covers the screen as it does in landscape. A client that starts tall lays out
    // no landscape first, so the layer is made here too: else the dialog's picture had nowhere to show, and the
    // stopped scene left the screen black behind it.
    PlaceSceneLayer();
}

void UIManager::FitWindow(Gui::Window& window) {
    window.SetSize(Root::Instance().Size());
    if (window.ContentPane()) FitUI(*window.ContentPane());
}

void UIManager::FitUI(Gui::Component& component) {
    const Vector2 whole = Root::Instance().Size();
    component.SetSize(whole);
    const std::shared_ptr<Widget> zone = component.GetChild("anchorsPoint");
    if (!zone) return;
    const float width = std::min(whole.x, SafetyZone());
    component.SetX((whole.x - component.Width()) / 2);
    zone->SetVisible(false);
    zone->SetTouchable(false);
    zone->SetSize({width, whole.y});
    zone->SetPosition({(whole.x - width) / 2, 0});
}

void UIManager::SetSceneRT(const std::shared_ptr<Texture>& texture) {
    if (!m_sceneRT) return;
    const std::shared_ptr<Picture> shown = m_sceneRT->GetPicture();
    if ((shown ? shown->NativeTexture() : nullptr) == texture) return;
    m_sceneRT->SetPicture(texture ? std::make_shared<Picture>(texture) : nullptr);
    m_sceneRT->SetVisible(texture != nullptr);
    if (texture) m_sceneRT->SetProperty("shader", "Mobile/RT/Opaque");
}

void UIManager::CreatEffectLayer() {
    std::shared_ptr<Gui::Component> layer = Root::Instance().GetChild<Gui::Component>(kEffectLayer);
    if (!layer) layer = AddLayer(kEffectLayer);
    const auto effect = m_clickEffect ? nullptr : BuiltInResources::Load<ObjectTemplate>("GUI/sfx_ui_dianji");
    if (!effect) return;
    m_clickEffect = effect->Instantiate(layer->GetSceneObject()->GetTransform());
    m_clickEffect->GetTransform().SetLocalPosition(Vector3(0));
    m_clickEffect->GetTransform().SetLocalScale(Vector3(1));
    if (const auto animator = m_clickEffect->GetComponentInChildren<Animator>()) animator->SetUnscaled(true);
}

void UIManager::OnTouchBeginScreen(EventContext& context) {
    const std::shared_ptr<Widget> layer = Root::Instance().GetChild(kEffectLayer);
    if (!m_clickEffect || !layer) return;
    const Vector2 point = layer->GlobalToLocal(context.input.position);
    m_clickEffect->GetTransform().SetLocalPosition({point.x, -point.y, 0});
    if (Time::Real() - m_lastClickTime <= kClickEffectRestart) return;
    m_lastClickTime = Time::Real();
    m_clickEffect->SetActive(false);
    m_clickEffect->SetActive(true);
}

}  // namespace GameFramework
