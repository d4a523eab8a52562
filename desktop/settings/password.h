// The desktop password as stored in the settings: a 12-byte record.
//
// The record holds either the scrambled text (byte 0 the length + 1, 0 for
// no password) as older configurations keep it, or, as every password set
// now is kept, a salted digest: byte 0 is passwordDigestMark, bytes 1..4
// a random salt and bytes 5..11 the start of an iterated SHA-256 of salt
// and password. A digest cannot be turned back into the password; the
// scrambled form can, so it is only ever read.
#pragma once

#include <cstdint>

constexpr int passwordRecordSize = 12;
constexpr int passwordLength = 11;
constexpr uint8_t passwordDigestMark = 0xFF;

// The scrambled record of a text of at most 11 characters.
void scramblePassword(const char* text, uint8_t record[passwordRecordSize]);
// The digest record of a text with the given salt.
void digestPassword(const char* text, uint32_t salt, uint8_t record[passwordRecordSize]);
// True when the typed text is the password the record holds.
bool passwordMatches(const uint8_t record[passwordRecordSize], const char* typed);
// Stores a new password (as a digest with a fresh salt) in the settings.
void storePassword(const char* text);
bool passwordIsSet();
