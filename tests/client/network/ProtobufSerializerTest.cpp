/*
 * Holds the client's protobuf serializer to two measures: the code generated from the .proto file,
 * and wire bytes written out by hand. For each message in `KnownTypes`, `Fill` builds a generated
 * message through reflection, and its bytes must come through `Deserialize` and `Serialize`
 * unchanged. The later tests pin down what such a round trip cannot show: when fields are written,
 * how repeated profiles merge, what happens to unknown fields and which bodies are refused.
 */
#include <google/protobuf/descriptor.h>
#include <gtest/gtest.h>

#include "client/network/protocol/MessageSchemas.h"
#include "client/network/protocol/ProtobufSerializer.h"
#include "client/network/protocol/Protocol.h"
#include "engine/base/Encoding.h"
#include "engine/base/Object.h"
#include "engine/base/Text.h"
#include "tools/standins/proto/framework.pb.h"

namespace GameFramework {
namespace {

using namespace Messages;
using ProtobufSerializer::Serialize;
namespace Generated = google::protobuf;

Engine::Bytes Hex(std::string_view text) {
    return Engine::Encoding::FromHex(Engine::Text::Replace(text, " ", "")).value();
}

// A null from `Deserialize` stays null through the cast, which is how the tests see a refusal. The
// cast checks nothing itself and relies on getting an object of the type asked for.
template <class T>
std::shared_ptr<T> Decode(std::string_view hex) {
    return std::static_pointer_cast<T>(ProtobufSerializer::Deserialize(typeid(T), Hex(hex)));
}

/// Gives every field a value that is not its default.
void Fill(Generated::Message& message) {
    using Field = Generated::FieldDescriptor;
    const Generated::Reflection& access = *message.GetReflection();
    for (int i = 0; i < message.GetDescriptor()->field_count(); ++i) {
        const Field* field = message.GetDescriptor()->field(i);
        // `AddMessage` takes message fields only, so a repeated number or text in the schema would
        // need a branch of its own.
        if (field->is_repeated()) {
            Fill(*access.AddMessage(&message, field));
            Fill(*access.AddMessage(&message, field));
        } else if (field->type() == Field::TYPE_MESSAGE) {
            Fill(*access.MutableMessage(&message, field));
        } else if (field->type() == Field::TYPE_ENUM) {
            access.SetEnum(&message, field, field->enum_type()->value(field->enum_type()->value_count() - 1));
        }
        if (field->type() == Field::TYPE_STRING) access.SetString(&message, field, field->name());
        if (field->type() == Field::TYPE_BOOL) access.SetBool(&message, field, true);
        // Field 3 gets -3, for example: a negative number takes the full ten bytes of a varint,
        // and differing values show up fields that were swapped.
        if (field->type() == Field::TYPE_INT32) access.SetInt32(&message, field, -field->number());
        if (field->type() == Field::TYPE_INT64) access.SetInt64(&message, field, INT64_MIN + field->number());
        if (field->type() == Field::TYPE_UINT64) access.SetUInt64(&message, field, UINT64_MAX);
    }
}

template <class T, class... Fields>
void CheckAgainstGenerated(Schema<T, Fields...>) {
    const std::string name = Engine::TypeName(typeid(T));
    // `PlayerInfo` only leads to the file that declares the messages; the lookup needs T's C++
    // name to equal the message's name there.
    const auto* descriptor = com::vanto::zeb::protocol::PlayerInfo::descriptor()->file()->FindMessageTypeByName(name);
    ASSERT_TRUE(descriptor) << name;
    const std::unique_ptr<Generated::Message> theirs(
        Generated::MessageFactory::generated_factory()->GetPrototype(descriptor)->New());
    Fill(*theirs);

    const Engine::Bytes bytes = Engine::ToBytes(theirs->SerializeAsString());
    const auto ours = ProtobufSerializer::Deserialize(typeid(T), bytes);
    ASSERT_TRUE(ours) << name;
    // A field missing from our schema would be kept as unknown and could be written back, so the
    // byte comparison alone might not notice it.
    EXPECT_TRUE(ours->unknownFields.empty()) << name;
    EXPECT_EQ(Serialize(*ours), bytes) << name;

    // Cut anywhere, a body is sound for us exactly when it is for the generated parser.
    for (auto end = bytes.begin(); end != bytes.end(); ++end) {
        const Engine::Bytes cut(bytes.begin(), end);
        // The partial parse ignores missing required fields: a cut between two fields may lose
        // some and is still well formed.
        EXPECT_EQ(ProtobufSerializer::Deserialize(typeid(T), cut) != nullptr,
                  theirs->ParsePartialFromArray(cut.data(), static_cast<int>(cut.size())))
            << name << " cut to " << cut.size();
    }
}

TEST(ProtobufSerializer, AgreesWithGeneratedCodeOnEveryMessage) {
    []<class... Schemas>(Registry<Schemas...>) { (CheckAgainstGenerated(Schemas()), ...); }(KnownTypes());
}

TEST(ProtobufSerializer, WritesRequiredFieldsAlwaysAndOptionalOnesWhenSet) {
    EXPECT_EQ(Serialize(LoginResponse()), Hex(""));
    EXPECT_EQ(Serialize(SwitchToBackGroundRequest()), Hex("0800"));

    LoginResponse reply;
    reply.timeZone = -5;
    reply.serverEnv = ServerEnv::SERVER_ENV_OFFICIAL;
    // 10 is the tag of field 2, and -5 is widened to 64 bits, hence ten bytes. 9001 is the tag of
    // field 18, then comes the value 2.
    EXPECT_EQ(Serialize(reply), Hex("10 fbffffffffffffffff01 900102"));

    LoginRequest login;
    EXPECT_EQ(Serialize(login), Hex("2000"));
    login.account = "";
    OrbitkitParam& param = login.orbitkitParams.emplace_back();
    EXPECT_THROW(Serialize(login), std::invalid_argument);
    param.paramType = SDKParam::op_id;
    param.paramValue = "7";
    // An account set to an empty text is still written, as 0a00. The parameter is field 9 with
    // five bytes: 0801, then 120137 for the text "7".
    EXPECT_EQ(Serialize(login), Hex("0a00 2000 4a05 0801 120137"));

    struct Derived : PingRequest {};
    EXPECT_THROW(Serialize(Derived()), std::invalid_argument);
    EXPECT_EQ(Protocol::GetCSMap(typeid(Derived)), -1);
}

TEST(ProtobufSerializer, MergesAndKeepsWhatItDoesNotKnow) {
    // Two profiles, the second as a group, around an unknown number and an unknown group.
    const auto reply = Decode<LoginResponse>("0a05 120161 2001  800107  f301 0801 f401  0b 2002 4003 0c  b80109");
    ASSERT_TRUE(reply);
    // The second profile has no nickname, so the first one's stays, while its 2002 overrides the
    // earlier 2001.
    EXPECT_EQ(reply->playerInfo->nickname, "a");
    EXPECT_EQ(reply->playerInfo->sex, 2);
    EXPECT_EQ(reply->playerInfo->csid, std::nullopt);
    reply->playerInfo.reset();
    // Field 23 came last but is known, so it goes first; the unknown ones follow in the order they
    // came.
    EXPECT_EQ(Serialize(*reply), Hex("b80109 800107 f301 0801 f401"));

    EXPECT_EQ(Decode<SCServerMode>("0d feffffff")->mode, -2);
    EXPECT_EQ(Decode<SCServerMode>("08 feffffff0f")->mode, -2);
    EXPECT_EQ(Decode<SCServerMode>("09 feffffffffffffff")->mode, -2);
    EXPECT_EQ(Decode<PingRequest>("0d feffffff")->clientTimestamp, -2);
}

TEST(ProtobufSerializer, RefusesWhatAFieldCannotTake) {
    std::string deepGroups;
    // Each f301 opens another group inside the last, so a reader that recursed without a limit
    // could run out of stack.
    for (int i = 0; i < 100'000; ++i) deepGroups += "f301";
    const std::string cases[] = {
        "200b",                  // No such result.
        "900100",                // No environment 0.
        "0a02 3802",             // A flag of 2.
        "10 8080808010",         // 2^32 in a 32-bit field.
        "11 0000008000000000",   // 2^31 as a fixed 64-bit value.
        "2801",                  // A number where a text belongs.
        "1200",                  // A text where a number belongs.
        "0a02 1205 6161616161",  // A text longer than its message.
        "2a ffffffff0f",         // An absurd length.
        "0b 2001",               // A group without an end.
        "f401",                  // An end without a group.
        "f601",                  // No such wire type.
        "0000",                  // No field 0.
        deepGroups,
    };
    for (const std::string& body : cases) EXPECT_FALSE(Decode<LoginResponse>(body)) << body.substr(0, 30);
}

}  // namespace
}  // namespace GameFramework
