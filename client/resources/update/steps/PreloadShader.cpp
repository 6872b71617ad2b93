#include "client/resources/update/steps/PreloadShader.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "client/framework/boot/Debug.h"
#include "client/resources/update/UpdateManager.h"
#include "client/resources/update/steps/CheckAndRepair.h"

namespace Hzn::Framework::Managers {

Engine::Routine PreloadShader::DoFlow() {
    // A new version whose files were all fetched ahead has nothing missing, yet it has other files.
    const bool listChanged = std::exchange(gm->serverVersionChanged, false);
    const bool unchanged = !listChanged && gm->ResourceState() == ResourceCheckResult::ResourceFull;
    if (m_updateType == UpdateTime::LoginLater && unchanged) co_return;
    for (;;) {
        const std::vector<std::string> unreadable = m_listener->PreloadShader();
        if (unreadable.empty()) co_return;
        // Without them every read would be refused and the game would never leave the loading screen: they are
        // fetched again, as the repair does, once the player has said so.
        Debug::LogError("Bundles that the update left can't be read: " +
                        fmt::format("{}", fmt::join(unreadable, ", ")));
        if (!gm->RepairBundles(unreadable)) co_return;
        const Question retry;
        m_listener->RepaireFailure(m_updateType, retry.Ok());
        co_await retry.Answered();
        CheckAndRepair repair;
        repair.SetFlowState(*gm, m_updateType, m_listener);
        co_await repair.OnFlow();
    }
}

}  // namespace Hzn::Framework::Managers
