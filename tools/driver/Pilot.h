#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/system/Application.h"
#include "engine/system/Key.h"

namespace Driver {

/// Runs an application frame by frame, and plays the player's part in it.
///
///     Pilot pilot(Pilot::Headless(), [] { /* make the first scene */ });
///     pilot.Tap({640, 360});
///     ASSERT_TRUE(pilot.Until([] { return IsLoaded(); }));
///     pilot.Screenshot("loaded.png");
///
/// Positions are screen pixels from the bottom left; `FromTop` converts those read off a screenshot or a widget.
/// A gesture returns when it has been played. Asked for from inside a frame, as by a script, it is only queued, and
/// `IsIdle` tells when it is over.
class Pilot {
public:
    static constexpr double kStep = 1.0 / 30;

    /// Off-screen, at a fixed step and with a fixed seed.
    static Engine::ApplicationOptions Headless(int width = 1280, int height = 720);
    static Engine::Vector2 FromTop(float x, float y);

    /// Off-screen and with no data folder among the options it uses a temporary one. `boot` runs before the first
    /// frame.
    explicit Pilot(Engine::ApplicationOptions options = Headless(), const std::function<void()>& boot = {});

    Engine::Application& App() { return m_application; }

    void Frames(int count);
    /// As many frames as make so many seconds at `kStep`.
    void Seconds(double seconds);
    /// Runs frames until the condition holds. False if the application quits first, or `realSeconds` pass.
    /// It rests a little in each frame, so that the game's time-outs don't outrun other threads and servers.
    [[nodiscard]] bool Until(const std::function<bool()>& condition, double realSeconds = 60);

    void Tap(Engine::Vector2 position);
    /// Down, a straight move over so many frames, and up.
    void Drag(Engine::Vector2 from, Engine::Vector2 to, int frames = 10);
    /// Two fingers side by side round a centre, from one distance apart to another.
    void Pinch(Engine::Vector2 centre, float fromSpan, float toSpan, int frames = 10);
    void Wheel(Engine::Vector2 position, float notches);
    void Type(std::string_view text);
    void Press(Engine::Key key);
    bool IsIdle() const { return m_moves.empty(); }

    /// Saves the last picture drawn as a PNG, making missing folders. Throws when the application has no graphics.
    void Screenshot(const std::filesystem::path& file) const;

private:
    using Move = std::function<void()>;

    Engine::ApplicationOptions WithDataFolder(Engine::ApplicationOptions options);
    void Step();
    /// Queues a gesture, one move a frame.
    void Play(std::vector<Move> moves);

    bool m_repeatable;
    std::optional<Engine::TemporaryFolder> m_dataFolder;
    Engine::Application m_application;
    std::deque<Move> m_moves;
    bool m_inFrame = false;
};

}  // namespace Driver
