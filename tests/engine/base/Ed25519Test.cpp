#include <gtest/gtest.h>

#include "engine/base/Ed25519.h"
#include "engine/base/Encoding.h"

namespace Engine {
namespace {

Bytes Hex(std::string_view digits) {
    return Encoding::FromHex(digits).value();
}

TEST(Ed25519, ChecksWhatOthersSignedAndWhatItSigns) {
    // The first example of the algorithm's definition: the empty message.
    const Bytes publicKey = Hex("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    const Bytes signature = Hex(
        "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe"
        "24655141438e7a100b");
    EXPECT_TRUE(Ed25519::Verify({}, signature, publicKey));

    const std::string key = Ed25519::GeneratePrivateKey();
    const Bytes message = ToBytes("1.0.0.2\nlua64/main\t0123\t12\n");
    const Bytes mine = Ed25519::Sign(message, key);
    EXPECT_TRUE(Ed25519::Verify(message, mine, Ed25519::PublicKeyOf(key)));

    Bytes changed = message;
    changed.back() ^= 1;
    EXPECT_FALSE(Ed25519::Verify(changed, mine, Ed25519::PublicKeyOf(key)));
    EXPECT_FALSE(Ed25519::Verify(message, mine, publicKey));
    EXPECT_FALSE(Ed25519::Verify(message, Bytes(mine.begin(), mine.end() - 1), Ed25519::PublicKeyOf(key)));
    EXPECT_FALSE(Ed25519::Verify(message, mine, Bytes(31)));
    EXPECT_THROW(Ed25519::Sign(message, "-----BEGIN PRIVATE KEY-----\nnope\n"), std::runtime_error);
}

}  // namespace
}  // namespace Engine
