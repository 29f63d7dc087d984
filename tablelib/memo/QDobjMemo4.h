#pragma once
// dBase IV memo file: block size from the header, 8-byte block headers
// (FFFFh, 8, total length) and a chain of released block runs.
#include "tablelib/memo/QDobjMemo.h"

class QDobjMemo4 : public QDobjMemo {
public:
    QDobjMemo4(bool shared, bool readWrite, const std::string &password,
               const std::string &tableFileName);

    void ReleaseBlocks(uint32_t block) override;
    // A new memo never overwrites the old one: its blocks are released only
    // when the record that points to the new memo is written.
    bool RewritesInPlace() const override { return false; }

    // Head of the free chain (for tests and maintenance).
    uint32_t FreeChainHead();

protected:
    uint32_t AllocateBlocks(uint32_t size, uint32_t oldBlock, uint32_t oldCount) override;
    void WriteTerminator(std::vector<uint8_t> &area) const override;
    uint32_t ReadLength(uint32_t block) override;
    void WriteBlockHeader(uint8_t *p, uint32_t size) const override;
};
