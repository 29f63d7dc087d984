// Byte layout of the R-tree's header and node pages (".RX2" files and the
// pages of in-memory trees), with little-endian field access and the box
// arithmetic the tree works with.
//
// Node page, 2048 bytes:
//   0    int32   parent page reference, -1 for the root
//   4    int32   entries in use, 0..56
//   8    56 x 36 entries: X1 Y1 X2 Y2 (float64) + int32 child page / record
//   2024 int32   next page of the free list (released pages only)
//   2028 uint8   1 = leaf, 0 = internal node
//   2029 19 reserved bytes, zero
// Header, 43 bytes at offset 0 of the index file:
//   0 root, 4 depth, 8 page count, 12 const 1, 16 const 0, 17 const 1,
//   18 kind, 19 const 1001, 23 max entries 56, 27 min entries 20,
//   31 float64 creation date-time, 39 free-list head.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "framework/model/core/VyTypes.h"

namespace rtree {

inline constexpr int PageSize = 2048;
inline constexpr int MaxEntries = 56;
inline constexpr int MinEntries = 20;
inline constexpr int EntrySize = 36;
inline constexpr int HeaderSize = 43;

inline constexpr int OffParent = 0;
inline constexpr int OffCount = 4;
inline constexpr int OffEntries = 8;
inline constexpr int OffNextFree = 2024;
inline constexpr int OffLeaf = 2028;
// Count field of a released page: no live page has a negative count, so a
// free-list head that is not marked so is a damaged file.
inline constexpr int32_t FreedPageMark = -1;

inline constexpr int HdrRoot = 0;
inline constexpr int HdrDepth = 4;
inline constexpr int HdrPageCount = 8;
inline constexpr int HdrConst12 = 12;
inline constexpr int HdrConst16 = 16;
inline constexpr int HdrConst17 = 17;
inline constexpr int HdrKind = 18;
inline constexpr int HdrConst19 = 19;
inline constexpr int HdrMaxEntries = 23;
inline constexpr int HdrMinEntries = 27;
inline constexpr int HdrCreated = 31;
inline constexpr int HdrFreeHead = 39;

// Deepest tree accepted from storage. A tree of 2^31 records with the
// minimum fill of 20 is 8 levels deep; anything deeper is damage.
inline constexpr int MaxDepth = 16;

// Null box: only X1 is tested.
inline constexpr double NullCoord = -999999999999.0;
inline constexpr TVyRect NullBox{NullCoord, NullCoord, NullCoord, NullCoord};

inline bool IsNull(const TVyRect &r)
{
    return r.X1 == NullCoord;
}

// ---------------------------------------------------------------------------
// Little-endian field access

template <typename T> inline T ByteSwapped(T v)
{
    if constexpr (sizeof(T) == 8) {
        return std::bit_cast<T>(__builtin_bswap64(std::bit_cast<uint64_t>(v)));
    } else {
        return std::bit_cast<T>(__builtin_bswap32(std::bit_cast<uint32_t>(v)));
    }
}

template <typename T> inline T LoadLE(const uint8_t *p)
{
    T v;
    std::memcpy(&v, p, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) v = ByteSwapped(v);
    return v;
}

template <typename T> inline void StoreLE(uint8_t *p, T v)
{
    if constexpr (std::endian::native == std::endian::big) v = ByteSwapped(v);
    std::memcpy(p, &v, sizeof(T));
}

inline int32_t GetI32(const uint8_t *page, int off)
{
    return LoadLE<int32_t>(page + off);
}
inline void PutI32(uint8_t *page, int off, int32_t v)
{
    StoreLE<int32_t>(page + off, v);
}
inline double GetF64(const uint8_t *page, int off)
{
    return LoadLE<double>(page + off);
}
inline void PutF64(uint8_t *page, int off, double v)
{
    StoreLE<double>(page + off, v);
}

inline int EntryOffset(int i)
{
    return OffEntries + EntrySize * i;
}

inline TVyRect GetBox(const uint8_t *page, int i)
{
    const uint8_t *e = page + EntryOffset(i);
    return {LoadLE<double>(e), LoadLE<double>(e + 8), LoadLE<double>(e + 16),
            LoadLE<double>(e + 24)};
}
inline void PutBox(uint8_t *page, int i, const TVyRect &r)
{
    uint8_t *e = page + EntryOffset(i);
    StoreLE<double>(e, r.X1);
    StoreLE<double>(e + 8, r.Y1);
    StoreLE<double>(e + 16, r.X2);
    StoreLE<double>(e + 24, r.Y2);
}
inline int32_t GetRef(const uint8_t *page, int i)
{
    return LoadLE<int32_t>(page + EntryOffset(i) + 32);
}
inline void PutRef(uint8_t *page, int i, int32_t ref)
{
    StoreLE<int32_t>(page + EntryOffset(i) + 32, ref);
}

// The empty root of a new tree: all zero but parent -1 and leaf 1.
inline void InitEmptyLeaf(uint8_t *page)
{
    std::memset(page, 0, PageSize);
    PutI32(page, OffParent, -1);
    page[OffLeaf] = 1;
}

// ---------------------------------------------------------------------------
// Box arithmetic (null-aware)

inline double Area(const TVyRect &r)
{
    if (IsNull(r)) return 0.0;
    double a = (r.X2 - r.X1) * (r.Y2 - r.Y1);
    return a < 0 ? -a : a;
}

inline TVyRect Union(const TVyRect &a, const TVyRect &b)
{
    if (IsNull(a)) return b;
    if (IsNull(b)) return a;
    return {a.X1 < b.X1 ? a.X1 : b.X1, a.Y1 < b.Y1 ? a.Y1 : b.Y1, a.X2 > b.X2 ? a.X2 : b.X2,
            a.Y2 > b.Y2 ? a.Y2 : b.Y2};
}

inline bool SameBytes(const TVyRect &a, const TVyRect &b)
{
    return std::memcmp(&a, &b, sizeof(TVyRect)) == 0;
}

}  // namespace rtree
