/*
 * Reads and maintains dBase IV memo files. The constructor takes the block size from the file
 * header and, in read-write mode, fills a short file out to one block. Each memo starts with an
 * 8-byte header whose stored length includes that header. Released memos form a chain of runs
 * whose head is the file's first four bytes. AllocateBlocks takes the first run that fits, or else
 * the end of the file, and ReleaseBlocks pushes a memo's run onto the chain head under the memo
 * lock.
 */
#include "tablelib/memo/QDobjMemo4.h"

#include "tablelib/core/QdBytes.h"
#include "tablelib/core/QdMessages.h"

#include <vector>

namespace {
constexpr uint32_t HeaderBytes = 24;
}

QDobjMemo4::QDobjMemo4(bool shared, bool readWrite, const std::string &password,
                       const std::string &tableFileName)
    : QDobjMemo(0x8B, shared, readWrite, password, tableFileName)
{
    m_headerLength = 8;
    uint8_t header[HeaderBytes];
    if (ReadAt(0, header, HeaderBytes) < HeaderBytes) memoBad();
    const uint32_t size = QdGetU32LE(header + 20);
    // A block must at least hold the file header and a run header.
    if (size < HeaderBytes || size > (1u << 24)) memoBad();
    m_blockSize = size;
    // A file shorter than one block is written out to a full block: zeros, except the 24 header
    // bytes read back first.
    if (GetFileSize() < m_blockSize && IsReadWrite()) {
        std::vector<uint8_t> block(m_blockSize, 0);
        ReadAt(0, block.data(), HeaderBytes);
        WriteAt(0, block.data(), m_blockSize);
    }
}

uint32_t QDobjMemo4::FreeChainHead()
{
    uint8_t head[4];
    if (ReadAt(0, head, 4) < 4) memoBad();
    return QdGetU32LE(head);
}

uint32_t QDobjMemo4::ReadLength(uint32_t block)
{
    uint8_t h[8];
    if (ReadAt(blockOffset(block), h, 8) < 8) memoBad();
    if (QdGetU16LE(h) != 0xFFFF) memoBad();
    const uint32_t total = QdGetU32LE(h + 4);
    // The stored total counts the 8-byte header, so a total of 20 gives 12 data bytes; a total
    // that runs past the end of the file is refused.
    if (total < 8 || blockOffset(block) + total > GetFileSize()) memoBad();
    return total - 8;
}

void QDobjMemo4::WriteBlockHeader(uint8_t *p, uint32_t size) const
{
    QdPutU16LE(p, 0xFFFF);
    QdPutU16LE(p + 2, 8);
    QdPutU32LE(p + 4, size + 8);
}

void QDobjMemo4::WriteTerminator(std::vector<uint8_t> &) const {}

uint32_t QDobjMemo4::AllocateBlocks(uint32_t size, uint32_t, uint32_t)
{
    // The header is counted too: 1000 bytes in 512-byte blocks need ceil(1008 / 512) = 2 blocks.
    const uint32_t needed = blocksFor(static_cast<uint64_t>(size) + 8);
    const uint32_t blockCount = fileBlockCount();
    uint64_t linkAt = 0;  // where the link to the current run is stored
    uint8_t link[4];
    if (ReadAt(0, link, 4) < 4) memoBad();
    uint32_t current = QdGetU32LE(link);
    // Walk the chain (first fit); a chain longer than the file is broken.
    for (uint32_t steps = 0; current != 0 && current < blockCount; ++steps) {
        if (steps > blockCount) memoBad();
        uint8_t run[8];
        if (ReadAt(blockOffset(current), run, 8) < 8) memoBad();
        const uint32_t next = QdGetU32LE(run);
        const uint32_t length = QdGetU32LE(run + 4);
        // An exact fit is unlinked whole. A longer run is split: with 5 blocks at block 10 and 2
        // needed, a 3-block run headed at block 12 takes its place in the chain.
        if (length >= needed && length > 0) {
            uint8_t value[4];
            if (length == needed) {
                QdPutU32LE(value, next);
            } else {
                const uint32_t rest = current + needed;
                uint8_t remainder[8];
                QdPutU32LE(remainder, next);
                QdPutU32LE(remainder + 4, length - needed);
                WriteAt(blockOffset(rest), remainder, 8);
                QdPutU32LE(value, rest);
            }
            // When linkAt is still 0, the chain head in the file header is rewritten.
            WriteAt(linkAt, value, 4);
            return current;
        }
        linkAt = blockOffset(current);
        current = next;
    }
    // Nothing fits: the memo goes at the end and the chain's last link
    // points past it.
    const uint32_t first = std::max(blockCount, 1u);
    uint8_t value[4];
    // With 4 blocks in the file and 2 needed, the memo goes at block 4 and the link becomes 6.
    // Block 0 is never used, because the file header is there.
    QdPutU32LE(value, first + needed);
    WriteAt(linkAt, value, 4);
    return first;
}

void QDobjMemo4::ReleaseBlocks(uint32_t block)
{
    if (block == 0) return;
    WithLock([&] {
        uint8_t h[8];
        if (ReadAt(blockOffset(block), h, 8) < 8 || QdGetU16LE(h) != 0xFFFF) memoBad();
        // The run length is in blocks and comes from the stored total: 1008 bytes in 512-byte
        // blocks is 2.
        const uint32_t run = blocksFor(QdGetU32LE(h + 4));
        uint8_t header[8];
        if (ReadAt(0, header, 4) < 4) memoBad();
        uint8_t entry[8];
        // The released run links to the old head and becomes the new head; the header's second
        // word is set to 0.
        QdPutU32LE(entry, QdGetU32LE(header));
        QdPutU32LE(entry + 4, run);
        WriteAt(blockOffset(block), entry, 8);
        QdPutU32LE(header, block);
        QdPutU32LE(header + 4, 0);
        WriteAt(0, header, 8);
    });
}
