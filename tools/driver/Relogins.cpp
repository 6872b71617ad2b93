#include "tools/driver/Relogins.h"

#include <stdexcept>

#include <fmt/format.h>

#include "client/framework/lua/LuaManager.h"
#include "engine/assets/LoaderThreads.h"
#include "tools/driver/Footprint.h"
#include "tools/driver/Game.h"

namespace Driver {
namespace {

/// Frames after a login for the first scene's loads and fades to end before the process is measured.
constexpr int kSettlingFrames = 90;

/// Any language but the one the driver starts in, so that the change does reload everything.
constexpr const char* kOtherLanguage = "th";

void ReturnToLogin(Game& game, bool throughLanguage) {
    const std::string call =
        throughLanguage
            ? fmt::format("GameFramework.Data.LanguageManager.ResourcesInstance:LoadNextLanguage('{}')", kOtherLanguage)
            : std::string("GameFramework.Tool.LuaHelper.ReturnLogin()");
    GameFramework::LuaManager::Instance()->DoString(call);
    game.WaitFor("the scripts to end", [] { return !GameFramework::LuaManager::IsRunning(); });
}

Footprint SettledFootprint(Game& game) {
    game.GetPilot().Frames(kSettlingFrames);
    // What the loader threads still hold is no part of what the login leaves behind; the frames after let the main
    // thread take in what they finished.
    Engine::LoaderThreads::Wait();
    game.GetPilot().Frames(kSettlingFrames);
    if (const std::string problems = game.TakeProblems(); !problems.empty())
        throw std::runtime_error(fmt::format("errors on the way in:\n{}", problems));
    return Footprint::Now();
}

}  // namespace

void PlayRelogins(Game& game, int times) {
    game.LogIn();
    fmt::print(stderr, "login 0: {}\n", SettledFootprint(game).Describe());
    std::optional<Footprint> first, last;
    std::string growth;
    for (int login = 1; login <= times; ++login) {
        ReturnToLogin(game, login == times);
        game.LogIn();
        last = SettledFootprint(game);
        fmt::print(stderr, "login {}{}: {}\n", login, login == times ? " (new language)" : "", last->Describe());
        if (!first) {
            first = last;
            continue;
        }
        if (const std::string grown = GrowthSinceLogin(*first, *last); !grown.empty())
            growth += fmt::format("after login {}:\n{}", login, grown);
    }
    if (!growth.empty())
        throw std::runtime_error(
            fmt::format("what the game holds grew from the first return to login on:\n{}", growth));
    fmt::print(stderr, "{}\n", ReloginsPassed(*first, *last, times));
}

}  // namespace Driver
