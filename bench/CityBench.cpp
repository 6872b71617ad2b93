/*
 * Times whole frames of the driven game: the sample city at three quality levels, and the lord's
 * display at the middle one. Each body starts a game, logs in, goes to its screen, lets two frames
 * pass, saves a picture and then has Bench::TimeFrames time single frames. The middle city and the
 * lord are held against the bare fill, while the high and low cities are held against the middle
 * one.
 */
#include <array>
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
#include "tests/support/journey/Journey.h"
#include "tools/driver/Game.h"

namespace {

using namespace Engine;
using namespace GameFramework;

constexpr int kSoldiers = 1500;
constexpr int kHuds = 50;
// These levels go to the Lua scripts and also index the picture names in CityAt, so the two must
// be changed together.
constexpr int kLow = 0;
constexpr int kMiddle = 1;
constexpr int kHigh = 2;

/// As the settings window does it, so that the scene's scripts take their shadows for the level.
void ChangeQuality(int level) {
    // The level is written into the script twice. Level 2 runs LuaHelper.ChangeQuality(2) and then
    // GameEvent.OnEvent(Event.QUALITY_CHANGED, 2); Lua needs no separator between the calls.
    const std::string text = std::to_string(level);
    LuaManager::Instance()->DoString("LuaHelper.ChangeQuality(" + text + ") GameEvent.OnEvent(Event.QUALITY_CHANGED, " +
                                     text + ")");
}

/// The sample city at a quality level, with its parade ground filled up to so many soldiers and so many name plates.
template <int kLevel>
void CityAt(benchmark::State& state) {
    const Driver::GameOptions options = Testing::SampleGame(1280, 720);
    // Leaves before a game is built. The message ends up in Compare, which reports the benchmark
    // as failed.
    if (!std::filesystem::exists(options.release)) return state.SkipWithError("the sample is not packed");
    Driver::Game game(options);
    game.LogIn();
    game.Visit("city");
    ChangeQuality(kLevel);

    const auto manager = MainCityMgr::Instance()->objectFactory->SpriteManager();
    const auto squares = manager->GetSpriteCreatorByName("QuareSoliders");
    const auto walkers = manager->GetSpriteCreatorByName("MoveSoliders");
    // The sample brings soldiers of its own, so only the difference is added: with 200 there
    // already, 1300 more are asked for.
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
    Bench::SavePicture(game.GetPilot(), std::array{"city-low.png", "city-middle.png", "city-high.png"}[kLevel]);

    Bench::TimeFrames(state, [&] { game.GetPilot().Frames(1); });
    // The counters describe the last frame drawn, not an average over the timed ones.
    state.counters["draws"] = Graphics::LastFrame().draws;
    state.counters["soldiers"] = squares->ParticleCount() + walkers->ParticleCount();
    state.counters["handovers"] = Graphics::LastFrame().handOvers;
    state.counters["copies"] = Graphics::LastFrame().copies;
    state.counters["kept"] = Graphics::LastFrame().keptPictures;
    state.counters["triangles"] = Graphics::LastFrame().triangles;
}

/// The lord's display, the slowest screen in a window, at Middle.
void LordFrame(benchmark::State& state) {
    const Driver::GameOptions options = Testing::SampleGame(1280, 720);
    if (!std::filesystem::exists(options.release)) return state.SkipWithError("the sample is not packed");
    Driver::Game game(options);
    game.LogIn();
    ChangeQuality(kMiddle);
    game.Visit("lord");
    game.GetPilot().Frames(2);
    Bench::SavePicture(game.GetPilot(), "lord-middle.png");
    Bench::TimeFrames(state, [&] { game.GetPilot().Frames(1); });
    state.counters["draws"] = Graphics::LastFrame().draws;
    state.counters["triangles"] = Graphics::LastFrame().triangles;
}

const Bench::Comparison city("city.frame", 4, CityAt<kMiddle>, Bench::Fill);
// The middle city is run afresh as the reference here. If its frame takes 10 ms, the high city may
// take 15 ms and the low one 6 ms.
const Bench::Comparison cityHigh("city.high", 1.5, CityAt<kHigh>, CityAt<kMiddle>);
const Bench::Comparison cityLow("city.low", 0.6, CityAt<kLow>, CityAt<kMiddle>);
const Bench::Comparison lord("lord.frame", 3, LordFrame, Bench::Fill);

}  // namespace
