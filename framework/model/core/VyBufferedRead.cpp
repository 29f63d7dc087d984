/*
 * Reads a source stream through one block buffer. Seek works out which block holds an offset and
 * loads it only when it differs from the loaded one. Read copies from the buffer and loads the
 * next blocks in turn as it runs out. Position is worked out from the block index and the offset
 * within the buffer.
 */
#include "framework/model/core/VyBufferedRead.h"

#include <algorithm>
#include <cstring>

TVyBufferedRead::TVyBufferedRead(TVyStream &Source, int32_t BufferSize)
    : source_(Source), bufferSize_(BufferSize > 0 ? BufferSize : 1)
{
    const int64_t size = source_.Size();
    // A smaller source shrinks the buffer to its size. An empty source still gets a 1-byte buffer,
    // so Seek never divides by zero.
    if (size < bufferSize_) bufferSize_ = static_cast<int32_t>(size > 0 ? size : 1);
    buffer_.resize(static_cast<size_t>(bufferSize_));
    // bufferIndex_ starts at -1, so this first Seek always loads a block.
    Seek(source_.Position(), soFromBeginning);
}

bool TVyBufferedRead::FillBlock(int64_t block)
{
    // Blocks start at multiples of bufferSize_. The last block may come back short, and
    // bytesInBuffer_ records how much is real.
    source_.SetPosition(block * bufferSize_);
    bytesInBuffer_ = static_cast<int32_t>(source_.Read(buffer_.data(), bufferSize_));
    nextFilePos_ = source_.Position();
    bufferIndex_ = block;
    return bytesInBuffer_ > 0;
}

int64_t TVyBufferedRead::Seek(int64_t Offset, TVySeekOrigin)
{
    // The origin is ignored and negative offsets become 0. For example, with 4096-byte blocks,
    // offset 10000 selects block 2 at buffer position 1808.
    if (Offset < 0) Offset = 0;
    const int64_t block = Offset / bufferSize_;
    posInBuffer_ = static_cast<int32_t>(Offset % bufferSize_);
    if (block != bufferIndex_) FillBlock(block);
    return Offset;
}

int64_t TVyBufferedRead::Read(void *Buffer, int64_t Count)
{
    if (Count <= 0) return 0;
    auto *out = static_cast<uint8_t *>(Buffer);
    int64_t delivered = 0;
    while (delivered < Count) {
        const int32_t available = std::max(0, bytesInBuffer_ - posInBuffer_);
        // Each pass asks for at most one buffer's worth, so a large Count is served by several
        // passes, each refilling once.
        const int64_t want = std::min<int64_t>(Count - delivered, bufferSize_);
        if (want <= available) {
            std::memcpy(out + delivered, buffer_.data() + posInBuffer_, size_t(want));
            posInBuffer_ += static_cast<int32_t>(want);
            delivered += want;
            continue;
        }
        // The rest of this block, then the next block.
        if (available > 0) {
            std::memcpy(out + delivered, buffer_.data() + posInBuffer_, size_t(available));
            delivered += available;
        }
        // The next block is read from where the last read stopped, which keeps bufferIndex_ in
        // step with the file position while reading in sequence.
        source_.SetPosition(nextFilePos_);
        bytesInBuffer_ = static_cast<int32_t>(source_.Read(buffer_.data(), bufferSize_));
        nextFilePos_ = source_.Position();
        ++bufferIndex_;
        posInBuffer_ = 0;
        // At the end of the source, only what was copied so far is returned.
        if (bytesInBuffer_ <= 0) break;
        const int64_t rest = std::min<int64_t>(want - available, bytesInBuffer_);
        std::memcpy(out + delivered, buffer_.data(), size_t(rest));
        posInBuffer_ = static_cast<int32_t>(rest);
        delivered += rest;
        // A block shorter than needed means the source ended, so the read stops short.
        if (rest < want - available) break;
    }
    return delivered;
}
