#pragma once

#include <string>

#include "engine/base/Bytes.h"
#include "engine/base/Delegate.h"

namespace GameFramework::Agent {

/// The SDK knows these by number.
enum class SharePlatformType {
    All,
    SinaWeibo,
    WeChatFriends,
    WeChatCircle,
    WeChatCollection,
    QQFriends,
    QQSpace,
    Facebook,
    Instagram,
    KakaoTalk,
    KakaoStory,
    Line,
    Twitter,
    VKontakte
};

/// The SDK's code, 1 for success, and its message.
using ShareCallback = Engine::Delegate<void(int, std::string)>;

/// Hands a picture to the SDK's share module, which takes only files. One share is pending at a time: a new one takes
/// the callback's place. `SDKAgent` holds the one share and answers for it under the names the rest of the client
/// knows.
class PhotoShare {
public:
    using Text = const std::string&;

    void ZEBLocalPhotoShare(SharePlatformType platform, Text imgPath, ShareCallback onComplete);
    void ZEBNetworkPhotoShare(SharePlatformType platform, Text imgUrl, ShareCallback onComplete);
    void ZEBPhotoShare(SharePlatformType platform, Engine::ByteSpan imageData, ShareCallback onComplete);
    /// Both return the path. The first writes the share's temporary file.
    static std::string SavePhoto(Engine::ByteSpan imageData);
    static std::string SavePhoto(Engine::ByteSpan imageData, Text path, bool isUpdatePhotoAlbum);
    void OnShareCallBack(Text moduleName, Text funcName, Text result);

private:
    void PhotoShareImp(SharePlatformType platform, Text path);
    void FinishShare(int code, Text message);

    ShareCallback m_ShareCompleteCallback;
};

}  // namespace GameFramework::Agent
