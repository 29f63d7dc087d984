#pragma once
// Builders of new empty tables: a list of field descriptors written as a
// table file (and an empty memo file when a memo field is present).
// QDO_DBFBuild makes dBase III tables (memo version 83h, ".dbt"),
// QDO_DB4Build dBase IV (8Bh, ".dbt"), QDO_DBFoxBuild FoxPro (F5h, ".fpt");
// the memo extension takes the letter case of the table's own extension.
// Write() is the only writer: a builder destroyed unwritten leaves no file,
// and a failed Write() removes what it had created.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QDO_DBFBuild {
public:
    explicit QDO_DBFBuild(const std::string &fileName);
    virtual ~QDO_DBFBuild() = default;
    QDO_DBFBuild(const QDO_DBFBuild &) = delete;
    QDO_DBFBuild &operator=(const QDO_DBFBuild &) = delete;

    // Length and decimals must each fit a byte after the type's rules
    // (std::out_of_range otherwise). An empty name is ignored.
    void AddField(const std::string &name, char type, int length, int decimals);
    // Creates the table file and, when needed, its memo file. On failure
    // neither file is left behind.
    void Write();

    const std::string &FileName() const { return m_fileName; }
    bool HasMemo() const { return m_hasMemo; }
    int RecordLength() const { return m_recordLength; }
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    const std::array<uint8_t, 32> &Descriptor(int index) const
    {
        return m_fields[static_cast<size_t>(index)];
    }
    uint8_t MemoVersion() const { return m_memoVersion; }
    bool Written() const { return m_written; }

protected:
    QDO_DBFBuild(const std::string &fileName, uint8_t memoVersion);
    // The bytes of the empty memo file of the table tableFile.
    virtual std::vector<uint8_t> memoFileBytes(const std::string &tableFile) const;

    uint8_t m_memoVersion = 0x83;

private:
    std::string m_fileName;
    std::vector<std::array<uint8_t, 32>> m_fields;
    int m_recordLength = 1;
    bool m_hasMemo = false;
    bool m_written = false;
};

class QDO_DB4Build : public QDO_DBFBuild {
public:
    explicit QDO_DB4Build(const std::string &fileName);

protected:
    std::vector<uint8_t> memoFileBytes(const std::string &tableFile) const override;
};

class QDO_DBFoxBuild : public QDO_DBFBuild {
public:
    explicit QDO_DBFoxBuild(const std::string &fileName);

protected:
    std::vector<uint8_t> memoFileBytes(const std::string &tableFile) const override;
};

// The memo file name of a table: its name with the given extension.
std::string QdMemoFileName(const std::string &tableFile, const std::string &extension);
// The memo extension (".dbt" or ".fpt") in the letter case of the table's
// own extension: upper case beside ".DBF", lower case beside ".dbf" (and
// beside any extension holding a lower-case letter).
std::string QdMemoExtension(const std::string &tableFile, bool fox);
