/*
 * Serves the scripts around the UI: text line data, drawing over the scene, screen measures,
 * videos, notices and the chat keyboard. Some calls pair up through state on the stage camera and
 * the root's layers: DestroyCGComponent brings back the layers and depth clearing that PlayVideo
 * changed, and HideTimelineJump takes the culling mask that ShowTimelineJump returned. Starting a
 * video does nothing without a device player.
 */
#include "client/framework/scriptapi/LuaHelperUI.h"

#include <fmt/format.h>

#include "client/data/language/LanguageFontManager.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/boot/GameStart.h"
#include "client/framework/scriptapi/LuaHelperReports.h"
#include "client/platform/sdk/Session.h"
#include "client/platform/video/CgView.h"
#include "client/platform/video/DeviceVideo.h"
#include "client/ui/keyboard/KeyboardAdapter.h"
#include "client/ui/keyboard/Plugins.h"
#include "client/ui/notice/LoginNoticeWin.h"
#include "client/ui/shell/RiskLogoutWin.h"
#include "client/ui/shell/UIManager.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/display/ImageDisplay.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/display/StageCamera.h"
#include "engine/gui/display/TextDisplay.h"
#include "engine/gui/text/UBBParser.h"
#include "engine/gui/widgets/RichTextField.h"
#include "engine/gui/widgets/Root.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/system/Screen.h"

