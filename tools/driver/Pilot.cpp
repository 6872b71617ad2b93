/*
 * Turns gestures into a queue of moves and runs the application one frame at a time, with at most
 * one move played ahead of each frame. Each gesture builds its moves and hands them to Play, which
 * appends them and, outside a frame, steps until the queue is empty. Frames, Seconds and Until go
 * through the same Step, so they also play what a script queued from inside a frame.
 */
#include "tools/driver/Pilot.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "engine/assets/LoaderThreads.h"
#include "engine/base/File.h"
#include "engine/system/Input.h"
#include "engine/system/Screen.h"
#include "engine/system/WheelPinch.h"

namespace Driver {

using Engine::Vector2;
namespace Inject = Engine::Input::Inject;

Engine::ApplicationOptions Pilot::Headless(int width, int height) {
    return {.window = {.width = width, .height = height, .offscreen = true}, .fixedStep = kStep, .seed = 1};
}

// The flip uses the screen's present height: at 720, a point 100 below the top is at 620.
Vector2 Pilot::FromTop(float x, float y) {
    return {x, Engine::Screen::Height() - y};
}

// `m_repeatable` is read before the options are moved away. `m_dataFolder` must stay declared
// before `m_application`: WithDataFolder fills it while the application is being made, and the
// folder must outlive the application.
Pilot::Pilot(Engine::ApplicationOptions options, const std::function<void()>& boot)
    : m_repeatable(options.fixedStep.has_value()), m_application(WithDataFolder(std::move(options))) {
    if (boot) boot();
}

Engine::ApplicationOptions Pilot::WithDataFolder(Engine::ApplicationOptions options) {
    if (options.dataFolder.empty() && options.window.offscreen) options.dataFolder = m_dataFolder.emplace().Path();
    return options;
}

void Pilot::Frames(int count) {
    for (int frame = 0; frame < count; ++frame) Step();
}

// Rounds to the nearest frame: 0.5 seconds are 15 frames, and 0.01 seconds are none.
void Pilot::Seconds(double seconds) {
    Frames(Engine::Math::RoundToInt(seconds / kStep));
}

bool Pilot::Until(const std::function<bool()>& condition, double realSeconds) {
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::milliseconds kShortestFrame(4);
    const auto deadline = Clock::now() + std::chrono::duration<double>(realSeconds);
    // Checked before the first frame and again after each, so a condition that already holds costs
    // no frame, and one met by the last frame before the deadline still counts.
    while (!condition()) {
        const auto start = Clock::now();
        if (m_application.HasQuit() || start > deadline) return false;
        Step();
        // At a fixed step of `kStep` a frame is 33 ms of game time in at least 4 ms of real time,
        // so the game runs at most about eight times too fast.
        std::this_thread::sleep_until(start + kShortestFrame);
    }
    return true;
}

void Pilot::Tap(Vector2 position) {
    Drag(position, position, 0);
}

void Pilot::Drag(Vector2 from, Vector2 to, int frames) {
    std::vector<Move> moves{[=] { Inject::TouchDown(0, from); }};
    // Two different ends need at least one move, or the finger would lift where it went down. A
    // tap needs none.
    frames = std::max(frames, from == to ? 0 : 1);
    for (int frame = 1; frame <= frames; ++frame) {
        moves.push_back(
            [=] { Inject::TouchMove(0, Engine::Math::Lerp(from, to, static_cast<float>(frame) / frames)); });
    }
    moves.push_back([] { Inject::TouchUp(0); });
    Play(std::move(moves));
}

void Pilot::Pinch(Vector2 centre, float fromSpan, float toSpan, int frames) {
    std::vector<Move> moves;
    // At least one frame, since the count divides below. Frame 0 puts both fingers down, half a
    // span either side of the centre.
    frames = std::max(frames, 1);
    for (int frame = 0; frame <= frames; ++frame) {
        const Vector2 reach(Engine::Math::Lerp(fromSpan, toSpan, static_cast<float>(frame) / frames) / 2, 0);
        moves.push_back([=, place = frame == 0 ? Inject::TouchDown : Inject::TouchMove] {
            place(0, centre - reach);
            place(1, centre + reach);
        });
    }
    moves.push_back([] {
        Inject::TouchUp(0);
        Inject::TouchUp(1);
    });
    Play(std::move(moves));
}

void Pilot::Wheel(Vector2 position, float notches) {
    constexpr int kFramesToSettle = 7;
    if (!std::isfinite(notches)) throw std::invalid_argument("Driver.Wheel: the notches are no number");
    // Each notch after the first is a pinch of its own, which waits for the one before.
    const int later = std::max(static_cast<int>(std::ceil(std::abs(notches))) - 1, 0);
    const int framesPerNotch = static_cast<int>(std::ceil(Engine::WheelPinch::kSecondsPerNotch / kStep));
    // Only the first move acts; the rest are empty and just let frames pass. For 2.5 notches
    // `later` is 2, which adds two notches' worth of frames to the seven.
    std::vector<Move> moves(kFramesToSettle + later * framesPerNotch);
    moves.front() = [=] {
        Inject::MouseMove(position);
        Inject::Wheel(notches);
    };
    Play(std::move(moves));
}

void Pilot::Type(std::string_view text) {
    // The text is copied because a queued move may play after the caller's view has gone.
    Play({[text = std::string(text)] { Inject::Text(text); }});
}

void Pilot::Press(Engine::Key key) {
    Play({[=] { Inject::KeyDown(key); }, [=] { Inject::KeyUp(key); }});
}

void Pilot::Screenshot(const std::filesystem::path& file) const {
    if (!Engine::Window::Current()) throw std::runtime_error("There is no picture: the application has no graphics");
    Engine::File::Write(file, Engine::Screen::ReadPixels().EncodePng());
}

void Pilot::Step() {
    if (m_inFrame) throw std::logic_error("A frame cannot be run from inside a frame");
    // The move comes before the frame so that this frame sees its input.
    if (!m_moves.empty()) {
        if (m_moves.front()) m_moves.front()();
        m_moves.pop_front();
    }
    // So that a load takes the same number of frames on every machine.
    if (m_repeatable) Engine::LoaderThreads::Wait();
    m_inFrame = true;
    m_application.Step();
    m_inFrame = false;
    m_application.WaitForNextFrame();
}

void Pilot::Play(std::vector<Move> moves) {
    m_moves.insert(m_moves.end(), moves.begin(), moves.end());
    // One frame more: a lifted finger is still listed in the frame that it leaves.
    m_moves.emplace_back();
    while (!m_inFrame && !IsIdle()) Step();
}

}  // namespace Driver
