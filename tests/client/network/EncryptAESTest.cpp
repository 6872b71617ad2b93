#include <gtest/gtest.h>

#include "client/framework/boot/Singleton.h"
#include "client/network/connection/EncryptAES.h"
#include "engine/base/Encoding.h"
#include "tests/support/common/LogCapture.h"
#include "tools/standins/game/GameWire.h"

namespace GameFramework::EncryptAES {
namespace {

using namespace Engine::Encoding;

// RFC 7748, section 6.1.
const Engine::Bytes kAlicePrivate = *FromHex("77076d0a7318a57d3c16c17251b26645df4c2f87ebc0992ab177fba51db92c2a");
const Engine::Bytes kAlicePublic = *FromHex("8520f0098930a754748b7ddcb43ef75a0dbf3a0d26381af4eba4a98eaa9b4e6a");
const Engine::Bytes kBobPublic = *FromHex("de9edb7d7b7dc1b4d35b61c2ece435373f8343c85b78674dadfc7e146f882b4f");
const Engine::Bytes kFirstHalfOfSecret = *FromHex("4a3f677a88e547317998d99836cc3bfb");

TEST(EncryptAES, OnlyAUsableServerKeyFinishesTheExchange) {
    ReleaseSingletons();
    const Testing::LogCapture log;
    const Engine::Bytes block(16, 7);
    EXPECT_EQ(GetDiffieHellmanKey(kAlicePrivate), ToBase64(kAlicePublic));
    for (const std::string& unusable :
         {std::string(), std::string("not Base64!"), ToBase64(Engine::Bytes(31, 9)), ToBase64(Engine::Bytes(32, 0))}) {
        EXPECT_FALSE(SetKey(unusable)) << unusable;
    }
    // The refused keys left no session key behind, so there is nothing to encrypt with.
    EXPECT_EQ(AESEncrypt(block), std::nullopt);

    EXPECT_TRUE(SetKey(ToBase64(kBobPublic)));
    // The successful call used up the private key, so even a well-formed key now fails, which logs
    // the last of the three errors below.
    EXPECT_FALSE(SetKey(ToBase64(kAlicePublic)));
    for (int round = 0; round < 2; ++round) {
        const Engine::Bytes ciphertext = AESEncrypt(block).value();
        // Padding adds at least one byte, so a full block of 16 grows to 32.
        EXPECT_EQ(ciphertext.size(), 32u);
        EXPECT_EQ(StandIns::GameWire::Decipher(kFirstHalfOfSecret, ciphertext), block);
    }
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{"服务器登录返回AES Key为空值!", "Encrypt Parameter Error,data.Length: 16",
                                        "privateKey Is NULL!"}));
}

TEST(EncryptAES, TextsUnderAGivenKey) {
    const std::string key = "0123456789abcdef";
    EXPECT_EQ(AESEncrypt("march", key), "ZOTKBb8EB0E0GWmc50GkXg==");
    EXPECT_EQ(AESDecrypt("ZOTKBb8EB0E0GWmc50GkXg==", key), "march");
    EXPECT_EQ(AESEncrypt("march", "short"), std::nullopt);
    // Eight Base64 characters with one pad hold 5 bytes, which is no whole AES block.
    EXPECT_EQ(AESDecrypt("bWFyY2g=", key), std::nullopt);
}

}  // namespace
}  // namespace GameFramework::EncryptAES
