/*
 * Serves as the client's front to the platform SDK: accounts, payment, push, web pages, risk
 * checks and operator-specific choices. Requests go out either through SDKPlatform or directly to
 * Orbitkit by module and function name, many of them only in SDK mode. Answers come back later
 * through the On...CallBack methods, which parse the JSON where needed and mostly pass the result
 * to Lua as an event. Account binding is the one exchange that keeps state between request and
 * answer, in m_guestUpgrade.
 */
#include "client/platform/sdk/SDKAgent.h"

#include <algorithm>

#include "client/data/language/LanguageManager.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/tools/Util.h"
#include "client/platform/orbitkit/Orbitkit.h"
#include "client/platform/orbitkit/OrbitkitConstants.h"
#include "client/platform/photos/PhonePictureHelper.h"
#include "client/platform/sdk/SDKPlatform.h"
#include "client/platform/sdk/Session.h"
#include "client/platform/sdk/ZEBMessageCenter.h"
#include "engine/base/File.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/gui/packages/Package.h"
#include "engine/system/Desktop.h"
#include "engine/system/Device.h"

namespace GameFramework::Agent {

using namespace OrbitkitV4;
using Session::IsSdkMode;

namespace {

constexpr const char* kGuest = "guest";

Orbitkit& Sdk() {
    return Orbitkit::getInstance();
}

SDKPlatform& Platform() {
    return SDKPlatform::Instance();
}

// Expects a "code" field in the answer; the other fields are left to the caller.
bool Succeeded(const Json& answer) {
    return AsInt(answer.at("code")) == OrbitkitConstants::SUCCESS;
}

bool IsOperatorAmong(std::initializer_list<std::string_view> ids) {
    return std::ranges::count(ids, Platform().GetopId()) > 0;
}

// The first kind flagged "1" wins, so the order of the list decides when several are linked: with
// both facebook and apple set, the result is facebook. With none set the account is a guest.
std::string AccountKind(const Json& flags) {
    for (const char* kind : {"qlr", "facebook", "twitter", "google", "gamecenter", "livespace", "yahoo", "apple"}) {
        if (AsText(flags.at(kind)) == "1") return kind;
    }
    return kGuest;
}

}  // namespace

// Both parts are created along with the agent, so a share can be started as soon as the agent
// exists.
SDKAgent::SDKAgent() : m_launcher(std::make_unique<LauncherLink>()), m_share(std::make_unique<PhotoShare>()) {}
SDKAgent::~SDKAgent() = default;

// Reads a flat list of alternating keys and values: "a#1#b#2" split at '#' sets a to 1 and b to 2.
// Returns whether anything was added.
bool SDKAgent::AddPairs(Json& object, Text list, char separator) {
    const std::vector<std::string> pieces = Util::GetSplitArray(list, separator);
    // An odd count, as in "a#1#b", leaves a key without a value; the whole list is then refused
    // and the object stays untouched.
    if (pieces.empty() || pieces.size() % 2 != 0) return false;
    // A key that the object already has is overwritten, and of two equal keys in the list the
    // later counts.
    for (size_t i = 0; i < pieces.size(); i += 2) object[pieces[i]] = pieces[i + 1];
    return true;
}

void SDKAgent::OnOrbitkitInit() {
    // The platform handles its own start first; the push set-up that follows goes through it.
    Platform().OrbitkitOnInit();
    InitPush();
    ZEBMessageCenter::Init();
    Tool::PhonePictureHelper::Init();
}

void SDKAgent::InitPush() {
    if (!IsSdkMode()) return;
    Platform().RegisterPush();
    Platform().SetPushIcon();
}

GameDistributionArea SDKAgent::GetGameDistributionArea() {
    // An area once set is kept. Until then the game id is asked for on each call, so an id that
    // becomes known later still takes effect; other games stay at GDA_None.
    if (m_gameDistributionArea == GameDistributionArea::GDA_None && Platform().GetGameId() == gameid_quillora) {
        m_gameDistributionArea = GameDistributionArea::GDA_Overseas;
    }
    return m_gameDistributionArea;
}

// Unlike GetGameDistributionArea, reports no area at all outside SDK mode, whatever has been
// stored.
GameDistributionArea SDKAgent::SdkArea() {
    return IsSdkMode() ? GetGameDistributionArea() : GameDistributionArea::GDA_None;
}

void SDKAgent::OrbitkitOpenLoginPage() {
    Platform().OrbitkitOpenLoginPage();
}

void SDKAgent::OrbitkitLogin() {
    Platform().OrbitkitLogin();
}

void SDKAgent::OrbitkitLogout() {
    Platform().OrbitkitLogout();
}

bool SDKAgent::OrbitkitIsLogin() {
    return Platform().OrbitkitIsLogin();
}

void SDKAgent::OrbitkitHasGuest() {
    if (!IsSdkMode()) return;
    // The answer comes back at once, unlike that of accountInfo, which arrives in OnBindCallBack.
    const bool isGuest = Sdk().InvokeBool(OrbitkitPlatform::MODULE_NAME, OrbitkitPlatform::FUNC_HAS_GUEST);
    if (const auto player = Session::Player()) player->isAccountBind = !isGuest;
}

void SDKAgent::OrbitkitAccountInfo(bool guestUpgrade) {
    if (!IsSdkMode()) return;
    // Remembered until the answer comes, because the answer itself does not tell why it was asked
    // for. Each new query overwrites it.
    m_guestUpgrade = guestUpgrade;
    Sdk().Invoke(OrbitkitPlatform::MODULE_NAME, "accountInfo", {{"isMask", true}});
}

void SDKAgent::OrbitkitGuestUpgrade() {
    if (IsSdkMode()) Sdk().Invoke(OrbitkitPlatform::MODULE_NAME, OrbitkitPlatform::FUNC_GUEST_UPGRADE);
}

// Handles two answers in turn. A successful guest upgrade says nothing here about the account, so
// it leads to a query with the flag set; the answer to that query brings the account's kind,
// updates the player and, for an upgrade, raises the Lua event.
void SDKAgent::OnBindCallBack(Text, Text funcName, Text result) {
    const Json answer = ParseJson(result);
    if (!Succeeded(answer)) return;
    if (funcName == OrbitkitPlatform::FUNC_GUEST_UPGRADE) return OrbitkitAccountInfo(true);

    // The data field holds JSON as text inside the JSON answer, hence the second parse.
    const std::string kind = AccountKind(ParseJson(AsText(answer.at("data"))));
    const bool isBound = kind != kGuest;
    Platform().AccountInfo = kind;
    if (const auto player = Session::Player()) player->isAccountBind = isBound;
    // The binding is tested first, so an answer that still says guest leaves the flag standing for
    // a later one. The exchange clears it, so one upgrade raises one event.
    if (isBound && std::exchange(m_guestUpgrade, false))
        Util::RaiseLuaEvent(LuaEventConst::SDK_ACCOUNT_BIND_CALLBACK, kind);
}

void SDKAgent::Pay(Text jsonData) {
    Debug::Log("SDKAgent Pay jsonData：" + jsonData);
    // The text is parsed only in SDK mode; elsewhere the request ends with the log line.
    if (IsSdkMode()) Platform().OrbitkitPay(ParseJson(jsonData));
}

void SDKAgent::PayGoods(Text jsonData) {
    Debug::Log("SDKAgent PayGoods jsonData：" + jsonData);
    if (IsSdkMode()) Platform().OrbitkitPay(ParseJson(jsonData));
}

void SDKAgent::getProductsInfo(Text productids) {
    Debug::Log("SDKAgent getProductsInfo productids：" + productids);
    if (IsSdkMode()) return Platform().getProductsInfo(productids);
    // Without the SDK no answer would ever come, so the failure event is raised at once, before
    // this call returns, and the scripts are not left waiting.
    OnOrbitkitGetProductsInfoFailure(Session::IsLauncherMode() ? "微端平台无需此接口" : "非SDK环境");
}

void SDKAgent::OnOrbitkitGetProductsInfoSuccess(Text productinfos) {
    Debug::Log("SDKAgent getProductsInfo productInfos：" + productinfos);
    Util::RaiseLuaEvent(LuaEventConst::GET_PRODUCT_INFO_SUCCESS_CALLBACK, productinfos);
}

void SDKAgent::OnOrbitkitGetProductsInfoFailure(Text msg) {
    Util::RaiseLuaEvent(LuaEventConst::GET_PRODUCT_INFO_FAILURE_CALLBACK, msg);
}

void SDKAgent::BindUser(Text osdkUserId) {
    if (IsSdkMode()) Platform().BindUser(osdkUserId);
}

void SDKAgent::IsPushStopped() {
    if (IsSdkMode()) Platform().IsPushStopped();
}

void SDKAgent::RestartPush() {
    if (IsSdkMode()) Platform().RestartPush();
}

void SDKAgent::StopPush() {
    if (IsSdkMode()) Platform().StopPush();
}

void SDKAgent::DeleteUser() {
    if (IsSdkMode()) Platform().DeleteUser();
}

void SDKAgent::OnPushCallBack(Text, Text funcName, Text result) {
    Debug::Log("收到推送回调消息: funcName = " + funcName + ", result = " + result);
}

void SDKAgent::GetAutheInfo() {
    Platform().autheInfo();
}

void SDKAgent::OnGetPhoneAutheInfoCallBack(bool result) {
    Util::RaiseLuaEvent(LuaEventConst::GET_PHONE_AUTHE_INFO_CALLBACK, result);
}

void SDKAgent::ShowAuthenticationPanel(Text type) {
    Platform().showAuthennticationView(type);
}

void SDKAgent::OnAuthePhoneInfoCallBack(bool result) {
    Util::RaiseLuaEvent(LuaEventConst::AUTHE_PHONE_CALLBACK, result);
}

bool SDKAgent::CafeIsShowGlink() {
    return Sdk().InvokeBool("social", "CafeIsShowGlink");
}

void SDKAgent::CafeStartHome() {
    Sdk().Invoke("social", "CafeStartHome");
}

void SDKAgent::CafeStop() {
    Sdk().Invoke("social", "CafeStop");
}

void SDKAgent::OnCafeCallBack(Text, Text funcName, Text result) {
    // Nothing depends on the outcome; reading it only brings a malformed answer to light.
    if (funcName == "CafeStartHome" || funcName == "CafeStopHome") Succeeded(ParseJson(result));
}

// Goes by the language chosen in the game, while the channel tests below go by the operator id;
// the two can differ.
bool SDKAgent::IsSouthKoreaLanguage() {
    return Data::LanguageManager::ResourcesInstance()->currentLanguage() == Data::LanguageId::ko;
}

bool SDKAgent::IsSouthKoreaChannel() {
    return IsOperatorAmong({"2251", "2252", "2731", "2937"});
}

bool SDKAgent::IsHongKongMacaoAndTaiwanChannel() {
    return IsOperatorAmong({"2775", "2776", "2790"});
}

bool SDKAgent::IsSoutheastAsiaChannel() {
    return IsOperatorAmong({"2225", "2226", "2757", "2825", "2835"});
}

bool SDKAgent::IsJapanChannel() {
    return IsOperatorAmong({"2334", "2335"});
}

std::string SDKAgent::GetLoginChannelLogo() {
    // The operator lists have no id in common, so the order of the tests does not affect the
    // result. Operator 2334, for example, leads to "logo_icon_jp".
    const char* item = IsSouthKoreaChannel()               ? "logo_icon_sk"
                       : IsHongKongMacaoAndTaiwanChannel() ? "logo_icon_veltra"
                       : IsJapanChannel()                  ? "logo_icon_jp"
                       : IsSoutheastAsiaChannel()          ? "logo_icon_sa"
                                                           : "logo_icon";
    // Falls back to the common logo when the package lacks the channel's own. For operators
    // outside the lists both names are the same.
    for (const char* name : {item, "logo_icon"}) {
        const std::string url = Engine::Gui::Package::GetItemUrl("CoreUI", name);
        if (Engine::Gui::Package::GetItemByUrl(url)) return url;
    }
    // Reached only if the common logo is missing as well; callers get an empty address.
    return {};
}

void SDKAgent::OpenH5View(Text openUrl, Text key) {
    Json params = {{"h5url", openUrl}};
    // The key's text is not sent. Being non-empty, it only switches on the language and the
    // display options.
    if (!key.empty()) {
        params["extend"] = Data::LanguageManager::ResourcesInstance()->GetSDKLanguage();
        params["extra"] = R"({ "orientation" : "0",   "full_screen": "1" })";
    }
    Sdk().Invoke("h5sdk", "openH5View", params);
}

void SDKAgent::OpenWebView(Text openUrl, Text urlParams, Text extend) {
    Json params = {{"h5url", openUrl}};
    // These pairs land beside "h5url" at the top level of the request, whereas those of extend
    // below go into an object of their own. With urlParams "a#1" and extend "b#2" the request
    // holds a as 1 and extend as an object with b as 2.
    AddPairs(params, urlParams, '#');
    // An empty or uneven list adds no "extend" field, rather than an empty object.
    if (Json nested; AddPairs(nested, extend, '#')) params["extend"] = nested;
    Sdk().Invoke("h5sdk", "openH5View", params);
}

void SDKAgent::OnH5CallBack(Text, Text funcName, Text result) {
    // The result is passed on as received, without parsing.
    if (funcName == "H5ViewDidClose") Util::RaiseLuaEvent(LuaEventConst::WEB_VIEW_CLOSED, result);
}

void SDKAgent::RiskCheck() {
    Sdk().Invoke("risk", "riskCheck", {{"hideSDKRiskView", 1}});
}

void SDKAgent::OnRiskCallBack(Text, Text funcName, Text result) {
    if (funcName != "riskCheck") return;
    const Json answer = ParseJson(result);
    if (!Succeeded(answer)) return;
    // Here data is a nested object and is read directly, unlike the account answer, whose data is
    // text.
    const int level = AsInt(answer.at("data").at("riskLevel"));
    // Level 0 raises no event, and neither does a failed check, so scripts cannot take silence for
    // a passed check.
    if (level > 0) Util::RaiseLuaEvent(LuaEventConst::ON_RISK_CHECK_CALLBACK, level);
}

// Lets the user pick pictures on the desktop and hands back a texture along with whether a picture
// was loaded into it.
void SDKAgent::SetOpenTexture(Engine::Delegate<void(std::shared_ptr<Engine::ImageTexture>, bool)> completeCall) {
    const Engine::Desktop::FileQuestion question{
        "Open file", Engine::Device::DataFolder(), "Image Files", {"jpg", "png"}};
    Engine::Desktop::OpenFiles(question, [completeCall](const Engine::Desktop::Paths& paths) {
        // Created before any file is read, so the callback receives a texture object even if
        // nothing loads; the flag tells the two cases apart.
        const auto texture = std::make_shared<Engine::ImageTexture>(1, 1);
        bool loaded = false;
        for (const std::string& path : paths) {
            // An empty path ends the list; paths after it are not tried.
            if (path.empty()) break;
            // The files all load into the same texture, and the flag stays true once one has
            // succeeded. A file that cannot be read is skipped.
            if (const auto file = Engine::File::ReadBytes(path)) loaded |= texture->Load(*file);
        }
        completeCall(texture, loaded);
    });
}

}  // namespace GameFramework::Agent
