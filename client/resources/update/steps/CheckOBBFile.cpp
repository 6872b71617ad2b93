#include "client/resources/update/steps/CheckOBBFile.h"

#include <filesystem>

#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/Debug.h"
#include "client/resources/package/BundleSystem.h"
#include "engine/system/Application.h"
#include "engine/system/Native.h"

namespace Hzn::Framework::Managers {
namespace {

namespace fs = std::filesystem;

/// The platform's plug-in that gets expansion files from the store.
constexpr std::string_view kDownloaderClass = "org.marchland.ExpansionDownloader";
constexpr float kSecondsBetweenFetches = 1;

/// Ends quietly when the plug-in is missing or fails: the game may yet run on what the patch server has.
Engine::Routine AwaitExpansionFile() {
    try {
        const fs::path file = Engine::Native::CallStatic(kDownloaderClass, "getMainFilePath").AsString();
        if (file.empty() || fs::exists(file)) co_return;
        fs::create_directories(file.parent_path());
        while (!fs::exists(file)) {
            Engine::Native::CallStatic(kDownloaderClass, "fetch");
            co_await Engine::Seconds(kSecondsBetweenFetches);
        }
        co_await Engine::NextFrame();
    } catch (const std::runtime_error& error) {
        Debug::LogWarning(error.what());
    }
}

}  // namespace

Engine::Routine CheckOBBFile::DoFlow() {
    if (GameFramework::AppConfigManager::Instance().IsOBBVersion()) co_await AwaitExpansionFile();
    try {
        Core::BundleSystem::Initialize();
    } catch (const std::exception& error) {
        Debug::LogError(std::string("The application package can't be read: ") + error.what());
        m_isError = true;
        m_listener->RepaireFailure(m_updateType, &Engine::Application::Quit);
    }
}

}  // namespace Hzn::Framework::Managers
