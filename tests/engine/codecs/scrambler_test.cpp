// The payload scrambler: its stored layout, its check and its refusals.
#include "codecs/scrambler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

const uint8_t kKey[16] = {0x3A, 0x91, 0x07, 0xC4, 0x5E, 0x22, 0xF0, 0x18,
                          0x6B, 0xD9, 0x44, 0x80, 0x0C, 0xA7, 0x73, 0xEE};

// Leaves out the terminating zero, so a terminator found after decoding was put there by the
// decoder.
std::vector<uint8_t> Bytes(const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); }

// Gives each test a scrambler already holding kKey; tests that need another key or none build
// their own.
struct ScramblerTest : ::testing::Test {
    void SetUp() override {
        ScramblerInit(&s);
        ScramblerSetKey(&s, kKey, sizeof kKey);
    }
    void TearDown() override { ScramblerFree(&s); }
    // Copies the result out of the scrambler, header included (4 bytes more than the data), so a
    // test can keep, compare and damage it. A refusal comes back as an empty vector.
    std::vector<uint8_t> Encode(const std::vector<uint8_t>& data) {
        const uint8_t* out = ScramblerEncode(&s, data.data(), static_cast<int>(data.size()));
        return out ? std::vector<uint8_t>(out, out + data.size() + 4) : std::vector<uint8_t>();
    }
    Scrambler s;
};

// 0x29B1 is the published check value for "123456789" of the CRC-16 with polynomial 0x1021, start
// value 0xFFFF and no final inversion. With no input the start value comes back unchanged.
TEST(Crc16, CheckValue) {
    const std::vector<uint8_t> digits = Bytes("123456789");
    EXPECT_EQ(Crc16(digits.data(), 9), 0x29B1);
    EXPECT_EQ(Crc16(digits.data(), 0), 0xFFFF);
}

TEST(ScramblerKey, Base64TextCutAt24Characters) {
    Scrambler s;
    ScramblerInit(&s);
    ScramblerSetKey(&s, kKey, 16);
    EXPECT_EQ(std::string(s.keyText, s.keyLength), "OpEHxF4i8Bhr2USADKdz7g==");
    // The same scrambler takes a shorter key after a longer one, so keyLength has to shrink from
    // 24 to 4 and no old characters may count.
    ScramblerSetKey(&s, kKey, 1);
    EXPECT_EQ(std::string(s.keyText, s.keyLength), "Og==");
    ScramblerSetKey(&s, kKey, 2);
    EXPECT_EQ(std::string(s.keyText, s.keyLength), "OpE=");
    uint8_t longKey[20];
    for (int i = 0; i < 20; i++) longKey[i] = static_cast<uint8_t>(i * 37);
    // Twenty bytes would need 28 Base64 characters. The first 24 stand for 18 bytes, so the
    // 18-byte key below, which needs no padding, must give the same text.
    ScramblerSetKey(&s, longKey, 20);
    EXPECT_EQ(s.keyLength, 24);   // 18 key bytes; the rest does not count
    const std::string cut(s.keyText, 24);
    ScramblerSetKey(&s, longKey, 18);
    EXPECT_EQ(std::string(s.keyText, s.keyLength), cut);
    ScramblerFree(&s);
}

// The lengths run from 1 to 52 bytes; the longest passes the 24 characters of key text more than
// twice, so the wrap of the key index is covered too.
TEST_F(ScramblerTest, RoundTripsAndLayout) {
    for (const char* text :
         {"x", "ab", "secret password", "a somewhat longer credential of fifty-two characters"}) {
        const std::vector<uint8_t> data = Bytes(text);
        const std::vector<uint8_t> scrambled = Encode(data);
        ASSERT_EQ(scrambled.size(), data.size() + 4);
        // The stored layout: tag, random byte, the CRC folded into two chained bytes,
        // then each data byte chained with the byte before and the key text.
        const std::string k(s.keyText, s.keyLength);
        const uint16_t crc = Crc16(data.data(), static_cast<int>(data.size()));
        EXPECT_EQ(scrambled[0], 1);
        EXPECT_EQ(scrambled[2], static_cast<uint8_t>(scrambled[1] ^ k[1] ^ (crc & 0xFF)));
        EXPECT_EQ(scrambled[3], static_cast<uint8_t>((crc >> 8) ^ scrambled[2] ^ k[2]));
        // The key text starts at the data length modulo 24, not at 0. For the 15 bytes of "secret
        // password" the first nine use characters 15 to 23 and the other six use 0 to 5. The first
        // data byte is chained with header byte 3.
        for (size_t j = 0; j < data.size(); j++)
            EXPECT_EQ(scrambled[4 + j],
                      static_cast<uint8_t>(scrambled[3 + j] ^ k[(data.size() % k.size() + j) % k.size()] ^
                                           data[j]));
        const uint8_t* plain = ScramblerDecode(&s, scrambled.data(), static_cast<int>(scrambled.size()));
        ASSERT_NE(plain, nullptr) << text;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain)), text);   // terminated
    }
}

