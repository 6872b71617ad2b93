#include "client/resources/update/steps/PreloadShader.h"

#include "client/resources/update/UpdateManager.h"

namespace Hzn::Framework::Managers {

Engine::Routine PreloadShader::DoFlow() {
    // A new version whose files were all fetched ahead has nothing missing, yet it has other files.
    const bool listChanged = std::exchange(gm->serverVersionChanged, false);
    const bool unchanged = !listChanged && gm->ResourceState() == ResourceCheckResult::ResourceFull;
    if (m_updateType != UpdateTime::LoginLater || !unchanged) m_listener->PreloadShader();
    co_return;
}

}  // namespace Hzn::Framework::Managers
