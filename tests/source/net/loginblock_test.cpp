/*
 * Covers the steps that build the encrypted login block. MakeSessionKey derives a key from the
 * password and a 32-bit challenge. LoginPlaintext and PasswordChangePlaintext lay out that key,
 * the new password's digest for a change, and the counted account name. EncipherLoginBlock pads
 * the plaintext to LoginBlockSize bytes and RSA-encrypts it, and DecipherLoginBlock turns a block
 * back into its padded form so the tests can read the padding. Plaintexts too long for the block,
 * and encodings that are not below the modulus, must be refused.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "net/loginblock.h"
#include "net/rsapublickey.h"
#include "support/hexbytes.h"
#include "support/testkey.h"

namespace {

// Turns a hex string into a Digest; the copy writes as many bytes as the hex holds, and both
// callers here pass 32 digits, exactly 16 bytes.
Digest DigestOf(const std::string& hex) {
    Digest digest;
    const std::vector<uint8_t> bytes = FromHex(hex);
    std::copy(bytes.begin(), bytes.end(), digest.begin());
    return digest;
}

TEST(LoginBlock, SessionKeyXorsThePasswordDigestWithTheChallenge) {
    // MD5(MD5("secret") XOR 04 03 02 01 04 03 02 01 ...), computed with Python's hashlib.
    const Digest key = MakeSessionKey("secret", 0x01020304);
    EXPECT_EQ(ToHex(key.data(), key.size()), "2650312987baa0b41c6f97000c56e738");
}

TEST(LoginBlock, Plaintexts) {
    // Key bytes 00 to 0f keep the layout readable: 16 key bytes, one count byte (06 for the six
    // bytes of the name), then the name.
    const Digest key = DigestOf("000102030405060708090a0b0c0d0e0f");
    EXPECT_EQ(ToHex(LoginPlaintext(key, "tester")),
              "000102030405060708090a0b0c0d0e0f"
              "06"
              "746573746572");
    // A password change puts the new password's 16-byte digest between the key and the name, so
    // the name "ab" starts at byte 32 with its count 02.
    EXPECT_EQ(ToHex(PasswordChangePlaintext(key, "newpass", "ab")),
              "000102030405060708090a0b0c0d0e0f"
              "e6053eb8d35e02ae40beeeacef203c1a"
              "02"
              "6162");
    // The count is a single byte, so a 256-byte name is counted as 0 at index 16, right after the
    // key.
    EXPECT_EQ(LoginPlaintext(key, std::string(256, 'x'))[16], 0);
}

TEST(LoginBlock, DecipheredBlockHoldsPkcs1Type2Padding) {
    const std::string name(100, 'n');
    const std::vector<uint8_t> plaintext =
        LoginPlaintext(DigestOf("ffeeddccbbaa99887766554433221100"), name);
    // 16 key bytes, 1 count byte and 100 name bytes make 117, the longest plaintext the tests
    // below show being accepted.
    ASSERT_EQ(plaintext.size(), 117u);
    uint8_t block[LoginBlockSize];
    ASSERT_TRUE(EncipherLoginBlock(plaintext, block));

    const std::vector<uint8_t> encoded = DecipherLoginBlock(block);
    EXPECT_EQ(encoded[0], 0x00);
    EXPECT_EQ(encoded[1], 0x02);
    // The encoding is 00 02, nonzero filler, a 00 separator and the plaintext, so the filler takes
    // what is left: 128 - 3 - 117 = 8 bytes.
    const int fill = LoginBlockSize - 3 - 117;
    EXPECT_TRUE(std::all_of(encoded.begin() + 2, encoded.begin() + 2 + fill,
                            [](uint8_t b) { return b != 0; }));
    EXPECT_EQ(encoded[2 + fill], 0x00);
    // The plaintext must end flush with the block, starting right after the separator.
    EXPECT_TRUE(std::equal(plaintext.begin(), plaintext.end(), encoded.begin() + 3 + fill));
}

TEST(LoginBlock, PaddingIsFreshForEveryBlock) {
    const std::vector<uint8_t> plaintext = LoginPlaintext(Digest{}, "tester");
    uint8_t first[LoginBlockSize], second[LoginBlockSize];
    ASSERT_TRUE(EncipherLoginBlock(plaintext, first));
    ASSERT_TRUE(EncipherLoginBlock(plaintext, second));
    // Two encipherings of one plaintext must differ, which only holds if the filler is drawn anew
    // for each block.
    EXPECT_NE(ToHex(first, LoginBlockSize), ToHex(second, LoginBlockSize));
    const std::vector<uint8_t> a = DecipherLoginBlock(first), b = DecipherLoginBlock(second);
    // The plaintext is 23 bytes, so the filler covers bytes 2 to 103; hex characters 4 to 23 are
    // bytes 2 to 11, inside the filler, and must differ.
    EXPECT_NE(ToHex(a).substr(4, 20), ToHex(b).substr(4, 20));
    // From byte 105 on (hex position 210) both blocks hold the same 23 plaintext bytes.
    EXPECT_EQ(ToHex(a).substr(2 * 105), ToHex(b).substr(2 * 105));
}

TEST(LoginBlock, TooLongPlaintextIsRefused) {
    uint8_t block[LoginBlockSize] = {};
    // A 101-byte name makes 118 bytes of plaintext, one too many; the refused call must leave the
    // block as it was, still all zero.
    EXPECT_FALSE(EncipherLoginBlock(LoginPlaintext(Digest{}, std::string(101, 'n')), block));
    EXPECT_TRUE(std::all_of(block, block + LoginBlockSize, [](uint8_t b) { return b == 0; }));
    // A password change carries 16 more bytes, so its name limit is 84: 16 + 16 + 1 + 84 = 117
    // fits, while 85 makes 118.
    EXPECT_FALSE(
        EncipherLoginBlock(PasswordChangePlaintext(Digest{}, "p", std::string(85, 'n')), block));
    EXPECT_TRUE(
        EncipherLoginBlock(PasswordChangePlaintext(Digest{}, "p", std::string(84, 'n')), block));
}

TEST(RsaEncryptPkcs1, BlockNotBelowTheModulusIsRefused) {
    // A 128-byte modulus whose top bytes 00 01 lie below every encoded block (00 02 ...).
    uint8_t modulus[128];
    // The modulus starts 00 01, so it lies below every encoded block, which starts 00 02; the
    // encoding cannot be encrypted under it.
    std::fill(modulus, modulus + 128, 0xFF);
    modulus[0] = 0x00;
    modulus[1] = 0x01;
    RsaPublicKey key(modulus, sizeof modulus, ServerExponent, sizeof ServerExponent);
    uint8_t message[1] = {7}, out[128];
    EXPECT_FALSE(RsaEncryptPkcs1(key, message, 1, out));
    // A negative message length is refused as well.
    EXPECT_FALSE(RsaEncryptPkcs1(key, message, -1, out));
}

}  // namespace
