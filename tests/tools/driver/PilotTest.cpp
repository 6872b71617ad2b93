/*
 * Plays scripted taps, drags, typing and pinches through a pilot and checks them from the game's
 * side, through the Input state that a frame hook sees. A gesture asked for between frames runs
 * the frames it needs before it returns; one asked for inside a frame only joins a queue that
 * later frames play. The last test draws a frame and reads its screenshot back.
 */
#include <limits>

#include <gtest/gtest.h>

#include "engine/base/File.h"
#include "engine/scene/Scene.h"
#include "engine/system/Image.h"
#include "engine/system/Input.h"
#include "tools/driver/Pilot.h"

namespace Driver {
namespace {

using namespace Engine;

ApplicationOptions WithoutGraphics() {
    ApplicationOptions options = Pilot::Headless();
    options.graphics = false;
    return options;
}

TEST(Pilot, GesturesHaveBeenSeenWholeWhenTheyReturn) {
    Pilot pilot(WithoutGraphics());
    std::string seen;
    const FrameHook watch(FramePhase::Prepare, [&] {
        for (const Touch& touch : Input::Touches())
            seen += fmt::format("{}:{} ", "BMSEC"[int(touch.phase)], touch.position.x);
        for (const Keystroke& stroke : Input::Keystrokes()) seen += stroke.key == Key::Return ? "\n" : stroke.text;
    });

    pilot.Tap({5, 5});
    pilot.Drag({0, 0}, {30, 0}, 2);
    pilot.Type("Åsa");
    pilot.Press(Key::Return);
    pilot.Pinch({50, 0}, 20, 40, 1);
    // The pinch spreads two fingers about x = 50: 20 apart puts them at 40 and 60, then 40 apart
    // at 30 and 70.
    EXPECT_EQ(seen, "B:5 E:5 B:0 M:15 M:30 E:30 Åsa\nB:40 B:60 M:30 M:70 E:30 E:70 ");
    pilot.Wheel({0, 0}, 1);
    EXPECT_TRUE(Input::Touches().empty());
    // A pinch for each notch, every one of them played.
    pilot.Wheel({0, 0}, 3);
    seen.clear();
    pilot.Frames(30);
    EXPECT_EQ(seen, "");
    // Notches that are no number are refused, as the script asked for no gesture that can be played.
    for (const float notches : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_THROW(pilot.Wheel({0, 0}, notches), std::invalid_argument);
    EXPECT_TRUE(pilot.IsIdle());
}

TEST(Pilot, AGestureAskedForInsideAFrameIsQueued) {
    Pilot pilot(WithoutGraphics());
    {
        // The hook goes with this scope, so just one tap is queued; a hook that lived on would
        // queue another in each frame.
        const FrameHook script(FramePhase::Prepare, [&] { pilot.Tap({1, 1}); });
        pilot.Frames(1);
    }
    EXPECT_FALSE(pilot.IsIdle());
    EXPECT_TRUE(pilot.Until([] { return Input::WasReleased(MouseButton::Left); }));
    EXPECT_FALSE(pilot.Until([] { return false; }, 0.02));
    EXPECT_TRUE(pilot.IsIdle());
}

TEST(Pilot, SavesScreenshotsOfTheLogicalScreen) {
    const TemporaryFolder folder;
    Pilot pilot(Pilot::Headless(48, 32));
    pilot.Frames(1);
    pilot.Screenshot(folder / "tour/first.png");
    EXPECT_EQ(Image::Decode(File::ReadBytes(folder / "tour/first.png").value()).value().width, 48);
}

}  // namespace
}  // namespace Driver
