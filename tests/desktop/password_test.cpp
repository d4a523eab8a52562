/*
 * Checks the SHA-256 routine against known digests and the two forms of a password record,
 * scrambled and salted digest. Both forms have the same size and go through the same
 * passwordMatches, which is not told which one it gets. Byte 0 differs in meaning: a NUL position
 * in the scrambled form, a fixed mark in the digest form.
 */
#include "desktop/settings/password.h"
#include "desktop/settings/sha256.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string hex(const uint8_t* bytes, int n) {
    std::string s;
    // Two hex digits and the NUL that snprintf adds.
    char b[3];
    for (int i = 0; i < n; i++) {
        std::snprintf(b, sizeof b, "%02x", bytes[i]);
        s += b;
    }
    return s;
}

TEST(Password, Sha256KnownAnswers) {
    uint8_t digest[32];
    sha256(reinterpret_cast<const uint8_t*>("abc"), 3, digest);
    EXPECT_EQ(hex(digest, 32), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    sha256(reinterpret_cast<const uint8_t*>(""), 0, digest);
    EXPECT_EQ(hex(digest, 32), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // At 56 bytes the text fits one 64-byte block, but the padding byte and the 8-byte length
    // bring it to 65, so a second block is needed.
    const char* two = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";  // crosses a block
    sha256(reinterpret_cast<const uint8_t*>(two), std::strlen(two), digest);
    EXPECT_EQ(hex(digest, 32), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(Password, ScrambledRecordsAsOlderConfigurationsHoldThem) {
    uint8_t record[passwordRecordSize];
    scramblePassword("abc", record);
    EXPECT_EQ(record[0], 4) << "the first NUL at position 4";
    // Eleven characters fill positions 1 to 11, so 12 stands for a NUL just past the end.
    scramblePassword("abcdefghijk", record);
    EXPECT_EQ(record[0], 12) << "no NUL at all";
    // Position 1: 'a' + 1 = 0x62, rotated right by 1: 0x31.
    scramblePassword("a", record);
    EXPECT_EQ(record[1], 0x31);
    EXPECT_TRUE(passwordMatches(record, "a"));
    EXPECT_FALSE(passwordMatches(record, "b"));
}

TEST(Password, AllElevenCharactersCountInBothForms) {
    uint8_t scrambled[passwordRecordSize], digest[passwordRecordSize];
    scramblePassword("abcdefghijk", scrambled);
    digestPassword("abcdefghijk", 0x12345678, digest);
    for (const uint8_t* record : {scrambled, digest}) {
        EXPECT_TRUE(passwordMatches(record, "abcdefghijk"));
        EXPECT_FALSE(passwordMatches(record, "abcdefghij")) << "the first ten are not enough";
        // Differs only in the case of the last character.
        EXPECT_FALSE(passwordMatches(record, "abcdefghijK"));
    }
}

TEST(Password, TheDigestFormHidesThePasswordAndDependsOnTheSalt) {
    uint8_t a[passwordRecordSize], b[passwordRecordSize];
    digestPassword("secret", 1, a);
    digestPassword("secret", 2, b);
    EXPECT_EQ(a[0], passwordDigestMark);
    // Compares the seven bytes from offset 5 on, so a difference in the first five would not
    // satisfy this.
    EXPECT_NE(std::memcmp(a + 5, b + 5, 7), 0);
    // The explicit length keeps a zero byte in the record from ending the search early.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(a), 12).find("secret"), std::string::npos);
}

}  // namespace
