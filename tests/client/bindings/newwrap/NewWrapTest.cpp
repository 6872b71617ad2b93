#include "client/bindings/LuaBinder.h"
#include "client/bindings/Wrap.h"
#include "engine/scene/Scene.h"
#include "engine/script/Catalogue.h"
#include "engine/script/LuaState.h"
#include "tests/support/common/LuaChecks.h"

// A wrap that only its own file names, as a new bound class would be: the binder finds it in its module. This is a
// test binary of its own, so that the client's tree elsewhere stays the one that scripts know.
namespace {

using namespace Engine::Script;

void RegisterLantern(Binder& lua) {
    lua.Library("Lantern").Function(
        "Light", +[](int wicks) { return wicks * 2; });
}

void RegisterLamp(Binder& lua) {
    lua.Library("Lamp").Function(
        "Dim", +[] { return "dim"; });
}

const Wrap kLantern("GameFramework.Data", "Lantern", &RegisterLantern);
const Wrap kLamp("GameFramework.Lights", "Lamp", &RegisterLamp);

std::vector<std::string> Paths(const LuaState& state) {
    std::vector<std::string> paths;
    for (const BoundTable& table : Catalogue(state)) paths.push_back(table.path);
    return paths;
}

ptrdiff_t Place(const std::vector<std::string>& paths, std::string_view path) {
    const auto found = std::ranges::find(paths, path);
    EXPECT_NE(found, paths.end()) << path;
    return found - paths.begin();
}

TEST(NewWrap, IsFoundInItsModuleAfterTheKnownOnes) {
    LuaState lua;
    LuaBinder::Bind(lua);
    Testing::ExpectValues(lua, {{"GameFramework.Data.Lantern.Light(4), GameFramework.Lights.Lamp.Dim(), "
                                 "GameFramework.Data.PlayerData.New().Sex",
                                 "8,dim,0"}});

    // A module's own wraps come before the modules inside it, and a module that the tree doesn't know comes last.
    const std::vector<std::string> paths = Paths(lua);
    const ptrdiff_t lantern = Place(paths, "GameFramework.Data.Lantern");
    EXPECT_LT(Place(paths, "GameFramework.Data.WorldDataMgr"), lantern);
    EXPECT_LT(lantern, Place(paths, "GameFramework.Data.LanguageManager.LanguageId"));
    EXPECT_LT(Place(paths, "Runtime.EventOperation"), Place(paths, "GameFramework.Lights.Lamp"));
    Engine::Scene::Reset();
}

}  // namespace
