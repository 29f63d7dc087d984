/*
 * Handles the FoxPro memo layout on top of the shared memo code. The constructor reads the block
 * size from the file header. ReadLength checks the 8-byte big-endian block header, and
 * WriteBlockHeader writes one with type 1. AllocateBlocks keeps a memo's old blocks when they
 * still hold it; otherwise it takes blocks at the end of the file and moves the header's next-free
 * field past them.
 */
#include "tablelib/memo/QDobjFXMemo20.h"

#include "tablelib/core/QdBytes.h"
#include "tablelib/core/QdMessages.h"

#include <algorithm>

namespace {
constexpr uint32_t FileHeaderBytes = 512;
}

QDobjFXMemo20::QDobjFXMemo20(uint8_t version, bool shared, bool readWrite,
                             const std::string &password, const std::string &tableFileName)
    : QDobjMemo(version, shared, readWrite, password, tableFileName)
{
    m_headerLength = 8;
    uint8_t header[8];
    if (ReadAt(0, header, 8) < 8) memoBad();
    // The block size is the big-endian 16-bit value at offset 6. Zero is rejected, because block
    // offsets and counts divide by it.
    const uint32_t size = QdGetU16BE(header + 6);
    if (size == 0) memoBad();
    m_blockSize = size;
}

uint32_t QDobjFXMemo20::ReadLength(uint32_t block)
{
    uint8_t h[8];
    if (ReadAt(blockOffset(block), h, 8) < 8) memoBad();
    const uint32_t type = QdGetU32BE(h);
    // The type must be 0 or 1 and the stated length must end within the file; otherwise the memo
    // counts as corrupt.
    if (type > 1) memoBad();
    const uint32_t length = QdGetU32BE(h + 4);
    if (blockOffset(block) + 8 + length > GetFileSize()) memoBad();
    return length;
}

void QDobjFXMemo20::WriteBlockHeader(uint8_t *p, uint32_t size) const
{
    QdPutU32BE(p, 1);
    QdPutU32BE(p + 4, size);
}

void QDobjFXMemo20::WriteTerminator(std::vector<uint8_t> &) const {}

uint32_t QDobjFXMemo20::AllocateBlocks(uint32_t size, uint32_t oldBlock, uint32_t oldCount)
{
    // The 8-byte block header counts toward the blocks the memo needs.
    const uint32_t needed = blocksFor(static_cast<uint64_t>(size) + 8);
    if (oldBlock != 0 && oldCount >= needed) return oldBlock;
    uint8_t header[4];
    if (ReadAt(0, header, 4) < 4) memoBad();
    // New blocks go where the data ends, never inside the file header; a
    // header that points elsewhere is wrong (it would overwrite memos or
    // leave a hole).
    const uint32_t next = std::max(fileBlockCount(), blocksFor(FileHeaderBytes));
    // The header's first four bytes become the block just after the new memo.
    QdPutU32BE(header, next + needed);
    WriteAt(0, header, 4);
    return next;
}

void QDobjFXMemo20::RenameWithTable(const std::string &newTableName)
{
    // Unlike the base class, this writes no table name into the header after renaming.
    Rename(QdMemoNameFor(m_version, newTableName));
}
