// TVyBaseTable: the attribute table of a layer as the rest of the system
// sees it (record n of a layer is row n of its table). The operations
// follow the table engine library's functions one for one, so that a
// table can be backed by a library handle; the DBF-backed table forwards
// them. A few operations add behaviour of their own (dates, the record
// number field, memo streams, file operations, field copy), and the
// field-alias file ".VF2" gives fields a second name for queries.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class TVyBaseGIS;
class TVyStream;

class TVyBaseTable {
public:
    // Keeps gis; loads the alias file named like fileName with ".VF2" when
    // fileName has a folder part and that file exists.
    TVyBaseTable(TVyBaseGIS *gis, const QString &fileName, bool readWrite, bool shared);
    explicit TVyBaseTable(TVyBaseGIS *gis);
    virtual ~TVyBaseTable() = default;
    TVyBaseTable(const TVyBaseTable &) = delete;
    TVyBaseTable &operator=(const TVyBaseTable &) = delete;

    // ---- mirrors of the library functions
    virtual bool GetActive() = 0;
    virtual int32_t GetRecNo() = 0;
    virtual void SetActive(bool value) = 0;
    virtual void SetRecNo(int32_t recno) = 0;
    // Appends a row, writes recno into a field named "UID" when there is
    // one, then posts the row.
    virtual void Append(int32_t recno);
    virtual bool BOF() = 0;
    // Dates as day numbers from 30 December 1899; 0 is the blank date.
    virtual double DateGet(const QString &fieldName);
    virtual double DateGetN(int fieldNo);
    virtual void DatePut(const QString &fieldName, double date);
    virtual void DatePutN(int fieldNo, double date);
    // Creates fileName with ".dbf" (table type 3, no password) from field
    // definitions "NAME;T;len;dec", one per line.
    virtual int CreateTable(const QString &fileName, const QStringList &fields);
    virtual bool DropIndexFile(const QString &fileName);
    virtual int DeleteTableFiles(const QString &baseName);
    virtual int RenameTableFiles(const QString &oldBase, const QString &newBase);
    virtual bool TableExists(const QString &fileName);
    // The rows of the table file named like fileName beyond its first count
    // rows. With cut, they are cut off (the header's row count, the
    // end-of-file mark and the file's length together, so that every reader
    // sees the same rows) when they are what an add stopped before its
    // record was counted leaves: whole rows, at most the end-of-file mark
    // after them, and a header that counts count rows or these rows too.
    // Answers the number of rows dropped (0: none, a shorter table, or no
    // cut asked). Anything else beyond count, and a header that counts rows
    // the file does not hold (checked with or without cut), raises
    // EVyFileError naming the file, which is left as it is; so does a file
    // that cannot be read or written. The header's other fields must have
    // passed the table engine's checks (the layer opens the table first).
    virtual int32_t DropRowsBeyond(const QString &fileName, int32_t count, bool cut);
    // Whether the table file named like fileName holds a row: one its
    // header counts, or a whole row after the header. False when there is
    // no such file or its header cannot be read (the table engine judges
    // such a file when the table is opened).
    virtual bool HoldsRows(const QString &fileName);
    virtual void Delete() = 0;
    virtual bool Deleted() = 0;
    virtual void Edit() = 0;
    virtual bool Eof() = 0;  // the library's EOF
    virtual QString Field(int fieldNo) = 0;
    virtual int FieldCount() = 0;
    virtual int FieldDec(int fieldNo) = 0;
    virtual QString FieldGet(const QString &fieldName) = 0;
    virtual QString FieldGetN(int fieldNo) = 0;
    virtual int FieldLen(int fieldNo) = 0;
    // 0 when there is no such field.
    virtual int FieldNo(const QString &fieldName) = 0;
    virtual void FieldPut(const QString &fieldName, const QString &text) = 0;
    virtual void FieldPutN(int fieldNo, const QString &text) = 0;
    virtual QString FieldType(int fieldNo) = 0;
    virtual bool Find(const QString &key, bool exact, bool nearest) = 0;
    virtual void First() = 0;
    virtual double FloatGet(const QString &fieldName) = 0;
    virtual double FloatGetN(int fieldNo) = 0;
    virtual void FloatPut(const QString &fieldName, double value) = 0;
    virtual void FloatPutN(int fieldNo, double value) = 0;
    virtual void FlushDBF() = 0;
    // Whether this object has written to its table (a row, a deletion
    // mark, a pack, an index, a memo) since it opened or since its last
    // FlushDBF: a table nobody wrote has nothing to flush and keeps its
    // header as it is. Objects that do not keep track answer true.
    virtual bool WrittenSinceFlush() { return true; }
    virtual void Go(int32_t recno) = 0;
    // 0 without asking the library when no file of that name exists.
    virtual int Index(const QString &indexFileName, const QString &tag);
    virtual bool IndexAscending(int indexNo) = 0;
    virtual int IndexCount() = 0;
    virtual QString IndexExpression(int indexNo) = 0;
    virtual QString IndexFilter(int indexNo) = 0;
    // Deletes any file named indexFileName first.
    virtual void IndexOn(const QString &indexFileName, const QString &tag, const QString &key,
                         const QString &filter, uint8_t unique, uint8_t sortOrder);
    virtual QString IndexTagName(int indexNo) = 0;
    virtual bool IndexUnique(int indexNo) = 0;
    virtual int32_t IntegerGet(const QString &fieldName) = 0;
    virtual int32_t IntegerGetN(int fieldNo) = 0;
    virtual void IntegerPut(const QString &fieldName, int32_t value) = 0;
    virtual void IntegerPutN(int fieldNo, int32_t value) = 0;
    virtual void Last() = 0;
    virtual bool LogicGet(const QString &fieldName) = 0;
    virtual bool LogicGetN(int fieldNo) = 0;
    virtual void LogicPut(const QString &fieldName, bool value) = 0;
    virtual void LogicPutN(int fieldNo, bool value) = 0;
    // Appends the memo's bytes to stream and rewinds it.
    virtual void MemoLoad(const QString &fieldName, TVyStream &stream);
    virtual void MemoLoadN(int fieldNo, TVyStream &stream);
    // Stores the bytes of stream from its position to its end.
    virtual void MemoSave(const QString &fieldName, TVyStream &stream);
    virtual void MemoSaveN(int fieldNo, TVyStream &stream);
    virtual int32_t MemoSize(const QString &fieldName) = 0;
    virtual int32_t MemoSizeN(int fieldNo) = 0;
    virtual void Next() = 0;
    virtual void Pack() = 0;
    virtual void Post() = 0;
    virtual void Prior() = 0;
    virtual void Recall() = 0;
    virtual int32_t RecordCount() = 0;
    virtual void Refresh() = 0;
    virtual void Reindex() = 0;
    virtual void SetTagTo(const QString &tag) = 0;
    virtual void SetUseDeleted(bool value) = 0;
    virtual QString StringGet(const QString &fieldName) = 0;
    virtual QString StringGetN(int fieldNo) = 0;
    virtual void StringPut(const QString &fieldName, const QString &text) = 0;
    virtual void StringPutN(int fieldNo, const QString &text) = 0;
    virtual void Zap() = 0;

