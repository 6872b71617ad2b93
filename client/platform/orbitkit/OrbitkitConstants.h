#pragma once

/// The words of the platform SDK's calls, as they go on the wire.
namespace OrbitkitV4 {

namespace OrbitkitConstants {
/// The "code" of a successful answer.
inline constexpr int SUCCESS = 1;
}  // namespace OrbitkitConstants

namespace ErrorCode {
inline constexpr int INIT_FAILED = -2;
inline constexpr int LOGIN_FAILED = -3;
inline constexpr int LOGOUT_FAILED = -4;
inline constexpr int HAS_FASTLOGIN_FAILED = -5;
inline constexpr int GET_LOGOUT_TYPE_FAILED = -6;
inline constexpr int PAY_FAILED = -7;
inline constexpr int NOT_INIT = -100;
}  // namespace ErrorCode

namespace OrbitkitPlatform {
inline constexpr const char* MODULE_NAME = "platform";
inline constexpr const char* FUNC_SHOW_LOGO = "showLogo";
inline constexpr const char* FUNC_INIT = "init";
inline constexpr const char* FUNC_LOGIN = "login";
inline constexpr const char* FUNC_LOGOUT = "logout";
inline constexpr const char* FUNC_PAY = "pay";
inline constexpr const char* FUNC_EXIT = "exit";
inline constexpr const char* FUNC_OTHER_FUNCTION = "otherFunction";
inline constexpr const char* FUNC_HAS_FORUM = "hasForum";
inline constexpr const char* FUNC_OPEN_FORUM = "openForum";
inline constexpr const char* FUNC_HAS_USER_CENTER = "hasUserCenter";
inline constexpr const char* FUNC_OPEN_USER_CENTER = "openUserCenter";
inline constexpr const char* FUNC_HAS_CUSOMER_SERVICE = "hasCustomerService";
inline constexpr const char* FUNC_OPEN_CUSOMER_SERVICE = "openCustomerService";
inline constexpr const char* FUNC_HAS_FLOAT_WINDOW = "hasFloatWindow";
inline constexpr const char* FUNC_OPEN_FLOAT_WINDOW = "openFloatWindow";
inline constexpr const char* FUNC_CLOSE_FLOAT_WINDOW = "closeFloatWindow";
inline constexpr const char* FUNC_ENTER_GAME = "enterGame";
inline constexpr const char* FUNC_CREATE_ROLE = "createRole";
inline constexpr const char* FUNC_LEVEL_UP = "levelUp";
inline constexpr const char* FUNC_OPEN_LOGIN_PAGE = "openLoginPage";
inline constexpr const char* FUNC_OPEN_HOME_PAGE = "openHomePage";
inline constexpr const char* FUNC_HAS_GUEST = "hasGuest";
inline constexpr const char* FUNC_GUEST_UPGRADE = "guestUpgrade";
inline constexpr const char* FUNC_HAS_LOGOUT = "hasLogout";
inline constexpr const char* FUNC_PAY_ORDER_ID = "payOrderId";
inline constexpr const char* FUNC_HAS_PLATFORM_PAY = "hasPlatformPay";
inline constexpr const char* FUNC_REPORT = "report";
inline constexpr const char* FUNC_GET_SIM_TYPE = "getSIMType";
inline constexpr const char* FUNC_OPERATOR_PAY_FILTER = "operatorPayFilter";
inline constexpr const char* FUNC_PAY_EGAME = "egamePay";
inline constexpr const char* FUNC_PAY_UNICOM = "unicomPay";
inline constexpr const char* FUNC_PAY_MOBILE = "mobilePay";
inline constexpr const char* FUNC_PAY_MOBILE_MM = "mobilemmPay";
inline constexpr const char* FUNC_PLAYING_PAUSE = "playingPause";
inline constexpr const char* FUNC_EXIT_GAME = "exitGame";
inline constexpr const char* KEY_SHOW_LOGO = "showLogo";
inline constexpr const char* KEY_OTHER_NAME = "otherFuncName";
inline constexpr const char* KEY_OTHER_PARAMS = "otherFuncParams";
inline constexpr const char* KEY_CHANGE_PAY = "changepay";
inline constexpr const char* KEY_PRICE = "price";
inline constexpr const char* KEY_PRODUCT_ID = "productId";
inline constexpr const char* KEY_PRODUCT_NAME = "productName";
inline constexpr const char* KEY_PRODUCT_DESC = "productDesc";
inline constexpr const char* KEY_POINT_RATE = "pointRate";
inline constexpr const char* KEY_POINT_NAME = "pointName";
inline constexpr const char* KEY_ORDER_TITLE = "orderTitle";
inline constexpr const char* KEY_PAY_EXTRA = "payExtra";
inline constexpr const char* KEY_ROLE_ID = "role_id";
inline constexpr const char* KEY_ROLE_NAME = "role_name";
inline constexpr const char* KEY_ROLE_LEVEL = "level";
inline constexpr const char* KEY_SERVER_ID = "server_id";
inline constexpr const char* KEY_SERVER_NAME = "server_name";
inline constexpr const char* KEY_ROLE_CREATE_TIME = "roleCreateTime";
inline constexpr const char* KEY_VIP_GRADE = "vip_grade";
inline constexpr const char* KEY_OP_SID = "opSid";
inline constexpr const char* KEY_EVENT_ID = "event_id";
inline constexpr const char* KEY_DESC = "desc";
}  // namespace OrbitkitPlatform

namespace OrbitkitConfig {
inline constexpr const char* MODULE_NAME = "config";
inline constexpr const char* FUNC_GET_VALUE = "getValue";
inline constexpr const char* KEY = "key";
inline constexpr const char* KEY_VT_GAME_ID = "vt_game_id";
inline constexpr const char* KEY_EXTEND = "extend";
inline constexpr const char* KEY_EXT2 = "extend2";
inline constexpr const char* KEY_EXT3 = "extend3";
inline constexpr const char* KEY_EXT4 = "extend4";
}  // namespace OrbitkitConfig

namespace OrbitkitForVT {
inline constexpr const char* MODULE_NAME = "vanto";
inline constexpr const char* FUNC_GET_VALUE = "getValue";
inline constexpr const char* KEY = "key";
inline constexpr const char* KEY_OPID = "opid";
inline constexpr const char* KEY_OPGAMEID = "opgameid";
}  // namespace OrbitkitForVT

namespace OrbitkitAdVert {
inline constexpr const char* MODULE_NAME = "advert";
inline constexpr const char* FUNC_TRACK = "track";
inline constexpr const char* KEY_EVENT_ID = "event_id";
}  // namespace OrbitkitAdVert

namespace OrbitkitStats {
inline constexpr const char* MODULE_NAME = "stats";
inline constexpr const char* FUNC_REPORT = "report";
inline constexpr const char* FUNC_GET_DEVICE_INFO = "getDeviceInfo";
inline constexpr const char* KEY_EVENT_ID = "event_id";
inline constexpr const char* KEY_EVENT_LABEL = "event_label";
inline constexpr const char* KEY_DESC = "desc";
inline constexpr const char* KEY_STACK = "stack";
inline constexpr const char* KEY_EXTRA = "extra";
}  // namespace OrbitkitStats

namespace OrbitkitTools {
inline constexpr const char* MODULE_NAME = "tools";
inline constexpr const char* FUNC_GET_IPINFO = "getClientIPInfo";
inline constexpr const char* FUNC_GET_LANGUAGE = "getLanguage";
inline constexpr const char* FUNC_GET_COUNTRY = "getCountry";
inline constexpr const char* FUNC_COPY_TOCLIPBOARD = "copyToClipboard";
inline constexpr const char* FUNC_ALERT = "alert";
inline constexpr const char* FUNC_GET_PACKAGE_NAME = "getPackageName";
inline constexpr const char* FUNC_GET_VERSION_NAME = "getVersionName";
inline constexpr const char* FUNC_SET_SCREEN_LIGHT = "setScreenLight";
inline constexpr const char* FUNC_SAVE_DATA = "saveData";
inline constexpr const char* FUNC_GET_DATA = "getData";
inline constexpr const char* FUNC_GET_DEVICE_ID = "getDeviceId";
inline constexpr const char* FUNC_GET_COLLECTION_DATA = "getCollectionData";
inline constexpr const char* FUNC_GET_SHORT_VERSION = "getShortVersion";
inline constexpr const char* FUNC_GET_BUILD_VERSION = "getBuildVersion";
inline constexpr const char* FUNC_GET_INFO_PLIST_VALUE = "getInfoPlistValue";
inline constexpr const char* FUNC_GET_META_DATA = "getMetaData";
inline constexpr const char* FUNC_GET_VERSION_CODE = "getVersionCode";
inline constexpr const char* FUNC_GET_APP_NAME = "getAppName";
inline constexpr const char* KEY = "key";
inline constexpr const char* KEY_VALUE = "value";
inline constexpr const char* KEY_TOOLS_TITLE = "tools_title";
inline constexpr const char* KEY_TOOLS_CONTENT = "tools_content";
inline constexpr const char* KEY_TOOLS_BUTTON = "tools_button";
}  // namespace OrbitkitTools

}  // namespace OrbitkitV4
