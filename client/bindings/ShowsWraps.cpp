#include "client/bindings/Wraps.h"
#include "client/scenes/battle/LuaBattleTimelineHelp.h"
#include "client/scenes/show/LordShow.h"
#include "engine/motion/Director.h"

using namespace GameFramework::Tool;

namespace {

void ReBindByName(LuaBattleTimelineHelp& self) {
    self.ReBindingTrackObject();
}
void ReBindToComponent(LuaBattleTimelineHelp& self, const std::string& name, Engine::Handle<Engine::Component> com) {
    self.ReBindingTrackObject(name, com);
}

}  // namespace

void GameFramework_Tool_LuaBattleTimelineHelpWrap::Register(Binder& lua) {
    lua.Class<LuaBattleTimelineHelp, Engine::ScriptComponent>("LuaBattleTimelineHelp")
        .Function("PlayTimeLine", &LuaBattleTimelineHelp::PlayTimeLine)
        .Function("GetPlayableDirector", &LuaBattleTimelineHelp::GetPlayableDirector)
        .Function("ReBindingTrackObject", &ReBindByName, &ReBindToComponent);
}

void GameFramework_LordShowWrap::Register(Binder& lua) {
    lua.Class<GameFramework::LordShow, Engine::ScriptComponent>("LordShow");
}
