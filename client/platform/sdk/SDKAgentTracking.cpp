// Client reports and advert events. The SDK and the launcher each expect member names of their own.

#include "client/framework/boot/Debug.h"
#include "client/framework/boot/GameStart.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/tools/Util.h"
#include "client/platform/device/QlrConstants.h"
#include "client/platform/orbitkit/Orbitkit.h"
#include "client/platform/orbitkit/OrbitkitConstants.h"
#include "client/platform/sdk/SDKAgent.h"
#include "client/platform/sdk/Session.h"
#include "engine/base/WallClock.h"
#include "engine/system/Device.h"

namespace GameFramework::Agent {

using namespace OrbitkitV4;
using enum GameDistributionArea;

namespace {

/// The player as reports give it: all text, and all empty while there is no record.
struct RoleTexts {
    RoleTexts() {
        const auto player = Session::Player();
        if (!player) return;
        type = "1";
        server = std::to_string(player->ServerID);
        name = player->Name;
        level = std::to_string(player->MainCastleLevel);
        vip = std::to_string(player->VipLevel);
        created = std::to_string(player->CreateTime);
        power = std::to_string(player->FightPoint);
        alliance = std::to_string(player->AllianceId());
    }

    std::string type, server, name, level, vip, created, power, alliance;
};

std::string PublisherTime() {
    constexpr std::int64_t kOffset = 8 * 3600 * Engine::WallClock::kTicksPerSecond;
    const auto time = Engine::DateTime::FromTicks(Engine::WallClock::UtcTicks() + kOffset);
    return fmt::format("{:02}/{:02}/{} {:02}:{:02}:{:02}", time.month, time.day, time.year, time.hour, time.minute,
                       time.second);
}

std::string ClientAddress() {
    const std::string& known = DataManager::ClientIP;
    return known.empty() || Engine::Text::Contains(known, "127.0.0.1") ? Util::GetIPv4() : known;
}

void Track(const Json& params) {
    Orbitkit::getInstance().Invoke(OrbitkitAdVert::MODULE_NAME, OrbitkitAdVert::FUNC_TRACK, params);
}

/// The domestic form of an event. `unknown` is -1 as a number or as text, whichever the event's receiver reads.
Json WithIdentity(Json params, const Json& unknown) {
    const auto player = Session::PlayerOrBlank();
    params.update({{"osdk_user_id", Session::Account()},
                   {"serverId", player->ServerID},
                   {"level", player->MainCastleLevel},
                   {"roleId", player->PlayerID()},
                   {"roleType", unknown},
                   {"roleCareer", unknown},
                   {"roleName", player->Name}});
    return params;
}

Json Event(const std::string& id) {
    return {{OrbitkitAdVert::KEY_EVENT_ID, id}};
}

Json Event(const std::string& id, const std::string& value) {
    return {{OrbitkitAdVert::KEY_EVENT_ID, id}, {"event_value", value}};
}

}  // namespace

void SDKAgent::EventTracking(Text eventId, Text loadingStep, Text isKeyLoadingStep, Text extra) {
    if (Session::IsSdkMode()) return MobileEventTracking(eventId, loadingStep, isKeyLoadingStep, extra);
    if (Session::IsLauncherMode()) return QuilloraEventTracking(eventId, loadingStep, isKeyLoadingStep, extra);
    Debug::LogWarningFormat(
        "Not sent, as this is neither the mobile nor the desktop publisher client: EventTracking {0}: {1} {2} {3}",
        eventId, loadingStep, isKeyLoadingStep, extra);
}

void SDKAgent::MobileEventTracking(Text eventId, Text loadingStep, Text isKeyLoadingStep, Text extra) {
    Debug::LogFormat("LuaHelper.MobileEventTracking {0} {1} {2} {3}", eventId, loadingStep, isKeyLoadingStep, extra);
    const RoleTexts role;
    const Json report = {{"eventname", "clientreport"},
                         {"client_ip", ClientAddress()},
                         {"opid", GameStart::OpId()},
                         {"opgameid", GameStart::OpGameId()},
                         {"server_id", role.server},
                         {"server_type", role.type},
                         {"account", Session::Account()},
                         {"account_register_time", ""},
                         {"account_first_ingame_time", ""},
                         {"role_id", Session::PlayerIdText()},
                         {"role_name", role.name},
                         {"level", role.level},
                         {"vip_level", role.vip},
                         {"role_register_time", role.created},
                         {"role_power", role.power},
                         {"role_union_id", role.alliance},
                         {"role_paid", ""},
                         {"role_type", role.type},
                         {"ad_user", "2"},
                         {"extra_event_id", eventId},
                         {"loading_step", loadingStep},
                         {"is_key_loading_step", isKeyLoadingStep},
                         {"extra_1", extra},
                         {"extra_2", PublisherTime()},
                         {"extra_3", Engine::Device::GpuName()}};
    Orbitkit::getInstance().Invoke(
        OrbitkitStats::MODULE_NAME, "reportCustomData",
        {{"event_id", eventId}, {"event_label", "Orbitkit_ClientReport"}, {"extra", report}});
}

void SDKAgent::QuilloraEventTracking(Text eventId, Text loadingStep, Text isKeyLoadingStep, Text extra) {
    Debug::LogFormat("LuaHelper.QuilloraEventTracking {0} {1} {2} {3}", eventId, loadingStep, isKeyLoadingStep, extra);
    const RoleTexts role;
    Json report = Launcher().GetCsMessage(static_cast<int>(QlrNetworkEvent::ClientReport));
    report.update({{"log_type", "clientreport"},
                   {"game_id", gameid_quillora},
                   {"package_name", "ZebGL"},
                   {"version", Session::Version()},
                   {"phone_number", ""},
                   {"client_ip", Util::GetIPv4()},
                   {"channel_id", ""},
                   {"op_id", GameStart::OpId()},
                   {"game_ver", ""},
                   {"bundle_id", ""},
                   {"opgame_id", ""},
                   {"server_id", role.server},
                   {"server_type", ""},
                   {"account", Session::Account()},
                   {"account_first_ingame_time", ""},
                   {"role_id", Session::PlayerIdText()},
                   {"role_name", role.name},
                   {"role_level", role.level},
                   {"vip_level", role.vip},
                   {"role_regtime", role.created},
                   {"role_power", role.power},
                   {"role_unionid", role.alliance},
                   {"role_paid", ""},
                   {"role_type", ""},
                   {"ad_user", ""},
                   {"event_id", eventId},
                   {"loading_step", loadingStep},
                   {"is_key_loading_step", isKeyLoadingStep},
                   {"extra_1", extra}});
    for (int spare = 2; spare <= 9; ++spare) report[fmt::format("extra_{}", spare)] = "";
    SendMessage(report);
}

void SDKAgent::TriggerOpenGameAdvertEvent() {
    if (SdkArea() != GDA_None) Track(Event("ad_open"));
}

void SDKAgent::TriggerLoginAdvertEvent() {
    const GameDistributionArea area = SdkArea();
    if (area == GDA_Overseas) Track(Event("ad_login", Session::Account()));
    if (area == GDA_Domestic) Track(WithIdentity(Event("ad_login"), -1));
}

void SDKAgent::TriggerCreateRoleAdvertEvent(Text uid) {
    const GameDistributionArea area = SdkArea();
    if (area == GDA_Overseas) Track(Event("ad_createrole", uid));
    if (area == GDA_Domestic) Track(WithIdentity(Event("ad_createrole"), -1));
}

void SDKAgent::TriggerRegisterAdvertEvent() {
    if (SdkArea() == GDA_Domestic) Track(WithIdentity(Event("ad_register"), "-1"));
}

void SDKAgent::TriggerLevenUpAdvertEvent(Text lv) {
    const GameDistributionArea area = SdkArea();
    if (area == GDA_Overseas) Track(Event("ad_levelup", lv));
    if (area != GDA_Domestic) return;
    Json params = WithIdentity(Event("ad_levelup"), "-1");
    params["level"] = lv;
    Track(params);
}

void SDKAgent::TriggerGameExitAdvertEvent() {
    // The publisher counts exits under the level-up's name.
    if (SdkArea() == GDA_Domestic) Track(WithIdentity(Event("ad_levelup"), "-1"));
}

void SDKAgent::TriggerAdvertEvent(Text eventId, Text eventParam) {
    if (!Session::IsSdkMode()) return;
    Json params = Event(eventId);
    AddPairs(params, eventParam, '|');
    Track(SdkArea() == GDA_Domestic ? WithIdentity(params, -1) : params);
}

}  // namespace GameFramework::Agent
