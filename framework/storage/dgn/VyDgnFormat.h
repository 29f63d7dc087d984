// Field codecs of DGN version 7 design files: middle-endian 32-bit
// integers (two little-endian words, high word first), VAX D-float reals
// and the default colour table.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

// Swaps the two 16-bit halves of a 32-bit value read little-endian.
inline int32_t DGNInt32(uint32_t value)
{
    return int32_t((value >> 16) | (value << 16));
}

// The middle-endian integer at p.
inline int32_t ReadDGNInt32(const uint8_t *p)
{
    return int32_t(uint32_t(p[2]) | uint32_t(p[3]) << 8 | uint32_t(p[0]) << 16 |
                   uint32_t(p[1]) << 24);
}

inline int16_t ReadDGNInt16(const uint8_t *p)
{
    return int16_t(uint16_t(p[0] | p[1] << 8));
}

// Converts the 8 bytes of a VAX D-float in place into an IEEE double.
void VaxToIeeeDouble(uint8_t value[8]);

// The VAX D-float at p as a double.
inline double ReadVaxDouble(const uint8_t *p)
{
    uint8_t b[8];
    std::memcpy(b, p, 8);
    VaxToIeeeDouble(b);
    double d;
    std::memcpy(&d, b, 8);
    return d;
}

// 256 RGB triplets: a black entry, then MicroStation's default colours 0..254.
using TVyDGNColorTable = std::array<uint8_t, 768>;
const TVyDGNColorTable &DefaultDGNColorTable();
