// TVyBufferedRead: a read-only stream over another stream that reads it in
// blocks of BufferSize bytes, for sequential reading of layer files. Seek
// takes the offset as a position from the start whatever the origin; Write
// writes nothing. The source is not owned and must outlive the reader.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/model/core/VyStream.h"

class TVyBufferedRead final : public TVyStream {
public:
    // BufferSize is lowered to the source's size when the source is smaller.
    TVyBufferedRead(TVyStream &Source, int32_t BufferSize);

    int64_t Read(void *Buffer, int64_t Count) override;
    int64_t Write(const void *, int64_t) override { return 0; }
    int64_t Seek(int64_t Offset, TVySeekOrigin Origin) override;
    int64_t Size() override { return source_.Size(); }
    int64_t Position() override { return bufferIndex_ * bufferSize_ + posInBuffer_; }

    int32_t BufferSize() const { return bufferSize_; }

private:
    bool FillBlock(int64_t block);

    TVyStream &source_;
    std::vector<uint8_t> buffer_;
    int32_t bufferSize_;
    int32_t bytesInBuffer_ = 0;
    int64_t bufferIndex_ = -1;
    int32_t posInBuffer_ = 0;
    int64_t nextFilePos_ = 0;
};
