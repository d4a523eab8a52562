// Copying one file of the distribution: by chunks through a copy buffer
// reserved once, with the source's date, time and attributes.
#pragma once

#include <cstdint>

constexpr int copyBufferSize = 16000;

// Reserves the copy buffer from far memory: 0, or -1 when there is not
// enough.
int reserveCopyBuffer();
uint8_t* copyBuffer();

enum CopyResult : int {
    copyDone = 0,
    copyCannotAccessSource = 1,
    copyCannotCreateDestination = 2,
    copyCannotReadSource = 3,
    copyCannotWriteDestination = 4,
};

// Copies source to destination (DOS paths). On a read or write failure
// the partial destination is deleted. Nothing is shown.
int copyFileContents(const char* source, const char* destination);
