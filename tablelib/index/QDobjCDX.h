#pragma once
// The CDX compound index: any number of tags in one file of 512-byte nodes
// with compressed leaves, found through a directory tag whose keys are the
// tag names and whose records are the offsets of the tags' headers.
#include "tablelib/index/QDobjIndexFile.h"
#include "tablelib/index/QDobjIndexTag.h"

#include <string>
#include <utility>
#include <vector>

class QDobjCDXFile;

class QDobjCDXTag : public QDobjIndexTag {
public:
    static constexpr uint32_t NodeSize = 512;
    static constexpr uint32_t HeaderSize = 1024;

    // headerOffset -1: a new tag whose header takes two nodes at the end.
    QDobjCDXTag(QDobjCDXFile &file, int64_t headerOffset, const std::string &name, bool directory);

    void KeyAdjust(TqdVariant &key, bool trim) const override;
    // Character search keys stay whole: stored keys are cut to the key
    // length, and a longer search key must not match its first bytes.
    void SearchAdjust(TqdVariant &key) const override;
    void PageRead(uint32_t page, QDobjIndexKey &list) override;
    void PageWrite(QDobjIndexKey &list) override;
    void HeaderWrite() override;
    TqdVariant HighKey() const override;
    // Leaves hold as many entries as fit their key area, interior nodes a
    // fixed number.
    bool PageFits(const QDobjIndexKey &page) const override;
    size_t SplitCount(const QDobjIndexKey &page) const override;
    void KeyToSort(TqdVariant &key) const override;

    // Reads and checks the header; "Index file %s is corrupted" when it does
    // not describe a usable tag.
    void HeaderRead();
    // Defines the tag and builds it from the table (the directory: empty).
    void TagCreate(const std::string &keyExpr, const std::string &forExpr, bool ascending,
                   bool unique);
    uint32_t HeaderOffset() const { return m_headerOffset; }
    void SetHeaderOffset(uint32_t offset) { m_headerOffset = offset; }
    uint32_t Counter() const { return m_counter; }
    void SetCounter(uint32_t counter) { m_counter = counter; }
    // Writes an empty root leaf at a fresh node.
    void WriteEmptyRoot();
    // 0 none, 1 MACHINE, 2 GENERAL (character keys through the GENERAL
    // collation); read from the header, chosen before TagCreate.
    int Collation() const { return m_collation; }
    void SetCollation(int collation) { m_collation = static_cast<uint8_t>(collation); }
    bool General() const { return m_collation == 2 && !m_directory && m_keyType == 'C'; }

    // The stored form of a number: byte order is numeric order.
    static std::string EncodeNumber(double value);
    // The same for the keys of integer fields (tags of key length 4).
    static std::string EncodeInteger(double value);

protected:
    void LinkSplit(QDobjIndexKey &left, QDobjIndexKey &page, uint32_t oldLeft) override;
    void UnlinkEmpty(const QDobjIndexKey &page) override;

private:
    void computeLayout(int keyLength);
    uint32_t largestRecord() const;
    // Rewrites one sibling pointer (at 4: left, at 8: right) of a node.
    void setSibling(uint32_t node, size_t at, uint32_t value);
    // The largest record number a leaf of these keys is laid out for: the
    // fit test allows for a directory that grows while a split allocates.
    uint32_t leafLargest(const QDobjIndexKey &page, bool forFit) const;
    // The leaf's keys as stored (GENERAL keys with their trailing nibbles
    // cleared), cut to the key length.
    std::vector<std::string> storedKeys(const std::vector<QDobjIndexKeyData> &keys) const;
    // Interior levels over the leaves' last keys, up to the root.
    void writeInterior(std::vector<QDobjIndexKeyData> items);
    void build();

    QDobjCDXFile &m_cdx;
    uint32_t m_headerOffset = 0;
    uint32_t m_counter = 0;
    bool m_directory = false;
    uint8_t m_collation = 1;
    // FoxPro's candidate-key bit of the options, kept as read.
    bool m_candidate = false;
};

class QDobjCDXFile : public QDobjIndexFile {
public:
    QDobjCDXFile(QDO_dBHandler &table, const std::string &fileName, bool create);
    ~QDobjCDXFile() override;

    // Adds a tag, or replaces the tag of that name; the other tags stay.
    void AddTag(const std::string &name, const std::string &keyExpr, const std::string &forExpr,
                bool ascending, bool unique);
    // Removes a tag; false when there is none of that name.
    bool DeleteTag(const std::string &name);
    uint32_t NewPage() override;
    void ForgetFileEnd() override { m_nextFree = -1; }
    int64_t NextFree();
    // Whether a node lies within the file: checked against the known end
    // first, the file's size asked only for a node beyond it (another
    // process may have grown the file).
    bool NodeInFile(uint64_t node);
    void Rebuild() override;
    void UpdateKeys(int record) override;
    QDobjCDXTag &Directory() { return *m_directoryTag; }
    // The collation of the tags AddTag creates (1 MACHINE, 2 GENERAL).
    void SetCollation(int collation) { m_collation = collation; }

private:
    void readTags();

    std::unique_ptr<QDobjCDXTag> m_directoryTag;
    int64_t m_nextFree = -1;
    int m_collation = 1;
};
