// The byte stream every binary format of the framework reads and writes:
// an abstract TVyStream with checked little-endian field helpers, a memory
// stream (owning, or a read-only view over caller bytes) and a file stream.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include <QByteArray>
#include <QString>

#include "framework/model/core/VyErrors.h"

enum TVySeekOrigin : uint8_t { soFromBeginning, soFromCurrent, soFromEnd };

class TVyStream {
public:
    virtual ~TVyStream() = default;
    TVyStream() = default;
    TVyStream(const TVyStream &) = delete;
    TVyStream &operator=(const TVyStream &) = delete;

    // Bytes delivered (0 at the end or for count <= 0).
    virtual int64_t Read(void *buffer, int64_t count) = 0;
    // Bytes written.
    virtual int64_t Write(const void *buffer, int64_t count) = 0;
    // Returns the new position.
    virtual int64_t Seek(int64_t offset, TVySeekOrigin origin) = 0;

    virtual int64_t Position() { return Seek(0, soFromCurrent); }
    virtual int64_t Size();
    virtual void SetSize(int64_t size);
    void SetPosition(int64_t pos) { Seek(pos, soFromBeginning); }
    int64_t Remaining()
    {
        const int64_t r = Size() - Position();
        return r > 0 ? r : 0;
    }

    // Exactly count bytes or EVyStreamError ("Stream read error").
    void ReadBuffer(void *buffer, int64_t count)
    {
        if (count <= 0) return;
        if (fastData_ && *fastPos_ >= 0 && *fastSize_ - *fastPos_ >= count) {
            std::memcpy(buffer, *fastData_ + *fastPos_, static_cast<size_t>(count));
            *fastPos_ += count;
            return;
        }
        if (Read(buffer, count) != count) throw EVyStreamError(SStreamReadError);
    }
    // Exactly count bytes or EVyStreamError ("Stream write error").
    void WriteBuffer(const void *buffer, int64_t count)
    {
        if (count > 0 && Write(buffer, count) != count) throw EVyStreamError(SStreamWriteError);
    }

    // Throws the read error unless count elements of elemSize bytes remain
    // (count < 0 is an error too). Use before allocating for a stored count.
    void CheckAvailable(int64_t count, int64_t elemSize = 1)
    {
        if (count < 0 || elemSize < 0 || (elemSize > 0 && count > Remaining() / elemSize))
            throw EVyStreamError(SStreamReadError);
    }

    // Little-endian field helpers.
    uint8_t ReadByte() { return ReadLE<uint8_t>(); }
    int16_t ReadInt16() { return ReadLE<int16_t>(); }
    uint16_t ReadUInt16() { return ReadLE<uint16_t>(); }
    int32_t ReadInt32() { return ReadLE<int32_t>(); }
    uint32_t ReadUInt32() { return ReadLE<uint32_t>(); }
    int64_t ReadInt64() { return ReadLE<int64_t>(); }
    float ReadSingle() { return std::bit_cast<float>(ReadLE<uint32_t>()); }
    double ReadDouble() { return std::bit_cast<double>(ReadLE<uint64_t>()); }
    bool ReadBool() { return ReadByte() != 0; }
    // n bytes, n checked against what remains before anything is allocated.
    QByteArray ReadBytes(int64_t n);

    void WriteByte(uint8_t v) { WriteLE(v); }
    void WriteInt16(int16_t v) { WriteLE(v); }
    void WriteUInt16(uint16_t v) { WriteLE(v); }
    void WriteInt32(int32_t v) { WriteLE(v); }
    void WriteUInt32(uint32_t v) { WriteLE(v); }
    void WriteInt64(int64_t v) { WriteLE(v); }
    void WriteSingle(float v) { WriteLE(std::bit_cast<uint32_t>(v)); }
    void WriteDouble(double v) { WriteLE(std::bit_cast<uint64_t>(v)); }
    void WriteBool(bool v) { WriteByte(v ? 1 : 0); }
    void WriteBytes(const QByteArray &bytes) { WriteBuffer(bytes.constData(), bytes.size()); }

    // Copies count bytes from source (count <= 0: all of source from its
    // start). Returns the bytes copied; a short source is a read error.
    int64_t CopyFrom(TVyStream &source, int64_t count);

protected:
    // A stream that holds its bytes in memory points these at its data
    // pointer, position and size, so that the field helpers read inline.
    const uint8_t *const *fastData_ = nullptr;
    int64_t *fastPos_ = nullptr;
    const int64_t *fastSize_ = nullptr;

private:
    template <typename T> T ReadLE()
    {
        unsigned char b[sizeof(T)];
        ReadBuffer(b, sizeof(T));
        T v;
        std::memcpy(&v, b, sizeof(T));
        if constexpr (std::endian::native == std::endian::big) v = ByteSwap(v);
        return v;
    }
    template <typename T> void WriteLE(T v)
    {
        if constexpr (std::endian::native == std::endian::big) v = ByteSwap(v);
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        WriteBuffer(b, sizeof(T));
    }
    template <typename T> static T ByteSwap(T v)
    {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
        std::memcpy(&v, b, sizeof(T));
        return v;
    }
};

// A stream in memory. Either owns a growable buffer (default) or is a
// read-only view over bytes the caller keeps alive (writes then fail).
class TVyMemoryStream final : public TVyStream {
public:
    TVyMemoryStream() { EnableFastReads(); }
    TVyMemoryStream(const void *data, int64_t size);
    explicit TVyMemoryStream(const QByteArray &bytes);  // owning copy

    int64_t Read(void *buffer, int64_t count) override;
    int64_t Write(const void *buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TVySeekOrigin origin) override;
    int64_t Position() override { return pos_; }
    int64_t Size() override { return size_; }
    void SetSize(int64_t size) override;

    const uint8_t *Memory() const { return data_; }
    QByteArray ToByteArray() const;
    bool IsReadOnly() const { return view_ != nullptr; }
    void Clear();

private:
    void EnableFastReads()
    {
        fastData_ = &data_;
        fastPos_ = &pos_;
        fastSize_ = &size_;
    }

    std::vector<uint8_t> buf_;
    const uint8_t *view_ = nullptr;
    const uint8_t *data_ = nullptr;  // view_ or buf_.data()
    int64_t size_ = 0;
    int64_t pos_ = 0;
};

enum TVyFileMode : uint8_t { fmCreate, fmOpenRead, fmOpenReadWrite };

// A stream over a file (POSIX descriptor, unbuffered). Opening failures
// raise EVyFileError ("Cannot open file ..." / "Cannot create file ...").
class TVyFileStream final : public TVyStream {
public:
    TVyFileStream(const QString &fileName, TVyFileMode mode);
    ~TVyFileStream() override;

    int64_t Read(void *buffer, int64_t count) override;
    int64_t Write(const void *buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TVySeekOrigin origin) override;
    int64_t Size() override;
    void SetSize(int64_t size) override;

    int Handle() const { return fd_; }
    const QString &FileName() const { return fileName_; }
    // Pushes written data to the disk.
    void Flush();

private:
    QString fileName_;
    int fd_ = -1;
};
