/*
 * Turns a password into the record kept in the settings and checks typed text against it.
 * storePassword writes digest records only, while passwordMatches picks the form by byte 0, builds
 * a candidate from the typed text in that same form and compares the two.
 */
#include "desktop/settings/password.h"

#include "desktop/core/desktop_settings.h"
#include "desktop/settings/sha256.h"

#include <cstring>
#include <sys/random.h>

namespace {

// Enough rounds to make guessing slow, few enough to answer at once.
constexpr int digestRounds = 20000;

uint8_t rotateRight8(uint8_t b, int n) {
    n &= 7;
    return n == 0 ? b : static_cast<uint8_t>((b >> n) | (b << (8 - n)));
}

}  // namespace

void scramblePassword(const char* text, uint8_t record[passwordRecordSize]) {
    std::memset(record, 0, passwordRecordSize);
    for (int i = 0; i < passwordLength && text[i] != 0; i++) record[1 + i] = static_cast<uint8_t>(text[i]);
    // Stays 12 when all 11 positions are filled; "abc" has its first zero at position 4, so byte 0
    // becomes 4.
    int firstNul = 12;
    for (int p = 1; p <= passwordLength; p++) {
        if (record[p] == 0) {
            firstNul = p;
            break;
        }
    }
    record[0] = static_cast<uint8_t>(firstNul);
    // Position p gets p rounds of adding 1 and rotating right by k % 8. At p = 1, 'A' (0x41)
    // becomes 0x42 and then 0x21. Unused positions are scrambled too.
    for (int p = 1; p <= passwordLength; p++) {
        uint8_t b = record[p];
        for (int k = p; k >= 1; k--) {
            b = static_cast<uint8_t>(b + 1);
            b = rotateRight8(b, k % 8);
        }
        record[p] = b;
    }
}

void digestPassword(const char* text, uint32_t salt, uint8_t record[passwordRecordSize]) {
    uint8_t input[4 + passwordLength + 32];
    size_t length = std::strlen(text);
    if (length > passwordLength) length = passwordLength;
    for (int i = 0; i < 4; i++) input[i] = static_cast<uint8_t>(salt >> (8 * i));
    std::memcpy(input + 4, text, length);
    uint8_t digest[32];
    sha256(input, 4 + length, digest);
    // Starts at 1 because the hash above was the first round. The salt goes into every round
    // again.
    for (int round = 1; round < digestRounds; round++) {
        uint8_t chained[4 + 32];
        std::memcpy(chained, input, 4);
        std::memcpy(chained + 4, digest, 32);
        sha256(chained, sizeof chained, digest);
    }
    record[0] = passwordDigestMark;
    for (int i = 0; i < 4; i++) record[1 + i] = input[i];
    std::memcpy(record + 5, digest, passwordRecordSize - 5);
}

bool passwordMatches(const uint8_t record[passwordRecordSize], const char* typed) {
    uint8_t candidate[passwordRecordSize];
    if (record[0] == passwordDigestMark) {
        uint32_t salt = record[1] | (record[2] << 8) | (record[3] << 16) | (static_cast<uint32_t>(record[4]) << 24);
        digestPassword(typed, salt, candidate);
        return std::memcmp(candidate, record, passwordRecordSize) == 0;
    }
    scramblePassword(typed, candidate);
    // Byte 0 is the length + 1, so this covers the count and the characters but not the padding: 4
    // bytes for "abc".
    return std::memcmp(candidate, record, candidate[0]) == 0;
}

void storePassword(const char* text) {
    uint32_t salt = 0;
    if (getrandom(&salt, sizeof salt, 0) != static_cast<ssize_t>(sizeof salt)) salt = 0x5eed1e55;
    digestPassword(text, salt, Settings->password);
}

bool passwordIsSet() { return Settings->password[0] != 0; }
