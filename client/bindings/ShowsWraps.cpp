/*
 * Registers two script components with Lua: the battle timeline helper with its functions, and
 * LordShow as a bare class. A Wrap constant carries each Register function together with the names
 * it belongs to.
 */
#include "client/bindings/Wrap.h"
#include "client/scenes/battle/LuaBattleTimelineHelp.h"
#include "client/scenes/show/LordShow.h"
#include "engine/motion/Director.h"

using namespace GameFramework::Tool;

namespace {

void ReBindByName(LuaBattleTimelineHelp& self) {
    self.ReBindingTrackObject();
}
// Shares one Lua name with the form above; the script's arguments decide which of the two is
// called.
void ReBindToComponent(LuaBattleTimelineHelp& self, const std::string& name, Engine::Handle<Engine::Component> com) {
    self.ReBindingTrackObject(name, com);
}

}  // namespace

namespace GameFramework_Tool_LuaBattleTimelineHelpWrap {

void Register(Binder& lua) {
    lua.Class<LuaBattleTimelineHelp, Engine::ScriptComponent>("LuaBattleTimelineHelp")
        .Function("PlayTimeLine", &LuaBattleTimelineHelp::PlayTimeLine)
        .Function("GetPlayableDirector", &LuaBattleTimelineHelp::GetPlayableDirector)
        .Function("ReBindingTrackObject", &ReBindByName, &ReBindToComponent);
}

const Wrap kWrap("GameFramework.Tool", "LuaBattleTimelineHelp", &Register);

}  // namespace GameFramework_Tool_LuaBattleTimelineHelpWrap

namespace GameFramework_LordShowWrap {

void Register(Binder& lua) {
    // Only the parent is named, so this registration adds no functions or fields for LordShow
    // itself.
    lua.Class<GameFramework::LordShow, Engine::ScriptComponent>("LordShow");
}

const Wrap kWrap("GameFramework", "LordShow", &Register);

}  // namespace GameFramework_LordShowWrap
