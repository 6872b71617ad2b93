// The city controller's outer buildings and the glow of a picked building.

#include "client/audio/AudioManager.h"
#include "client/framework/tools/TimeTool.h"
#include "client/maincity/CityObjectFactory.h"
#include "client/maincity/MainCityMgr.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace GameFramework {
namespace {

constexpr std::string_view kClickSound = "UI_Building_Click";

}  // namespace

void MainCityMgr::AddOuterBuildToCityChild(Transform& building, int resId, int positionId) {
    building.SetParent(cityBuildRoot->GetTransform());
    m_outerBuildings.Add(building, resId, positionId);
    GetNormalMat(building.Owner());
    RefreshInstanceDatas();
}

void MainCityMgr::RemoveOuterBuild(int resId, int positionId) {
    m_outerBuildings.Remove(resId, positionId);
    RefreshInstanceDatas();
}

void MainCityMgr::RefreshInstanceDatas() {
    if (isLoading || !CityObjectFactory::SupportsInstancing()) return;
    m_outerBuildings.Refresh();
}

void MainCityMgr::HightLightBase(SceneObject& object, float duration) {
    Melvane::AudioManager::PlaySound(kClickSound);
    const Handle<Transform> rim = object.GetTransform().Find("baseRimLight");
    if (!rim) return;
    rim->Owner().SetActive(true);
    // A base tapped again while it shows is lit for the new tap's time, which the first one's end would cut short.
    Timer::TimeTool& timers = *Timer::TimeTool::Instance();
    int& end = m_rimLightEnds[rim];
    if (end != 0) timers.RemoveTimeEvent(end);
    end = timers.Delay(duration, {this, [this, rim] {
                                      m_rimLightEnds.erase(rim);
                                      if (rim) rim->Owner().SetActive(false);
                                  }});
}

void MainCityMgr::HightLightBuild(SceneObject& object, bool on, float duration) {
    if (on) Melvane::AudioManager::PlaySound(kClickSound);
    m_glow.ForgetEndedTweens();
    m_outerBuildings.StartGlow(object, on, duration);
    // What lights up is what shows. What fades is all that glows: a level chosen meanwhile may have hidden a lit
    // variant, which would glow for good once a level showed it again.
    for (const Handle<Renderer>& renderer : object.GetComponentsInChildren<Renderer>(!on)) {
        if (on) {
            m_glow.LightUp(*renderer, duration);
        } else {
            m_glow.FadeOut(renderer, duration);
        }
    }
}

}  // namespace GameFramework
