/*
 * Builds the login block plaintexts and enciphers them with the built-in server key. Each
 * plaintext starts with the 16-byte session key and ends with the length-prefixed account name.
 * The password change puts the new password's MD5 between them.
 */
#include "net/loginblock.h"

#include "net/rsapublickey.h"

Digest MakeSessionKey(const std::string& password, uint32_t challenge) {
    Digest x = Md5Digest(password.data(), password.size());
    // Byte i takes byte i mod 4 of the challenge, lowest first: with challenge 0x11223344, bytes
    // 0, 4, 8 and 12 are XORed with 0x44, and bytes 3, 7, 11 and 15 with 0x11.
    for (size_t i = 0; i < x.size(); ++i) x[i] ^= uint8_t(challenge >> (8 * (i % 4)));
    return Md5Digest(x.data(), x.size());
}

namespace {

void AppendName(std::vector<uint8_t>& block, const std::string& accountName) {
    // Only the low byte of the length is stored, so a 300-byte name is prefixed with 44.
    block.push_back(uint8_t(accountName.size()));
    block.insert(block.end(), accountName.begin(), accountName.end());
}

}  // namespace

std::vector<uint8_t> LoginPlaintext(const Digest& sessionKey, const std::string& accountName) {
    std::vector<uint8_t> block(sessionKey.begin(), sessionKey.end());
    AppendName(block, accountName);
    return block;
}

std::vector<uint8_t> PasswordChangePlaintext(const Digest& sessionKey,
                                             const std::string& newPassword,
                                             const std::string& accountName) {
    std::vector<uint8_t> block(sessionKey.begin(), sessionKey.end());
    const Digest newDigest = Md5Digest(newPassword.data(), newPassword.size());
    block.insert(block.end(), newDigest.begin(), newDigest.end());
    AppendName(block, accountName);
    return block;
}

bool EncipherLoginBlock(const std::vector<uint8_t>& plaintext, uint8_t* out) {
    RsaPublicKey key(ServerModulus, sizeof ServerModulus, ServerExponent, sizeof ServerExponent);
    return RsaEncryptPkcs1(key, plaintext.data(), int32_t(plaintext.size()), out);
}