TEST_F(ScramblerTest, SameDataScramblesDifferently) {
    const std::vector<uint8_t> data = Bytes("same data");
    std::set<std::vector<uint8_t>> seen;
    for (int i = 0; i < 8; i++) {
        const std::vector<uint8_t> scrambled = Encode(data);
        const uint8_t* plain = ScramblerDecode(&s, scrambled.data(), static_cast<int>(scrambled.size()));
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(std::memcmp(plain, data.data(), data.size()), 0);
        seen.insert(scrambled);
    }
    // Asks for more than one distinct result, not eight, because a random byte may repeat by
    // chance.
    EXPECT_GT(seen.size(), 1u);   // the random byte changes every chained byte
}

// Each stored byte is undone with the stored byte before it, so a flipped data byte spoils its own
// decoded byte and the next one. That is at most 16 neighbouring bits, which a 16-bit CRC detects.
TEST_F(ScramblerTest, AnyDamageOrWrongKeyGivesNothing) {
    const std::vector<uint8_t> scrambled = Encode(Bytes("user:password"));
    for (size_t i = 0; i < scrambled.size(); i++) {
        for (uint8_t flip : {0x01, 0x80, 0xFF}) {
            std::vector<uint8_t> damaged = scrambled;
            damaged[i] ^= flip;
            EXPECT_EQ(ScramblerDecode(&s, damaged.data(), static_cast<int>(damaged.size())), nullptr) << i;
        }
    }
    // A missing last byte also moves the key: 12 data bytes would start at character 12 instead of
    // 13.
    EXPECT_EQ(ScramblerDecode(&s, scrambled.data(), static_cast<int>(scrambled.size()) - 1), nullptr);
    // A key whose text differs in one character that the 13 data bytes use: the
    // header's (1, 2) or the data's (13 to 23, then 0). Characters the data does not
    // reach play no part, which is how the stored format is made.
    for (int keyByte : {0, 10, 15}) {
        uint8_t other[16];
        std::memcpy(other, kKey, 16);
        // One flipped bit changes one Base64 character. Bit 2 of bytes 0, 10 and 15 falls in
        // characters 0, 14 and 20, all within the range that 13 data bytes reach.
        other[keyByte] ^= 0x04;
        Scrambler wrong;
        ScramblerInit(&wrong);
        ScramblerSetKey(&wrong, other, 16);
        EXPECT_EQ(ScramblerDecode(&wrong, scrambled.data(), static_cast<int>(scrambled.size())), nullptr)
            << keyByte;
        ScramblerFree(&wrong);
    }
}

TEST_F(ScramblerTest, Refusals) {
    // Starts with the valid tag 1 and is one byte longer than the header, so for the keyless
    // decode below neither tag nor length is a ground for refusal.
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    EXPECT_EQ(ScramblerEncode(&s, nullptr, 4), nullptr);
    EXPECT_EQ(ScramblerEncode(&s, data, 0), nullptr);
    EXPECT_EQ(ScramblerDecode(&s, data, 4), nullptr);   // no room for any data
    EXPECT_EQ(ScramblerDecode(&s, nullptr, 8), nullptr);
    const uint8_t badTag[6] = {2, 0, 0, 0, 0, 0};
    EXPECT_EQ(ScramblerDecode(&s, badTag, 6), nullptr);
    Scrambler keyless;
    ScramblerInit(&keyless);
    EXPECT_EQ(ScramblerEncode(&keyless, data, 5), nullptr);
    EXPECT_EQ(ScramblerDecode(&keyless, data, 5), nullptr);
    ScramblerFree(&keyless);
}

}   // namespace
