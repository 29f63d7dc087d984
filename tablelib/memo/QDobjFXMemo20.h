#pragma once
// FoxPro memo file: big-endian header (next free block, block size) and
// 8-byte block headers (type, data length); no terminator.
#include "tablelib/memo/QDobjMemo.h"

class QDobjFXMemo20 : public QDobjMemo {
public:
    QDobjFXMemo20(uint8_t version, bool shared, bool readWrite, const std::string &password,
                  const std::string &tableFileName);

    void RenameWithTable(const std::string &newTableName) override;

protected:
    uint32_t AllocateBlocks(uint32_t size, uint32_t oldBlock, uint32_t oldCount) override;
    void WriteTerminator(std::vector<uint8_t> &area) const override;
    uint32_t ReadLength(uint32_t block) override;
    void WriteBlockHeader(uint8_t *p, uint32_t size) const override;
};
