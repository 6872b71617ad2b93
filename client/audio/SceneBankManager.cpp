/*
 * Ties sound banks to scenes: one table names the banks of a scene, and both loading and unloading
 * go through it, so a scene gives up the same banks that it asked for. Around that, each direction
 * plays the events that start or end the scene's ambience, and leaving also ends the 3D sounds and
 * music of some scenes.
 */
#include "client/audio/SceneBankManager.h"

#include "client/audio/AudioManager.h"
#include "client/audio/EmitterManager.h"

namespace Melvane::SceneBankManager {
namespace {

using GameFramework::SceneDetailLoadingType;
using GameFramework::SceneType;
using enum SceneType;

std::vector<std::string> BanksOf(SceneType scene) {
    switch (scene) {
        case Login:
            return {"Login"};
        case MainCity:
            return {"Ambience_City", "Ambience_Building", "Interface_Building", "Soldier_Idle"};
        case OuterCity:
            // "Battle_Common" belongs to `Battle` as well. A switch between the two asks for it
            // again before the scene being left gives it up, so its uses have to be counted.
            return {"Ambience_Outer", "Battle_Common", "Outer"};
        case Battle:
            return {"Battle_Common"};
        case Character:
        case UnLockLord:
            return {"Commander_Idle"};
        default:
            return {};
    }
}

bool IsShow(SceneType scene) {
    return scene == Character || scene == UnLockLord;
}

}  // namespace

void LoadBankByScene(SceneType newScene, SceneDetailLoadingType /*detailType*/) {
    if (IsShow(newScene)) AudioManager::PlaySound("UI_Menu_L_Open_Setting");
    for (const std::string& bank : BanksOf(newScene)) AudioManager::LoadBank(bank);
    if (newScene == MainCity) AudioManager::PlaySound("Ambience_City_2D_Play");
}

void UnloadBankByScene(SceneType lastScene, SceneDetailLoadingType detailType) {
    // With any other loading type the city keeps everything: its banks, its ambience and its 3D
    // sounds.
    if (lastScene == MainCity && detailType != SceneDetailLoadingType::Loading_MainCity) return;
    if (lastScene == MainCity || lastScene == OuterCity) {
        // Sent before the banks are given up below.
        AudioManager::PlaySound(lastScene == MainCity ? "Ambience_City_Stop" : "Outer_Weather_Stop");
        EmitterManager::StopAll3DSounds();
    }
    if (IsShow(lastScene)) AudioManager::PlaySound("UI_Menu_L_Close_Setting");
    // Start-up holds the login's bank too, and never lets go of it.
    const bool useCounter = lastScene != Login;
    for (const std::string& bank : BanksOf(lastScene)) AudioManager::UnloadBank(bank, useCounter);
    if (IsShow(lastScene)) AudioManager::PlayMusic("Music_Stop");
    // The unlock's state is set on entering it; left set, the draw's music would play as the unlock's ever after.
    if (lastScene == UnLockLord) AudioManager::ResetLastState("DrawCard");
}

}  // namespace Melvane::SceneBankManager
