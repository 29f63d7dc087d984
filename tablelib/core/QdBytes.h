/*
 * Reads and writes unsigned integers and IEEE doubles in byte buffers with an explicit byte order,
 * whatever the host's own order. Callers must supply 2, 4 or 8 usable bytes.
 */
#pragma once
// Little- and big-endian integers in byte buffers.
#include <bit>
#include <cstdint>

inline uint32_t QdGetU32LE(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t QdGetU16LE(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline void QdPutU32LE(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void QdPutU16LE(uint8_t *p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline uint32_t QdGetU32BE(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
inline uint16_t QdGetU16BE(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
inline void QdPutU32BE(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * (3 - i)));
}
inline double QdGetDoubleLE(const uint8_t *p)
{
    uint64_t bits = 0;
    // Walks down from the last byte, so p[7] ends up in the top bits: bytes 00 00 00 00 00 00 F0
    // 3F give 0x3FF0000000000000, which bit_cast turns into 1.0.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
    return std::bit_cast<double>(bits);
}
inline void QdPutDoubleLE(uint8_t *p, double d)
{
    const uint64_t bits = std::bit_cast<uint64_t>(d);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(bits >> (8 * i));
}
