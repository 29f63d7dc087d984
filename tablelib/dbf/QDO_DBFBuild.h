#pragma once
// Builders of new empty tables: a list of field descriptors written as a
// table file (and an empty memo file when a memo field is present).
// QDO_DBFBuild makes dBase III tables (memo version 83h, ".DBT"),
// QDO_DB4Build dBase IV (8Bh, ".DBT"), QDO_DBFoxBuild FoxPro (F5h, ".fpt").
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QDO_DBFBuild {
public:
    explicit QDO_DBFBuild(const std::string &fileName);
    // Writes the table when that was not done before; errors are swallowed
    // here, call Write() to see them.
    virtual ~QDO_DBFBuild();
    QDO_DBFBuild(const QDO_DBFBuild &) = delete;
    QDO_DBFBuild &operator=(const QDO_DBFBuild &) = delete;

    // Length and decimals must each fit a byte after the type's rules
    // (std::out_of_range otherwise). An empty name is ignored.
    void AddField(const std::string &name, char type, int length, int decimals);
    // Creates the table file and, when needed, its memo file.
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
    virtual void writeMemoFile(const std::string &tableFile) const;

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
    void writeMemoFile(const std::string &tableFile) const override;
};

class QDO_DBFoxBuild : public QDO_DBFBuild {
public:
    explicit QDO_DBFoxBuild(const std::string &fileName);

protected:
    void writeMemoFile(const std::string &tableFile) const override;
};

// The memo file name of a table: its name with the given extension.
std::string QdMemoFileName(const std::string &tableFile, const std::string &extension);
