#pragma once
// The MDX compound index: up to 47 tags of a table in one file of blocks
// (1024 bytes in files this engine creates) addressed in 512-byte pages,
// found through a tag table kept in name order in the file's header area.
#include "tablelib/index/QDobjIndexFile.h"
#include "tablelib/index/QDobjIndexTag.h"

#include <string>
#include <utility>
#include <vector>

class QDobjMDXFile;

class QDobjMDXTag : public QDobjIndexTag {
public:
    QDobjMDXTag(QDobjMDXFile &file, uint32_t headerPage, const std::string &name);

    void KeyAdjust(TqdVariant &key, bool trim) const override;
    void PageRead(uint32_t page, QDobjIndexKey &list) override;
    void PageWrite(QDobjIndexKey &list) override;
    void HeaderWrite() override;
    TqdVariant HighKey() const override;

    void HeaderRead();
    void TagCreate(const std::string &keyExpr, const std::string &forExpr, bool ascending,
                   bool unique);
    uint32_t HeaderPage() const { return m_headerPage; }
    void SetHeaderPage(uint32_t page) { m_headerPage = page; }

    // The 12-byte packed decimal of a number, and back.
    static std::string EncodePacked(double value);
    static double DecodePacked(const uint8_t *bytes);

protected:
    void LinkSplit(QDobjIndexKey &left, QDobjIndexKey &page, uint32_t oldPage) override;

private:
    void computeLayout(int keyLength);
    void encodeKey(const TqdVariant &key, uint8_t *out) const;
    void build();
    // Lays the sorted entries of a level out, then the levels above (takes
    // them over); an empty leaf level gives an empty root.
    void writeTree(std::vector<QDobjIndexKeyData> items, bool leaf = true);
    // Writes one node of a level; its last key goes up with its page.
    void writeNode(QDobjIndexKey &list, std::vector<QDobjIndexKeyData> &up);

    QDobjMDXFile &m_mdx;
    uint32_t m_headerPage = 0;
    uint32_t m_firstPage = 0;
    uint32_t m_lastPage = 0;
};

class QDobjMDXFile : public QDobjIndexFile {
public:
    static constexpr int MaxTags = 47;

    QDobjMDXFile(QDO_dBHandler &table, const std::string &fileName, bool create);
    ~QDobjMDXFile() override;

    void AddTag(const std::string &name, const std::string &keyExpr, const std::string &forExpr,
                bool ascending, bool unique);
    bool DeleteTag(const std::string &name);
    uint32_t NewPage() override;
    void ForgetFileEnd() override { m_nextFree = -1; }
    int64_t NextFree();
    void Rebuild() override;
    void UpdateKeys(int record) override;
    void RenameWithTable(const std::string &newTableName) override;
    uint32_t BlockSize() const { return m_blockSize; }
    uint32_t PagesPerBlock() const { return m_blockSize / 512; }

private:
    void writeHeaderArea();
    void readHeaderArea();

    std::vector<uint8_t> m_area;  // header and tag table
    uint32_t m_blockSize = 1024;
    int64_t m_nextFree = -1;
    bool m_changed = false;
};
