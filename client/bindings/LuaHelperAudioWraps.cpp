/*
 * Puts the game's functions for music, sounds, voices and sound banks within reach of scripts. The
 * callback receives a scope and declares native functions on it one after another, under the same
 * names they have in C++.
 */
#include "client/bindings/LuaHelperTheme.h"
#include "client/framework/scriptapi/LuaHelperAudio.h"
#include "engine/scene/SceneObject.h"

namespace {

using namespace GameFramework::Tool;

// The constant has internal linkage, so other files can reuse its name for their own themes. Its
// constructor hands over the callback, and nothing here calls it directly.
const LuaHelperTheme kTheme([](ScopeBinder helper) {
    helper.Function("PlayMusic", &LuaHelper::PlayMusic)
        .Function("PlaySoundEvent", &LuaHelper::PlaySoundEvent)
        .Function("PlaySound", &LuaHelper::PlaySound)
        .Function("PlaySubtitlesPanelVoice", &LuaHelper::PlaySubtitlesPanelVoice)
        .Function("SetMusicState", &LuaHelper::SetMusicState)
        .Function("SwitchMusic", &LuaHelper::SwitchMusic)
        .Function("SwitchAudio", &LuaHelper::SwitchAudio)
        .Function("SwitchVoice", &LuaHelper::SwitchVoice)
        .Function("SetCurrentLanguage", &LuaHelper::SetCurrentLanguage)
        .Function("LoadBank", &LuaHelper::LoadBank)
        .Function("UnloadBank", &LuaHelper::UnloadBank)
        .Function("LoadInitData", &LuaHelper::LoadInitData)
        .Function("UnloadInitData", &LuaHelper::UnloadInitData)
        .Function("SwitchOuterMusic", &LuaHelper::SwitchOuterMusic)
        .Function("StartMarchingMusic", &LuaHelper::StartMarchingMusic)
        .Function("StartMarching", &LuaHelper::StartMarching)
        .Function("EndMarching", &LuaHelper::EndMarching);
});

}  // namespace
