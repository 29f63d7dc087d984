#pragma once
// Memo files: the text or binary data of memo fields (M, B, G) in blocks of a
// file beside the table. QDobjMemo reads and writes dBase III ".dbt" files;
// QDobjMemo4 (dBase IV ".dbt", with a free-block chain) and QDobjFXMemo20
// (FoxPro ".fpt", big-endian) derive from it.
#include "tablelib/core/QDO_DiskFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QDobjMemo : public QDO_DiskFile {
public:
    // Opens the memo file of a table: the table's name with ".dbt"
    // (versions 83h, 8Bh) or ".fpt" (30h, F5h), found without regard to
    // letter case. Raises "File %s could not be found" when it is missing.
    QDobjMemo(uint8_t version, bool shared, bool readWrite, const std::string &password,
              const std::string &tableFileName);

    // Data length of the memo at block (0 for block 0).
    uint32_t MemoLength(uint32_t block);
    // Reads at most size bytes; size becomes the count read.
    void ReadMemo(void *buffer, uint32_t block, uint32_t &size);
    // The whole memo.
    std::string ReadMemoBytes(uint32_t block);
    // Writes size bytes as a memo whose old place was block (0 for none);
    // block becomes the new place, which is also returned. The memo file
    // is locked while it is written (and unlocked when the write fails).
    uint32_t WriteMemo(const void *buffer, uint32_t &block, uint32_t &size);
    // Writes a memo back into the blocks it came from: the bytes read from
    // block before the memo was rewritten there in place.
    void RestoreMemo(uint32_t block, const std::string &bytes);
    // Hands a memo's blocks back (dBase IV only; the others abandon them).
    virtual void ReleaseBlocks(uint32_t block);
    // True when WriteMemo may rewrite a memo in its own blocks.
    virtual bool RewritesInPlace() const { return true; }

    virtual void SetLockScheme(int scheme);
    virtual void RenameWithTable(const std::string &newTableName);

    uint32_t BlockSize() const { return m_blockSize; }
    uint8_t TableVersion() const { return m_version; }
    void SetPasswords(const std::string &reading, const std::string &writing);

    // Runs f with the memo lock held (retried every 50 ms for up to 5000 ms,
    // then "Can not Lock file %s"); the lock is released however f ends.
    template <typename F> void WithLock(F f)
    {
        lockMemo();
        try {
            f();
        } catch (...) {
            Unlock();
            throw;
        }
        Unlock();
    }

protected:
    // Chooses the first block of a new memo of size bytes.
    virtual uint32_t AllocateBlocks(uint32_t size, uint32_t oldBlock, uint32_t oldCount);
    // Bytes that end a memo (dBase III: two 1Ah).
    virtual void WriteTerminator(std::vector<uint8_t> &area) const;
    // Data length at block (block > 0).
    virtual uint32_t ReadLength(uint32_t block);
    // Writes the block header of a memo of size bytes at p (8 bytes).
    virtual void WriteBlockHeader(uint8_t *p, uint32_t size) const;

    [[noreturn]] void memoBad() const;
    uint64_t blockOffset(uint32_t block) const
    {
        return static_cast<uint64_t>(block) * m_blockSize;
    }
    uint32_t blocksFor(uint64_t bytes) const
    {
        return static_cast<uint32_t>((bytes + m_blockSize - 1) / m_blockSize);
    }
    // Blocks that the file covers (the last partial block counted).
    uint32_t fileBlockCount();
    bool encryptedPrefix() const { return m_headerLength == 0 && !m_readPassword.empty(); }
    void lockMemo();
    // The bytes that a memo of size bytes occupies on disk, whole blocks.
    std::vector<uint8_t> memoArea(const void *buffer, uint32_t size) const;

    uint8_t m_version = 0;
    uint32_t m_blockSize = 512;
    uint32_t m_headerLength = 0;  // block header: 0 for dBase III, 8 for the others
    std::string m_readPassword;
    std::string m_writePassword;
    int m_lockScheme = 0;

private:
    bool lockAttempt();
};

// The memo object that suits a table version: 83h dBase III, 8Bh dBase IV,
// F5h and 30h FoxPro.
std::unique_ptr<QDobjMemo> QdOpenMemo(uint8_t version, bool shared, bool readWrite,
                                      const std::string &password,
                                      const std::string &tableFileName);

// Memo file name of a table for its version (".dbt" or ".fpt").
std::string QdMemoNameFor(uint8_t version, const std::string &tableFileName);
