/*
 * Loads the configuration while the manager is constructed, then logs it; when loading throws,
 * nothing is logged.
 */
#include "client/framework/boot/AppConfigManager.h"

#include "client/framework/boot/Debug.h"

namespace GameFramework {

AppConfigManager::AppConfigManager() : m_config(AppConfig::Load()) {
    Debug::LogFormat("ver->{0}, path->{1}, isSDK->{2}, isUpdateResource->{3}, isQlr->{4}", Version(), Path(), IsSDK(),
                     IsUpdateResource(), IsQlr());
}

}  // namespace GameFramework
