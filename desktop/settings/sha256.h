// SHA-256, for the stored password's digest.
#pragma once

#include <cstddef>
#include <cstdint>

void sha256(const uint8_t* data, size_t length, uint8_t digest[32]);
