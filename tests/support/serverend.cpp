/*
 * Plays the server's side of one client connection. Deliver frames each payload and, once SetKey
 * has run, enciphers it. TakeFrame cuts client frames out of the received bytes starting at the
 * taken_ mark, deciphering them with the same key. Restart closes the connection and clears the
 * key, the buffer and the mark, so the next connection starts in clear.
 */
#include "support/serverend.h"

void ServerEnd::SetKey(const Digest& key) {
    cipher_.SetKey(key.data());
    keyed_ = true;
}

std::vector<uint8_t> ServerFrame(const std::vector<uint8_t>& payload, bool longForm) {
    const uint32_t size = uint32_t(payload.size() - 1);
    std::vector<uint8_t> frame;
    if (size < 0x8000 && !longForm) {
        frame = {uint8_t(size), uint8_t(size >> 8)};
    } else {
        // Low 15 bits with bit 15 set in the first pair, the rest in the second: size 0x12345
        // gives 45 A3 02 00.
        const uint32_t low = 0x8000 | (size & 0x7FFF), high = size >> 15;
        frame = {uint8_t(low), uint8_t(low >> 8), uint8_t(high), uint8_t(high >> 8)};
    }
    frame.insert(frame.end(), payload.begin(), payload.end());
    return frame;
}

void ServerEnd::Deliver(std::vector<uint8_t> payload) {
    if (keyed_) {
        // Zeros pad the payload to whole 8-byte blocks before enciphering: 13 bytes become 16.
        payload.resize((payload.size() + 7) / 8 * 8, 0);
        cipher_.Encrypt(payload.data(), payload.size() / 8);
    }
    // Delivered frames always use the short two-byte size, counted after padding.
    const size_t size = payload.size() - 1;
    payload.insert(payload.begin(), {uint8_t(size), uint8_t(size >> 8)});
    server.Send(payload);
}

bool ServerEnd::Poll() {
    server.Accept();
    return server.Poll();
}

std::optional<SentFrame> ServerEnd::TakeFrame(int counterBytes, bool enciphered) {
    const size_t held = Untaken(), headerSize = size_t(2 + counterBytes);
    // Nothing is taken until the header and then the whole frame are in, so a later call retries
    // from the same mark.
    if (held < headerSize) return std::nullopt;
    const uint8_t* at = server.received.data() + taken_;
    SentFrame frame{};
    frame.sizeField = uint16_t(at[0] | at[1] << 8);
    frame.wireSize = headerSize + frame.sizeField + 1;
    if (held < frame.wireSize) return std::nullopt;
    frame.counter = counterBytes == 2 ? uint16_t(at[2] | at[3] << 8) : at[2];
    frame.payload.assign(at + headerSize, at + frame.wireSize);
    taken_ += frame.wireSize;
    // Only whole 8-byte blocks are deciphered.
    if (enciphered) cipher_.Decrypt(frame.payload.data(), frame.payload.size() / 8);
    return frame;
}

void ServerEnd::Restart() {
    server.Close();
    server.received.clear();
    keyed_ = false;
    taken_ = 0;
}
