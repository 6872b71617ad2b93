#include <filesystem>

#include "bench/Comparison.h"
#include "bench/Fill.h"
#include "client/framework/lua/LuaManager.h"
#include "client/maincity/CityObjectFactory.h"
#include "client/maincity/MainCityMgr.h"
#include "client/sprites/crowd/AnimSpriteCreator.h"
#include "client/sprites/crowd/SpriteParticleSystemManager.h"
#include "engine/graphics/Graphics.h"
#include "engine/scene/Scene.h"
#include "tools/driver/Game.h"

namespace {

using namespace Engine;
using namespace GameFramework;

constexpr int kSoldiers = 1500;
constexpr int kHuds = 50;

/// This executable's build folder, which lies in the source folder.
std::filesystem::path BuildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

std::filesystem::path SampleRelease() {
    return BuildFolder() / "sample/release";
}

/// The sample city at Middle quality, with its parade ground filled up to so many soldiers and so many name plates.
void CityFrame(benchmark::State& state) {
    if (!std::filesystem::exists(SampleRelease())) return state.SkipWithError("the sample is not packed");
    Driver::Game game({.release = SampleRelease(),
                       .tour = BuildFolder().parent_path().parent_path() / "sample/tour",
                       .application = Driver::Pilot::Headless(1280, 720)});
    game.LogIn();
    game.Visit("city");
    // As the settings window does it, so that the city's scripts take their shadows for the level.
    LuaManager::Instance()->DoString("LuaHelper.ChangeQuality(1) GameEvent.OnEvent(Event.QUALITY_CHANGED, 1)");

    const auto manager = MainCityMgr::Instance()->objectFactory->SpriteManager();
    const auto squares = manager->GetSpriteCreatorByName("QuareSoliders");
    const auto walkers = manager->GetSpriteCreatorByName("MoveSoliders");
    const int standing = squares->ParticleCount() + walkers->ParticleCount();
    const AnimSprites extra = manager->CreateAnimSprites(squares, kSoldiers - standing, "lancer2");
    for (size_t index = 0; index < extra.size(); ++index) {
        const Vector3 place(76 + 0.7f * static_cast<float>(index / 40), 0.2f,
                            34 + 0.55f * static_cast<float>(index % 40));
        manager->SetSpriteAnimation(extra[index], place, manager->GetRotation(DIRCTION_INDEX_ENUM::LEFT_DOWN),
                                    SPRITE_ACTION_ENUM::IDLE);
    }
    LuaManager::Instance()->DoString("local Plates = require 'Scenes.CityPlates' for n = 1, " + std::to_string(kHuds) +
                                     " do Plates.Show(City.buildings.keep.anchor, 'Plate ' .. n) end");
    game.GetPilot().Frames(2);

    Bench::TimeFrames(state, [&] { game.GetPilot().Frames(1); });
    state.counters["draws"] = Graphics::LastFrame().draws;
    state.counters["soldiers"] = squares->ParticleCount() + walkers->ParticleCount();
}

const Bench::Comparison city("city.frame", 7, CityFrame, Bench::Fill);

}  // namespace
