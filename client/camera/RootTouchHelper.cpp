/*
 * Keeps a map of named deadlines and lets the UI root take touches only while that map is empty.
 * Each change to the map is followed by `Apply`, which brings the root and the stage's click
 * listener into line with it.
 */
#include "client/camera/RootTouchHelper.h"

#include <algorithm>
#include <map>

#include "client/framework/boot/Singleton.h"
#include "client/framework/events/EventDispatch.h"
#include "engine/base/Time.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/widgets/Root.h"

namespace GameFramework::RootTouchHelper {

using namespace Engine;

namespace {

struct Locks : Singleton<Locks> {
    Locks() { EventDispatch::Instance().AddEvent(EventConst::RETURN_LOGIN, this, &Locks::OnReturnLogin); }

    /// The game that took them has ended, and its scripts and scenes can no longer let them go.
    void OnReturnLogin() {
        unlockTimes.clear();
        Apply();
    }

    void Apply() {
        Gui::Stage& stage = Gui::Stage::Instance();
        // Removed first, so repeated calls while locked leave a single subscription.
        stage.OnClick().Remove(this, &Locks::OnStageClick);
        if (!unlockTimes.empty()) stage.OnClick().Add(this, &Locks::OnStageClick);
        stage.GetRoot().SetTouchable(unlockTimes.empty());
    }

    void OnStageClick() {
        // With deadlines 5 and 9, a click at 7 clears neither lock and one at 9 clears both.
        if (std::ranges::any_of(unlockTimes, [](const auto& lock) { return Time::Real() < lock.second; })) return;
        unlockTimes.clear();
        Apply();
    }

    std::map<std::string, double> unlockTimes;
};

}  // namespace

void SetRootTouchable(const std::string& name, bool touchable, float lockTime) {
    Locks& locks = Locks::Instance();
    if (!touchable) {
        double& unlockTime = locks.unlockTimes[name];
        // A new name starts from 0. At time 10, asking 2 seconds of a lock held until 15 leaves
        // 15.
        unlockTime = std::max(unlockTime, Time::Real() + lockTime);
    } else if (locks.unlockTimes.erase(name) == 0) {
        return;
    }
    locks.Apply();
}

}  // namespace GameFramework::RootTouchHelper
