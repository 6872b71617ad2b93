#pragma once

#include <string>
#include <vector>

#include "client/data/language/LanguageId.h"
#include "client/framework/events/Action.h"
#include "engine/base/Math.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Transform;
namespace Gui {
class Container;
class DisplayObject;
class RichTextField;
class TextField;
}  // namespace Gui
}  // namespace Engine

namespace GameFramework::Tool::LuaHelper {

std::string GetLanguageFont(Data::LanguageId langId);
/// Where each drawn line starts: "0,12,30".
std::string GetTextFieldLines(const Engine::Gui::TextField& textField);
/// The markup of each drawn line, complete in itself.
std::vector<std::string> GetUBBLineStrArray(const Engine::Gui::TextField& textField);
/// Makes the area in which each link can be clicked this high, about its middle.
void SetHtmlHeight(Engine::Gui::RichTextField& text, int height);

void SetWorldRender(Engine::Gui::Container& container);
/// Has the texts and images of a tree draw over the scene; the second also puts its containers in world space.
void SetCityHudZtestAlways(Engine::Gui::DisplayObject& target);
void WorldSetChildRenderMode(Engine::Gui::DisplayObject& target);
/// Where the main camera shows a point, in the axes and units of a UI object, but from the stage's corner.
Engine::Vector3 WorldPosToUIPos2(const Engine::Vector3& worldVec, Engine::Handle<Engine::Transform> uiObj);

float GetAspect();
/// The share of the screen's height that a letterboxed root takes.
float GetUIViewportRate();

/// Hides the scripts' layers, but for their pop-ups, and plays. Nothing happens on a device without video.
void PlayVideo(const std::string& filePath, int jumpMode, Action playComplete);
/// `fadeTime` is the fraction of its length at which it begins to fade.
void PlayFadeoutVideo(const std::string& filePath, float fadeTime, Action playFadeout, Action playComplete);
/// Skips the video.
void JumpLoginCG();
/// Brings the layers back.
void DestroyCGComponent();
/// The skip button over a cut-scene. Showing gives the stage camera's mask, for hiding to put back unless negative.
int ShowTimelineJump(bool hideUI);
void HideTimelineJump(int culling);

/// Both do nothing in a build without the platform.
void ShowLoginNotice();
void ShowRiskLogoutBox(const std::string& title, const std::string& content, const std::string& buttonConfirmText,
                       Action buttonConfirmCallback);

/// From now on the native edit box's return key reaches the scripts as the chat's.
void RegisterTolvarKeyBoardFunc();
void ClearTolvarKeyBoardInputField();

}  // namespace GameFramework::Tool::LuaHelper
