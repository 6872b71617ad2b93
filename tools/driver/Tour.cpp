/*
 * Walks a game through its login, stops, reconnection and second login, with a picture and a check
 * for problems after each. The steps share `stopAt`, which throws as soon as the game reports a
 * problem. With several rounds, the process is measured at the end of each, when the game has just
 * logged in again, so that like is compared with like.
 */
#include "tools/driver/Tour.h"

#include "client/framework/lua/LuaManager.h"
#include "engine/base/Time.h"
#include "engine/system/Screen.h"
#include "tools/driver/Footprint.h"
#include "tools/driver/Game.h"

namespace Driver {
namespace {

void Reconnect(Game& game) {
    StandIns::GameServer& server = game.GetServices().game;
    // Counted before the drop, because IsInGame alone might still hold before the client notices
    // the loss.
    const int before = server.AcceptedConnections();
    server.Drop();
    game.WaitFor("the reconnect", [&] { return server.AcceptedConnections() > before && game.IsInGame(); });
}

void LogOutAndIn(Game& game) {
    GameFramework::LuaManager::Instance()->DoString("GameFramework.Tool.LuaHelper.ReturnLogin()");
    game.WaitFor("the scripts to end", [] { return !GameFramework::LuaManager::IsRunning(); });
    game.LogIn();
}

}  // namespace

void PlayTour(Game& game, const std::filesystem::path& pictures, int rounds) {
    const auto stopAt = [&](const std::string& name, const std::function<void()>& walk) {
        walk();
        // Taken before the problems are checked, so a failed stop leaves its picture too.
        game.GetPilot().Screenshot(pictures / (name + ".png"));
        if (const std::string problems = game.TakeProblems(); !problems.empty()) {
            throw std::runtime_error(fmt::format("errors on the way to \"{}\":\n{}", name, problems));
        }
        fmt::print(stderr, "tour: {} (frame {})\n", name, Engine::Time::FrameCount());
    };

    game.OnQuestion.Add([&game, pictures] { game.GetPilot().Screenshot(pictures / "update.png"); });
    // Under the launcher the login screen passes by itself.
    if (game.Mode() != LoginMode::Launcher) stopAt("login", [&] { game.ReachLogin(); });
    game.LogIn();
    std::optional<Footprint> settled;
    for (int round = 1; round <= rounds; ++round) {
        for (const std::string& stop : game.Stops()) stopAt(stop, [&] { game.Visit(stop); });
        if (game.GetServices().game.OpenConnections() > 0) stopAt("reconnected", [&] { Reconnect(game); });
        stopAt("second-login", [&] { LogOutAndIn(game); });
        if (rounds == 1) break;

        const Footprint now = Footprint::Now();
        fmt::print(stderr, "round {}: {}\n", round, now.Describe());
        if (round == 2) settled = now;
        // Only the last round is judged, and only from the third on. Of five rounds, the fifth is
        // compared with the second, three rounds earlier.
        if (round < 3 || round < rounds) continue;
        if (const std::string growth = Growth(*settled, now, round - 2); !growth.empty()) {
            throw std::runtime_error(
                fmt::format("what the game holds grew from round 2 to round {}:\n{}", round, growth));
        }
        if (Engine::Screen::Width() * Engine::Screen::Height() <= 1280 * 720 && now.peakKb > kTourPeakLimitKb) {
            throw std::runtime_error(fmt::format("the game held {} MB at its peak", now.peakKb / 1024));
        }
    }
}

}  // namespace Driver
