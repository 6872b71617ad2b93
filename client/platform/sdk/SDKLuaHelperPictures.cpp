// Sharing, captures and the album.

#include "client/framework/boot/Debug.h"
#include "client/framework/boot/GameStart.h"
#include "client/platform/device/PermissionManager.h"
#include "client/platform/sdk/SDKLuaHelper.h"
#include "client/platform/sdk/SDKShareHelper.h"
#include "engine/gui/widgets/Component.h"
#include "engine/gui/widgets/Loader.h"
#include "engine/scene/Layers.h"
#include "engine/system/Screen.h"

namespace GameFramework::Agent::SDKLuaHelper {

using namespace Engine;

namespace {

constexpr float kThumbnailDivisor = 5;

void Start(Routine routine) {
    GameStart::Instance()->StartRoutine(std::move(routine));
}

/// The answer may come long after the question, when the loader shows nothing any more or the disk is full.
void SaveToAlbum(const Engine::Gui::Loader& loader, const Action& success, const Action& failure) {
    try {
        SDKAgent::Instance().SavePhoto(SDKShareHelper::EncodePng(loader), SDKShareHelper::GetCaptureScreenFilePath(),
                                       true);
    } catch (const std::exception& error) {
        Debug::LogWarning(std::string("The picture was not saved to the album: ") + error.what());
        return failure();
    }
    success();
}

}  // namespace

void ZEBLocalImgShare(SharePlatformType platform, const std::string& imgPath, ShareCallback onComplete) {
    SDKAgent::Instance().ZEBLocalPhotoShare(platform, imgPath, std::move(onComplete));
}

void ZEBNetworkImgShare(SharePlatformType platform, const std::string& imgUrl, ShareCallback onComplete) {
    SDKAgent::Instance().ZEBNetworkPhotoShare(platform, imgUrl, std::move(onComplete));
}

void ZEBFullScreenShotShare(SharePlatformType platform, Engine::Gui::Loader& loader, Action done) {
    // As the captures do when there is nothing to take: nothing is shared, and the script still hears back.
    try {
        SDKAgent::Instance().ZEBPhotoShare(platform, SDKShareHelper::EncodePng(loader), nullptr);
    } catch (const std::exception& error) {
        Debug::LogWarning(std::string("Nothing to share: ") + error.what());
    }
    done();
}

void ZEBFullScreenShotShare(SharePlatformType platform, Action done) {
    const Vector2 size = Vector2(Screen::Width(), Screen::Height()) / kThumbnailDivisor;
    Start(SDKShareHelper::ZEBSetFullScreenShotHandle(size.x, size.y, [platform, done](const Bytes& png) {
        if (!png.empty()) SDKAgent::Instance().ZEBPhotoShare(platform, png, nullptr);
        done();
    }));
}

// The success callback is never called: scripts take `done` for it. The failure callback is called only when there is
// nothing to capture with.
void ZebMailScreenShotShare(SharePlatformType platform, Engine::Gui::Component& view, float width, float height,
                            Action done, Action, Action failure) {
    SDKShareHelper::SetLayer(*view.Display(), Layers::FromName("VUI"));
    Start(SDKShareHelper::ZebMailScreenShotHandle(platform, width, height, std::move(done), std::move(failure)));
}

void ZEBSetFullScreenShotLoader(float width, float height, Engine::Gui::Loader& loader, Action done) {
    Start(SDKShareHelper::ZEBSetFullScreenShotHandle(width, height, SharedFrom(&loader), std::move(done)));
}

void Set3DCarmeaRTLoader(float posX, float posY, float posZ, float rotX, float rotY, float rotZ,
                         Engine::Gui::Loader& loader, Action done) {
    SDKShareHelper::Set3DCarmeaRTLoader({posX, posY, posZ}, {rotX, rotY, rotZ}, loader, done);
}

void UpdatePhotoAlbum(Engine::Gui::Loader& loader, Action success, Action failure) {
    PermissionManager::RequestPermissions(PermissionManager::WRITE_EXTERNAL_STORAGE_REQUEST_CODE,
                                          [loader = SharedFrom(&loader), success, failure](int, bool granted) {
                                              if (!granted) {
                                                  Debug::LogError("权限未开放");
                                                  return failure();
                                              }
                                              SaveToAlbum(*loader, success, failure);
                                          });
}

}  // namespace GameFramework::Agent::SDKLuaHelper