namespace GameFramework::Tool::LuaHelper {

using namespace Engine;
using namespace Engine::Gui;

namespace {

// Walks the tree from the target down, giving texts kTextTop and images kImageTop; other kinds
// keep their shader. The render mode is set only on containers, so it comes after that test, and
// the recursion carries it to nested ones.
void DrawOverScene(DisplayObject& target, bool inWorld) {
    if (dynamic_cast<TextDisplay*>(&target)) target.SetShader(Shaders::kTextTop);
    if (dynamic_cast<ImageDisplay*>(&target)) target.SetShader(Shaders::kImageTop);
    Container* container = target.AsContainer();
    if (!container) return;
    if (inWorld) SetWorldRender(*container);
    for (const auto& child : container->Children()) DrawOverScene(*child, inWorld);
}

}  // namespace

std::string GetLanguageFont(Data::LanguageId langId) {
    return Data::LanguageFontManager::Instance()->GetReplaceFontName(langId);
}

// Line starts 0, 12 and 30 come back as 0,12,30; no lines give an empty text.
std::string GetTextFieldLines(const TextField& textField) {
    return fmt::format("{}", fmt::join(textField.LineStarts(), ","));
}

std::vector<std::string> GetUBBLineStrArray(const TextField& textField) {
    return UBBParser::GetUBBStrLine(textField.Text(), textField.LineStarts());
}

void SetHtmlHeight(RichTextField& text, int height) {
    for (RichTextField::Link& link : text.Links()) {
        for (Rect& box : link.boxes) {
            // Moved before the height changes, because the shift needs the old one. A box at y 10
            // and 20 high, set to 30, moves to 5 and keeps its middle at 20.
            box.y -= (static_cast<float>(height) - box.height) / 2;
            box.height = static_cast<float>(height);
        }
    }
}

void SetWorldRender(Container& container) {
    container.SetRenderMode(RenderMode::WorldSpace);
}

void SetCityHudZtestAlways(DisplayObject& target) {
    DrawOverScene(target, /*inWorld=*/false);
}

void WorldSetChildRenderMode(DisplayObject& target) {
    DrawOverScene(target, /*inWorld=*/true);
}

Vector3 WorldPosToUIPos2(const Vector3& worldVec, Handle<Transform> uiObj) {
    if (!uiObj) {
        RreportError("LuaHelper.WorldPosToUIPos2 -> uiObj is null");
        return Vector3(0);
    }
    const Vector3 onScreen = Camera::Main()->WorldToScreenPoint(worldVec);
    const float rootHeight = Root::Instance().ActualSize().y;
    // Screen y counts up from the bottom while the UI counts down from the top, and the root is
    // taken as centred in the screen's height. With a screen of 1000, a root of 900 and y = 200
    // this gives 900 - 200 + 50 = 750.
    const float down = rootHeight - onScreen.y + (static_cast<float>(Screen::Height()) - rootHeight) / 2;
    const Vector3 inWorld = Stage::Instance().GetTransform()->TransformPoint({onScreen.x, down, 0});
    return Math::TransformVector(uiObj->WorldToLocal(), inWorld);
}

float GetAspect() {
    const Vector2 size = Root::Exists() ? Root::Instance().Size() : Vector2(Screen::Width(), Screen::Height());
    return size.y == 0 ? 0 : size.x / size.y;
}

float GetUIViewportRate() {
    // The root's y is the margin above it, taken twice to cover the one below: 50 on a screen of
    // 1000 leaves 0.9.
    return Root::Exists() ? 1 - 2 * Root::Instance().Y() / static_cast<float>(Screen::Height()) : 1;
}

void PlayVideo(const std::string& filePath, int jumpMode, Action playComplete) {
    const auto video = DeviceVideo::Current();
    // Tested before anything is hidden, so without a player the UI stays up; playComplete is then
    // not called.
    if (!video) return;
    for (const auto& layer : Root::Instance().Children()) {
        if (Text::Contains(layer->Name(), "UI_") && layer->Name() != "UI_LAYER_POP_POP") layer->SetVisible(false);
    }
    StageCamera::Main()->SetClearMode(ClearMode::Color);
    StageCamera::Main()->SetBackgroundColor(Color::Black());
    video->PlayVideo(filePath, static_cast<JumpMode>(jumpMode), std::move(playComplete));
}

void PlayFadeoutVideo(const std::string& filePath, float fadeTime, Action playFadeout, Action playComplete) {
    const auto video = DeviceVideo::Current();
    if (video) video->PlayFadeoutVideo(filePath, fadeTime, std::move(playFadeout), std::move(playComplete));
}

void JumpLoginCG() {
    CgView::Instance().Hide();
    if (const auto video = DeviceVideo::Current()) video->CloseVideoAndHideJumpView();
}

void DestroyCGComponent() {
    for (const auto& layer : Root::Instance().Children()) {
        // Shows each UI_ layer, even one that was hidden before PlayVideo, since earlier
        // visibility is not recorded.
        if (Text::Contains(layer->Name(), "UI_")) layer->SetVisible(true);
    }
    StageCamera::Main()->SetClearMode(ClearMode::Depth);
}

int ShowTimelineJump(bool hideUI) {
    const auto camera = StageCamera::Main();
    // Read before the mask is narrowed to the Video layer, and returned in both cases so that the
    // caller can give it to HideTimelineJump.
    const auto culling = static_cast<int>(camera->CullingMask());
    if (hideUI) camera->SetCullingMask(Layers::Mask({"Video"}));
    CgView::Instance().Show();
    CgView::Instance().ShowJump(JumpMode::Timeline);
    return culling;
}

void HideTimelineJump(int culling) {
    if (culling >= 0) StageCamera::Main()->SetCullingMask(static_cast<std::uint32_t>(culling));
    CgView::Instance().Hide();
}

void ShowLoginNotice() {
    if (Agent::Session::IsSdkMode() || Agent::Session::IsLauncherMode()) LoginNoticeWin::Instance().Show();
}

void RegisterTolvarKeyBoardFunc() {
    Action& onReturn = ZEB::KeyBoard::Plugins::Instance().m_PassChatBottomReturnKeyPressEvent;
    // A handler that is already set stays, so repeated calls change nothing.
    if (!onReturn) onReturn = &UIManager::PassChatBottomReturnKeyPress;
}

void ClearTolvarKeyBoardInputField() {
    const auto adapter =
        std::dynamic_pointer_cast<ZEB::KeyBoard::KeyboardAdapter>(Gui::Stage::Instance().GetKeyboard());
    // The cast gives null for no keyboard or for another kind, and there is then no field to
    // clear.
    if (adapter) adapter->ClearInputField();
}

void ShowRiskLogoutBox(const std::string& title, const std::string& content, const std::string& buttonConfirmText,
                       Action buttonConfirmCallback) {
    // Without the SDK no box appears and the callback is dropped.
    if (!GameStart::Instance()->IsSDK) return;
    UIManager::Instance()->GetRiskLogoutBox()->PopMessageWin(title, content, buttonConfirmText, buttonConfirmCallback);
}

}  // namespace GameFramework::Tool::LuaHelper
