/*
 * Looks up message types and ids in two constant tables, one for each direction. They are separate
 * because an id can mean a different type each way: 1 is LoginRequest when sent and LoginResponse
 * when received. Both lookups scan from the start and take the first match, so an id or type
 * should stand only once in its table.
 */
#include "client/network/protocol/Protocol.h"

#include "client/network/protocol/Messages.h"

namespace GameFramework::Protocol {
namespace {

using namespace Messages;

struct Entry {
    int id;
    // type_info objects last as long as the program, so GetSCMap can hand out pointers to them.
    const std::type_info& type;
};

constexpr Entry kSCProtocolMap[] = {
    {1, typeid(LoginResponse)},          {2, typeid(PingResponse)},         {4, typeid(SCChannelExpired)},
    {5, typeid(ReconnectResponse)},      {6, typeid(SCServerMode)},         {7, typeid(SCSystemAnnouncements)},
    {11, typeid(ProtoKickOutCmd)},       {12, typeid(ProtoUnsubscribeCmd)}, {13, typeid(ProtoSubscribeCmd)},
    {14, typeid(ProtoChangeWorld)},      {15, typeid(ProtoSwitchWorld)},    {16, typeid(ProtoChangeAllianceWorld)},
    {17, typeid(ProtoSwitchCrossWorld)}, {121, typeid(GmOrderResponse)},    {151, typeid(SCOperatePrompt)},
    {1002, typeid(BattleTestResponse)},  {2000, typeid(NewsResponse)},      {2001, typeid(BoardResponse)},
};

constexpr Entry kCSProtocolMap[] = {
    {1, typeid(LoginRequest)},     {2, typeid(PingRequest)},          {5, typeid(ReconnectRequest)},
    {121, typeid(GmOrderRequest)}, {1002, typeid(BattleTestRequest)}, {1003, typeid(SwitchToBackGroundRequest)},
    {2000, typeid(NewsRequest)},   {2001, typeid(BoardRequest)},
};

}  // namespace

int GetCSMap(const std::type_info& type) {
    for (const Entry& entry : kCSProtocolMap) {
        // Compares exact types, so a type that only arrives, such as LoginResponse, gives -1.
        if (entry.type == type) return entry.id;
    }
    return -1;
}

const std::type_info* GetSCMap(int messageId) {
    for (const Entry& entry : kSCProtocolMap) {
        if (entry.id == messageId) return &entry.type;
    }
    return nullptr;
}

}  // namespace GameFramework::Protocol
