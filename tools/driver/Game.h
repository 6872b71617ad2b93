#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "tools/driver/Services.h"

namespace Engine::Gui {
class Widget;
}

namespace Driver {

/// The whole client, booted against its services, with a pilot to play it. What `./run` and the journeys stand on.
/// An operation that doesn't get where it was going throws `std::runtime_error`.
///
///     Driver::Game game(options);
///     game.LogIn();
///     game.Visit("world");
///     game.RunScript("Driver.Tap(640, 360)");
///     EXPECT_EQ(game.TakeProblems(), "");
///
/// Spread over Game.cpp and GameScripts.cpp (the driver's scripts).
class Game {
public:
    /// Boots; no frame has run yet.
    explicit Game(GameOptions options);

    Services& GetServices() { return m_services; }
    Pilot& GetPilot() { return m_pilot; }
    LoginMode Mode() const { return m_options.mode; }

    /// Runs frames until the condition holds; `what` completes "gave up waiting for".
    void WaitFor(std::string_view what, const std::function<bool()>& condition, double realSeconds = kPatience);

    /// Taps its middle, as a player would: what lies over it takes the tap.
    void Tap(const Engine::Gui::Widget& widget);

    /// Waits out the update, until the login screen takes clicks.
    void ReachLogin();
    /// From the boot or the login screen, by the player's own clicks and keys, until the first scene has loaded.
    void LogIn();
    bool IsInGame() const;

    /// A box with a question is on screen, and either of the two waits above is about to say yes.
    Engine::Event<> OnQuestion;

    /// Runs Lua source as a coroutine of the game's state, with the table `Driver` (docs/driver.md), to its end.
    void RunScript(std::string_view source, std::string_view name = "script");
    /// Walks to a stop of the tour and returns when it has loaded.
    void Visit(std::string_view stop);
    /// The names of the stops, in the order of their files.
    std::vector<std::string> Stops();

    /// Errors logged from now on that contain `part` are no problem.
    void Expect(std::string part);
    /// The unexpected errors and the exceptions logged since the last call, a line each.
    std::string TakeProblems();

private:
    /// Generous, for sanitised builds that draw in software on a busy machine.
    static constexpr double kPatience = 300;

    Engine::ApplicationOptions ApplicationOptions() const;
    void PassBoxesUntil(std::string_view what, const std::function<bool()>& condition);
    void Hear(const Engine::LogEntry& entry);
    /// Gives the present Lua state the table `Driver` and the tour's stops, unless it has them.
    void PrepareState();

    const GameOptions m_options;
    std::mutex m_logMutex;
    std::vector<std::string> m_expected;
    std::string m_problems;
    Engine::Log::Listener m_listener;
    Services m_services;
    Pilot m_pilot;
};

}  // namespace Driver