    // ---- non-virtual operations
    // The field whose alias (text after the first "=" of an alias line)
    // equals alias without regard to case; -1 when none does.
    int FieldNoByAlias(const QString &alias);
    // Copies one field of source's current row into this table's current
    // row (the caller edits and posts); nothing when a field number is 0.
    void CopyField(TVyBaseTable &source, int sourceFieldNo, int targetFieldNo);

    TVyBaseGIS *GIS() const { return gis_; }
    const QStringList &Aliases() const { return aliases_; }

protected:
    // The library calls the operations above are built on.
    virtual void LibAppend() = 0;
    virtual int CreateDBF(const QString &fileName, const QString &password, int tableType,
                          const QString &fieldList) = 0;
    virtual int LibIndex(const QString &indexFileName, const QString &tag) = 0;
    virtual void LibIndexOn(const QString &indexFileName, const QString &tag, const QString &key,
                            const QString &filter, uint8_t unique, uint8_t sortOrder) = 0;
    // Reads at most size bytes of the memo into buffer; answers the count.
    virtual int32_t LibMemoLoadN(int fieldNo, char *buffer, int32_t size) = 0;
    virtual void LibMemoSaveN(int fieldNo, const char *buffer, int32_t size) = 0;

private:
    TVyBaseGIS *gis_ = nullptr;
    QStringList aliases_;
};

// The alias file of a table file: fileName with the extension ".VF2".
QString FieldAliasFileName(const QString &fileName);
