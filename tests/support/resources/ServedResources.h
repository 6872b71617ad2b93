#pragma once

#include "engine/base/TemporaryFolder.h"
#include "tools/pack/release/Release.h"

namespace Testing {

/// The packed sample. A test that uses it has `NEEDS sample` in its CMakeLists.txt.
Pack::Release SampleRelease();

/// While it lives, `ResourceLoader` serves the newest version of a release and the built-in resources are mounted, as
/// after an update but with no server. Works on every profile. With an application (a `Driver::Pilot`), make this after
/// it; without one, it ends by resetting the scene and the client's singletons.
class ServedResources {
public:
    explicit ServedResources(const Pack::Release& release = SampleRelease());
    ~ServedResources();

private:
    Engine::TemporaryFolder m_dataFolder;
};

}  // namespace Testing
