/*
 * Checks Md5Digest against seven text and digest pairs, from the empty text up to an 80-digit
 * text. Each text is hashed over its byte length, and the 16-byte result, written as lowercase
 * hex, must match the expected string.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "net/digest.h"
#include "support/hexbytes.h"

namespace {

TEST(Md5Digest, Rfc1321TestSuite) {
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // strlen gives the byte count without the terminator, so the empty text hashes zero bytes.
        const Digest digest = Md5Digest(c.text, std::strlen(c.text));
        // SCOPED_TRACE above tags a mismatch with the text that produced it, since all seven cases
        // share one loop.
        EXPECT_EQ(ToHex(digest.data(), digest.size()), c.digest);
    }
}

}  // namespace
