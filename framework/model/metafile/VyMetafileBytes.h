// Bounded little-endian reading of metafile records: every read is checked
// against the bytes of the record, and a read past its end raises the
// metafile error instead of touching memory beyond it.
#pragma once

#include <cstdint>
#include <cstring>

#include "framework/model/core/VyErrors.h"

inline constexpr const char *SMetafileCorrupted = "The metafile is corrupted";

[[noreturn]] inline void ThrowMetafileCorrupted()
{
    throw EVyError(SMetafileCorrupted);
}

class TVyMetafileBytes {
public:
    TVyMetafileBytes(const uint8_t *data, int64_t size) : data_(data), size_(size) {}

    int64_t Size() const { return size_; }
    int64_t Position() const { return pos_; }
    int64_t Remaining() const { return size_ - pos_; }
    const uint8_t *Data() const { return data_; }
    bool Has(int64_t n) const { return n >= 0 && n <= size_ - pos_; }

    void Seek(int64_t pos)
    {
        if (pos < 0 || pos > size_) ThrowMetafileCorrupted();
        pos_ = pos;
    }
    void Skip(int64_t n)
    {
        if (!Has(n)) ThrowMetafileCorrupted();
        pos_ += n;
    }
    uint8_t U8()
    {
        if (!Has(1)) ThrowMetafileCorrupted();
        return data_[pos_++];
    }
    uint16_t U16()
    {
        if (!Has(2)) ThrowMetafileCorrupted();
        const uint16_t v = uint16_t(data_[pos_] | data_[pos_ + 1] << 8);
        pos_ += 2;
        return v;
    }
    int16_t I16() { return int16_t(U16()); }
    uint32_t U32()
    {
        if (!Has(4)) ThrowMetafileCorrupted();
        const uint32_t v = uint32_t(data_[pos_]) | uint32_t(data_[pos_ + 1]) << 8 |
                           uint32_t(data_[pos_ + 2]) << 16 | uint32_t(data_[pos_ + 3]) << 24;
        pos_ += 4;
        return v;
    }
    int32_t I32() { return int32_t(U32()); }
    float F32()
    {
        const uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    // The next N bytes (checked), moving past them.
    const uint8_t *Take(int64_t n)
    {
        if (!Has(n)) ThrowMetafileCorrupted();
        const uint8_t *p = data_ + pos_;
        pos_ += n;
        return p;
    }

private:
    const uint8_t *data_;
    int64_t size_;
    int64_t pos_ = 0;
};
