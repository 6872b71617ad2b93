#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "tools/driver/Game.h"

namespace Engine::Gui {
class Component;
}

/// For tests that play the sample.
namespace Testing {

/// Headless, and small enough to draw quickly.
Driver::GameOptions SampleGame(int width = 640, int height = 360);

/// The content of the message box, or null while that is closed.
std::shared_ptr<Engine::Gui::Component> OpenBox();
/// Waits for the box and gives its text.
std::string AwaitBox(Driver::Game& game);
void TapInBox(Driver::Game& game, const std::string& button);

/// Until the login screen has come and the game's scripts are gone.
void AwaitTheLoginScene(Driver::Game& game);

/// Lua that starts a scripted camera move of 60 s and notes in the global `ended` how it ends: "arrived in" the scene
/// it called back in, or "stopped".
extern const char* const kALongCameraMove;

/// Lua that gives the scripts `Over(type, mode)`, which switches to a scene in that mode, and `Back()`, which takes the
/// scene on top away; each returns ten frames after its switch has ended.
extern const char* const kSwitchSteps;

/// Lua that makes the scripts' "synchronous" prefab reads answer 30 frames late, as they do while another read loads
/// their bundle, until `TimelySyncReads()`.
extern const char* const kLateSyncReads;

/// Lua that lays the scene of type `over` over the current one, whose story has been loaded, has `over` ask to play
/// its story (`overPlay`, e.g. "PlayOuterCityTimeLine") and leaves it again, then plays the story where it was loaded
/// (`homePlay`), and asserts that it ended there once. `arrived` runs once `over` is up.
std::string PlayTheStoryUnderAnotherSceneAndBack(int over, const std::string& overPlay, int home,
                                                 const std::string& homePlay, const std::string& arrived = "");

/// How often `part` stands in `text`, as in the problems that a game logged.
size_t Occurrences(std::string_view text, std::string_view part);

/// Puts these keys and values into the map's table of keys (the rows the world map reads as it opens), over those
/// it has.
void SetMapDataKeys(std::initializer_list<std::pair<std::string, std::string>> keys);

/// Keeps the last frame as pictures/NAME.png in the build folder, to be looked at.
void SavePicture(Driver::Game& game, const std::string& name);

}  // namespace Testing
