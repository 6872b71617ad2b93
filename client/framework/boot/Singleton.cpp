#include "client/framework/boot/Singleton.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Scene.h"

namespace GameFramework {
namespace {

using Release = void (*)();

std::mutex releasesLock;
constinit std::vector<Release> releases;

Release TakeLatest() {
    const std::scoped_lock lock(releasesLock);
    if (releases.empty()) return nullptr;
    const Release latest = releases.back();
    releases.pop_back();
    return latest;
}

const Engine::FrameHook kReleaseWithTheScene(Engine::FramePhase::Reset, ReleaseSingletons);

}  // namespace

void ReleaseAtShutdown(Release release) {
    const std::scoped_lock lock(releasesLock);
    if (std::ranges::find(releases, release) == releases.end()) releases.push_back(release);
}

void ReleaseSingletons() {
    // One at a time and unlocked: a destructor may use, and so create, another singleton.
    while (const Release release = TakeLatest()) release();
}

}  // namespace GameFramework
