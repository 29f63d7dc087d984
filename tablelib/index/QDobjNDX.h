#pragma once
// The NDX single index: one tag in 512-byte pages, page 0 the header.
#include "tablelib/index/QDobjIndexFile.h"
#include "tablelib/index/QDobjIndexTag.h"

class QDobjNDXFile;

class QDobjNDXTag : public QDobjIndexTag {
public:
    static constexpr uint32_t PageSize = 512;

    explicit QDobjNDXTag(QDobjNDXFile &file);

    void KeyAdjust(TqdVariant &key, bool trim) const override;
    void PageRead(uint32_t page, QDobjIndexKey &list) override;
    void PageWrite(QDobjIndexKey &list) override;
    void HeaderWrite() override;
    TqdVariant HighKey() const override;

    // Reads and checks the header; "Index file %s is corrupted" when it
    // does not describe a usable tag.
    void HeaderRead();
    // Defines the tag and builds it from the table.
    void TagCreate(const std::string &keyExpr, bool ascending, bool unique);
    // Builds the pages from the table's records and writes the header.
    void Build();
    void SetRoot(uint32_t root) { m_root = root; }

private:
    void computeLayout(int keyLength);
    void encodeKey(const TqdVariant &key, uint8_t *out) const;

    QDobjNDXFile &m_ndx;
};

class QDobjNDXFile : public QDobjIndexFile {
public:
    // Opens an existing file (its tag read and checked) or creates an empty
    // one (create).
    QDobjNDXFile(QDO_dBHandler &table, const std::string &fileName, bool create);

    QDobjNDXTag &NdxTag() { return *m_ndxTag; }
    void AddTag(const std::string &keyExpr, bool ascending, bool unique);
    uint32_t NewPage() override;
    void ForgetFileEnd() override { m_nextFree = -1; }
    int64_t NextFree();
    void SetNextFree(int64_t page) { m_nextFree = page; }
    // Empties the index: header and an empty root page 1.
    void Zap();
    void Rebuild() override;
    void UpdateKeys(int record) override;

private:
    QDobjNDXTag *m_ndxTag = nullptr;
    int64_t m_nextFree = -1;
};
