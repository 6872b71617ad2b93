/*
 * Describes the wire format as types alone, with nothing stored or run for it at run time. Each
 * Schema ties a message struct to its fields, and each field ties a label and a wire number to a
 * pointer to member. Registry gathers the schemas into KnownTypes, where the one for a given
 * struct can be found during compilation. Beside them, kMembers gives the valid range of each
 * enumeration that the messages use. A change to a struct or an enumeration in Messages.h has to
 * be matched here.
 */
#pragma once

#include <cstdint>

#include "client/network/protocol/Messages.h"

// The wire layout of every message and enumeration. Only the serializer needs this file.
namespace GameFramework::Messages {

// Decides when a field is written. A Required number goes out even at 0, whereas a Required text,
// being a std::optional, is left off while unset. An Optional field at its default is left off
// too, so its reader cannot tell a default that was meant from a value never set.
enum class Label {
    Required,  ///< Written whenever it holds a value, and numbers always do.
    Optional,  ///< Written when it differs from its default.
    Repeated,
};

// Empty on purpose: everything is in the template arguments. The pointer to member carries both
// the struct and the field's C++ type, so neither is spelled out again. Numbers count within one
// message only: playerInfo is 1 in LoginResponse and 8 in ReconnectResponse.
template <Label FieldLabel, std::uint32_t Number, auto Member>
struct Field {};

// Suits numbers, booleans and enumerations as they are, and texts or nested messages held in a
// std::optional, where empty and unset differ.
template <std::uint32_t Number, auto Member>
using Required = Field<Label::Required, Number, Member>;
// Texts under this label are plain std::string, so an empty one equals the default and is not
// sent. A nested message stays a std::optional, as LoginResponse::playerInfo does, and its default
// is to be absent.
template <std::uint32_t Number, auto Member>
using Optional = Field<Label::Optional, Number, Member>;
// The member is a std::vector with one element per occurrence; here the elements are themselves
// messages with a Schema of their own, such as OrbitkitParam.
template <std::uint32_t Number, auto Member>
using Repeated = Field<Label::Repeated, Number, Member>;

/// A message and its fields, by ascending number.
template <class T, class... Fields>
struct Schema {};

/// An enumeration's members run from `First` to `Last` without a gap.
template <auto First, auto Last>
struct Members {
    // Both ends count as members. Only the ends are compared, so a gap in the enumeration would
    // let a number through that names nothing. With SDKParam, 1 to 18 pass while 0 and 19 do not.
    static constexpr bool Contain(decltype(First) value) { return value >= First && value <= Last; }
};

// The fallback for a type without a range. It is a null pointer and has no Contain, so asking it
// for one fails to compile rather than letting unchecked values pass. A new enumeration needs its
// own specialization below.
template <class Enum>
inline constexpr auto kMembers = nullptr;
// Runs from 1 to 18. A fresh OrbitkitParam holds 0, which is outside, so a paramType that nobody
// set is caught.
template <>
inline constexpr auto kMembers<SDKParam> = Members<SDKParam::op_id, SDKParam::account_system>();
// Runs from 0 to 10, so here zero is a real member, LOGIN_SUCCESS. A result added after LOGIN_CD
// must become the new upper end, or it counts as unknown. ReconnectResponse::result is a plain
// integer and is not covered by this range.
template <>
inline constexpr auto kMembers<LoginResult> = Members<LoginResult::LOGIN_SUCCESS, LoginResult::LOGIN_CD>();
// Runs from 1 to 4. Zero is no member, but LoginResponse::serverEnv starts at SERVER_ENV_EXAM,
// which is 1, and so is valid from the start.
template <>
inline constexpr auto kMembers<ServerEnv> = Members<ServerEnv::SERVER_ENV_EXAM, ServerEnv::SERVER_ENV_QA_TAG>();
// Runs from 1 to 6; the 0 that SCChannelExpired::reason starts with lies outside.
template <>
inline constexpr auto kMembers<ChannelExpireEnum> =
    Members<ChannelExpireEnum::KICKED_BY_SYSTEM, ChannelExpireEnum::KICKED_BY_GM_BAN>();

// Inherits from every schema, so a function template that takes a Schema<T, Fields...> and is told
// T can be handed a Registry, and the compiler deduces Fields from the matching base. That works
// only while each message is listed once: a second schema for the same struct makes the choice
// ambiguous. Nested messages such as PlayerInfo and NewsTime need entries as well, and so do
// messages without fields, such as NewsRequest. A field is known by its number and not by its
// position, so gaps, like the step from 4 to 7 in PlayerInfo, must not be closed up.
template <class... Schemas>
struct Registry : Schemas... {};

// clang-format off
using KnownTypes = Registry<
    Schema<OrbitkitParam,
        Required<1, &OrbitkitParam::paramType>,
        Required<2, &OrbitkitParam::paramValue>>,
    Schema<PlayerInfo,
        Required<1, &PlayerInfo::csid>,
        Required<2, &PlayerInfo::nickname>,
        Required<3, &PlayerInfo::icon>,
        Required<4, &PlayerInfo::sex>,
        Required<7, &PlayerInfo::isVipActive>,
        Required<8, &PlayerInfo::vipLevel>,
        Required<9, &PlayerInfo::vipExp>,
        Optional<11, &PlayerInfo::allianceId>,
        Required<12, &PlayerInfo::castleGrid>,
        Required<13, &PlayerInfo::power>,
        Required<14, &PlayerInfo::createTime>,
        Optional<15, &PlayerInfo::playerId>,
        Optional<16, &PlayerInfo::allianceWorldId>,
        Optional<18, &PlayerInfo::isCalstleLevelUp>,
        Optional<19, &PlayerInfo::titleId>,
        Optional<20, &PlayerInfo::inMiracleArea>,
        Optional<21, &PlayerInfo::birthPlace>>,
    Schema<LoginRequest,
        Required<1, &LoginRequest::account>,
        Required<2, &LoginRequest::serverid>,
        Required<4, &LoginRequest::timestamp>,
        Required<5, &LoginRequest::digest>,
        Optional<6, &LoginRequest::clientIp>,
        Optional<7, &LoginRequest::clientpubkey>,
        Optional<8, &LoginRequest::nickname>,
        Repeated<9, &LoginRequest::orbitkitParams>,
        Optional<10, &LoginRequest::clientVersion>,
        Optional<11, &LoginRequest::isPlatLogin>,
        Optional<12, &LoginRequest::headUrl>>,
    Schema<LoginResponse,
        Optional<1, &LoginResponse::playerInfo>,
        Optional<2, &LoginResponse::timeZone>,
        Optional<3, &LoginResponse::servertime>,
        Optional<4, &LoginResponse::result>,
        Optional<5, &LoginResponse::serverkey>,
        Optional<6, &LoginResponse::apiUrl>,
        Optional<7, &LoginResponse::serverId>,
        Optional<8, &LoginResponse::serverName>,
        Optional<9, &LoginResponse::isNewRole>,
        Optional<10, &LoginResponse::title>,
        Optional<11, &LoginResponse::content>,
        Optional<12, &LoginResponse::banEndTime>,
        Optional<13, &LoginResponse::isSandBoxEnv>,
        Optional<14, &LoginResponse::isPlatLogin>,
        Optional<15, &LoginResponse::isInGuide>,
        Optional<17, &LoginResponse::isLogSwitchOn>,
        Optional<18, &LoginResponse::serverEnv>,
        Optional<19, &LoginResponse::isDevEnv>,
        Optional<20, &LoginResponse::gmKickReason>,
        Optional<21, &LoginResponse::loginCDTime>,
        Optional<22, &LoginResponse::crossWorldId>,
        Optional<23, &LoginResponse::cityRender>>,
    Schema<ReconnectRequest,
        Required<1, &ReconnectRequest::account>,
        Required<2, &ReconnectRequest::serverid>,
        Required<4, &ReconnectRequest::timestamp>,
        Required<5, &ReconnectRequest::digest>,
        Optional<6, &ReconnectRequest::clientIp>,
        Optional<7, &ReconnectRequest::clientpubkey>,
        Repeated<9, &ReconnectRequest::orbitkitParams>,
        Optional<10, &ReconnectRequest::clientVersion>>,
    Schema<ReconnectResponse,
        Required<1, &ReconnectResponse::result>,
        Required<2, &ReconnectResponse::playerId>,
        Optional<5, &ReconnectResponse::timeZone>,
        Optional<6, &ReconnectResponse::servertime>,
        Optional<7, &ReconnectResponse::serverkey>,
        Optional<8, &ReconnectResponse::playerInfo>,
        Optional<9, &ReconnectResponse::loginCDTime>,
        Optional<10, &ReconnectResponse::crossWorldId>>,
    Schema<PingRequest,
        Required<1, &PingRequest::clientTimestamp>>,
    Schema<PingResponse,
        Required<1, &PingResponse::clientTimestamp>,
        Required<2, &PingResponse::serverTimestamp>>,
    Schema<SCChannelExpired,
        Required<1, &SCChannelExpired::reason>,
        Optional<2, &SCChannelExpired::banEndTime>,
        Optional<3, &SCChannelExpired::banReason>>,
    Schema<SCOperatePrompt,
        Required<1, &SCOperatePrompt::type>,
        Required<2, &SCOperatePrompt::forceLogout>,
        Optional<3, &SCOperatePrompt::title>,
        Required<4, &SCOperatePrompt::content>,
        Optional<5, &SCOperatePrompt::banEndTime>>,
    Schema<SwitchToBackGroundRequest,
        Required<1, &SwitchToBackGroundRequest::state>>,
    Schema<GmOrderRequest,
        Required<1, &GmOrderRequest::gmOrder>,
        Required<2, &GmOrderRequest::firstOrder>,
        Required<3, &GmOrderRequest::secondOrder>,
        Required<4, &GmOrderRequest::targetParams>>,
    Schema<GmOrderResponse,
        Optional<1, &GmOrderResponse::isSuccess>,
        Optional<2, &GmOrderResponse::result>>,
    Schema<SCServerMode,
        Required<1, &SCServerMode::mode>>,
    Schema<Announcement,
        Required<1, &Announcement::id>,
        Required<2, &Announcement::type>,
        Required<3, &Announcement::content>,
        Required<4, &Announcement::jumpType>,
        Required<5, &Announcement::jumpDest>>,
    Schema<SCSystemAnnouncements,
        Repeated<1, &SCSystemAnnouncements::announcements>>,
    Schema<ProtoKickOutCmd>,
    Schema<ProtoUnsubscribeCmd,
        Required<1, &ProtoUnsubscribeCmd::channel>>,
    Schema<ProtoSubscribeCmd,
        Required<1, &ProtoSubscribeCmd::channel>>,
    Schema<ProtoChangeWorld,
        Required<1, &ProtoChangeWorld::worldId>,
        Required<2, &ProtoChangeWorld::selfWorldId>>,
    Schema<ProtoSwitchWorld,
        Required<1, &ProtoSwitchWorld::worldId>>,
    Schema<ProtoChangeAllianceWorld,
        Required<1, &ProtoChangeAllianceWorld::allianceWorldId>,
        Required<2, &ProtoChangeAllianceWorld::allianceId>>,
    Schema<ProtoSwitchCrossWorld,
        Required<1, &ProtoSwitchCrossWorld::crossWorldId>>,
    Schema<BattleTestRequest,
        Required<1, &BattleTestRequest::type>,
        Required<2, &BattleTestRequest::atkId>,
        Required<3, &BattleTestRequest::defId>>,
    Schema<BattleTestResponse,
        Required<1, &BattleTestResponse::id>>,
    Schema<NewsRequest>,
    Schema<NewsItem,
        Required<1, &NewsItem::sortNum>,
        Required<2, &NewsItem::title>,
        Required<3, &NewsItem::memo>,
        Required<5, &NewsItem::h5Address>,
        Required<6, &NewsItem::bgUrl>,
        Required<7, &NewsItem::startSecond>,
        Required<8, &NewsItem::endSecond>>,
    Schema<NewsResponse,
        Repeated<1, &NewsResponse::itmes>>,
    Schema<BoardRequest>,
    Schema<NewsTime,
        Required<1, &NewsTime::date>,
        Required<2, &NewsTime::time>>,
    Schema<BoardInfo,
        Required<1, &BoardInfo::noticeTemplate>,
        Required<2, &BoardInfo::noticeHeadline>,
        Required<3, &BoardInfo::content>,
        Required<5, &BoardInfo::noticeHref>,
        Required<6, &BoardInfo::bgUrl>,
        Required<7, &BoardInfo::startTime>,
        Required<8, &BoardInfo::endTime>>,
    Schema<BoardResponse,
        Optional<1, &BoardResponse::boardInfo>>>;
// clang-format on

}  // namespace GameFramework::Messages
