#pragma once
// One field descriptor of a DBF table, as stored (32 bytes) and decoded.
#include <array>
#include <cstdint>
#include <string>

struct TqdFieldDesc {
    std::array<uint8_t, 32> raw{};  // as stored in the file
    std::string name;               // up to the first zero byte (at most 11 bytes)
    char type = 0;                  // type letter
    int length = 0;                 // length byte
    int decimals = 0;               // decimal count (0 for C fields)
    int width = 0;                  // C: decimal byte x 256 + length byte
    int offset = 0;                 // offset in the record (first field at 1)
    int number = 0;                 // 1-based

    // Decodes the 32 stored bytes (offset and number are set by the table).
    static TqdFieldDesc Parse(const uint8_t *bytes);
};
