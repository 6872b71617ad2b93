#pragma once

#include <string>

#include "client/framework/tools/ChainedHold.h"

namespace GameFramework {

/// What a `MainCameraHold` keeps: the main camera's tag, and whether its object is active.
struct MainCameraSwitch {
    std::string tag;
    bool active = true;
};

/// The main camera's switch as it was before a scene that draws with a camera of its own took it, given back when that
/// scene hides or leaves. The holds form a chain (`ChainedHold`): one that goes from under another writes nothing, and
/// the one above gives back in the end what was in force before them both. Main thread only.
class MainCameraHold : private ChainedHold<MainCameraSwitch> {
public:
    /// What the scene takes: the tag only (its set's camera is the scene's main camera, and the client's keeps drawing
    /// and taking touches), or the camera altogether.
    enum class Taken : bool { Tag, Camera };

    /// Takes the switch as it is now, or keeps what it took before, and sets it for the scene while it holds on top.
    void TakeMainCamera(Taken what);
    using ChainedHold::Held;
    /// Gives the switch back: what the hold found, when it holds on top; nothing under another holder, which gives that
    /// back in the end. A scene that holds nothing makes the main camera the default again when nobody holds it, as
    /// leaving a scene always has.
    void GiveBack();
    /// The main camera made the default again, unless a scene holds it.
    static void GiveBackUnheld();
};

}  // namespace GameFramework
