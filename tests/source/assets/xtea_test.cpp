#include <gtest/gtest.h>

#include <string>

#include "assets/xtea.h"
#include "support/hexbytes.h"

namespace {

// Random keys and buffers enciphered by the test tools' own XTEA (tools/veltorxtea.py).
const struct {
    const char* key;
    const char* plain;
    const char* cipher;
} KnownAnswers[] = {
    {"b55b0ebeb9865305609eb6001d670700", "9af3429675d4ef2e", "ec145a5184fc2221"},
    {"f153d2c1ad75b26059be798d08f7f495", "70b4fa5eec70301efa6a84c6e2bd498d",
     "db4462b3b436ed570c9f50078c3628ff"},
    {"65d0d83fca182175923002f0d8761503", "e2e43229c0aa60afab83df6d6a7ce50d0895584f123381f1",
     "4682e0bfb07bc943d220f3bdd68aeec0fd2dc87ae8da704e"},
    {"52f6040d52b0d617ec9b45bfbe7b170b",
     "9c5f3bdc139234c49101f0afd0b508c87db0ad20efba63b307d15308d640d1efe8d0198c38451d30",
     "6d8486f9c4c465a23670aa6721d1c662e920d3b40964709b30a6b36fa6c5c2c802850d1a1584c869"},
};

TEST(Xtea, MatchesTheTestToolsCipher) {
    for (const auto& answer : KnownAnswers) {
        SCOPED_TRACE(answer.key);
        Xtea cipher;
        cipher.SetKey(FromHex(answer.key).data());
        std::vector<uint8_t> data = FromHex(answer.plain);
        cipher.Encrypt(data.data(), data.size() / 8);
        EXPECT_EQ(ToHex(data), answer.cipher);
        cipher.Decrypt(data.data(), data.size() / 8);
        EXPECT_EQ(ToHex(data), answer.plain);
    }
}

// The published reference vectors of XTEA (32 cycles), in the reference's big-endian form:
//   key 000102030405060708090a0b0c0d0e0f: 4142434445464748 -> 497df3d072612cb5,
//                                         4141414141414141 -> e78f2d13744341d8,
//                                         5a5b6e278948d77f -> 4141414141414141;
//   key 00000000000000000000000000000000: 4142434445464748 -> a0390589f8b8efa5,
//                                         4141414141414141 -> ed23375a821a8c2d,
//                                         70e1225d6e4e7655 -> 4141414141414141,
//                                         0000000000000000 -> dee9d4d8f7131ed9.
// The reference reads key and block words big-endian, the client little-endian: below, each
// vector's 4-byte words are written with their bytes reversed by hand (00010203 as 03020100).
const struct {
    const char* key;
    const char* plain;
    const char* cipher;
} PublishedVectors[] = {
    {"03020100070605040b0a09080f0e0d0c", "4443424148474645", "d0f37d49b52c6172"},
    {"03020100070605040b0a09080f0e0d0c", "4141414141414141", "132d8fe7d8414374"},
    {"03020100070605040b0a09080f0e0d0c", "276e5b5a7fd74889", "4141414141414141"},
    {"00000000000000000000000000000000", "4443424148474645", "890539a0a5efb8f8"},
    {"00000000000000000000000000000000", "4141414141414141", "5a3723ed2d8c1a82"},
    {"00000000000000000000000000000000", "5d22e17055764e6e", "4141414141414141"},
    {"00000000000000000000000000000000", "0000000000000000", "d8d4e9ded91e13f7"},
};

TEST(Xtea, MatchesThePublishedVectors) {
    for (const auto& vector : PublishedVectors) {
        SCOPED_TRACE(std::string(vector.key) + " " + vector.plain);
        Xtea cipher;
        cipher.SetKey(FromHex(vector.key).data());
        std::vector<uint8_t> data = FromHex(vector.plain);
        cipher.Encrypt(data.data(), 1);
        EXPECT_EQ(ToHex(data), vector.cipher);
        cipher.Decrypt(data.data(), 1);
        EXPECT_EQ(ToHex(data), vector.plain);
    }
}

// Several blocks are enciphered each on its own, in order, without chaining: the three published
// blocks of one key in one buffer give their three published answers.
TEST(Xtea, EnciphersEachBlockOfABufferAlone) {
    Xtea cipher;
    cipher.SetKey(FromHex("03020100070605040b0a09080f0e0d0c").data());
    const std::string plain =
        "4443424148474645"
        "4141414141414141"
        "276e5b5a7fd74889";
    const std::string enciphered =
        "d0f37d49b52c6172"
        "132d8fe7d8414374"
        "4141414141414141";
    std::vector<uint8_t> data = FromHex(plain);
    cipher.Encrypt(data.data(), 3);
    EXPECT_EQ(ToHex(data), enciphered);
    cipher.Decrypt(data.data(), 3);
    EXPECT_EQ(ToHex(data), plain);
}

TEST(Xtea, TouchesOnlyTheBlocksItIsGiven) {
    Xtea cipher;
    cipher.SetKey(FromHex("000102030405060708090a0b0c0d0e0f").data());
    std::vector<uint8_t> data = FromHex("4142434445464748 4142434445464748");
    cipher.Encrypt(data.data(), 0);
    EXPECT_EQ(ToHex(data), "41424344454647484142434445464748");
    cipher.Encrypt(data.data(), 1);
    EXPECT_EQ(ToHex(data).substr(16), "4142434445464748");
    EXPECT_NE(ToHex(data).substr(0, 16), "4142434445464748");
    cipher.Decrypt(data.data(), 0);
    cipher.Decrypt(data.data(), 1);
    EXPECT_EQ(ToHex(data), "41424344454647484142434445464748");
}

}  // namespace
