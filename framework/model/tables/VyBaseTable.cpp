/*
 * Table operations layered over the table engine's Lib* calls: field aliases read from a .VF2 side
 * file, date and memo conversion, copying a field between tables, and file-level work on the .dbf,
 * .cdx and .fpt set. DropRowsBeyond and HoldsRows read the .dbf header directly: a four-byte
 * little-endian row count at byte 4, the header length at byte 8 and the record length at byte 10.
 */
#include "framework/model/tables/VyBaseTable.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <vector>

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/tables/VyTableDates.h"

namespace {
// Replaces the last suffix, or appends ext when there is none. Examples: "roads.shp" with ".dbf"
// gives "roads.dbf"; "a/b" gives "a/b.dbf"; "a/b.c.d" gives "a/b.c.dbf".
QString WithExtension(const QString &fileName, const char *ext)
{
    const QFileInfo info(fileName);
    const QString base =
        info.completeBaseName().isEmpty() && info.suffix().isEmpty()
            ? fileName
            : fileName.left(fileName.size() - info.fileName().size()) + info.completeBaseName();
    return base + QLatin1String(ext);
}

bool HasFolderPart(const QString &fileName)
{
    return fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'));
}

bool IsMemoType(const QString &type)
{
    // B, G and M are the field types handled as memos.
    return type == QLatin1String("B") || type == QLatin1String("G") || type == QLatin1String("M");
}

// The trimmed text read as a number; 0 when it is not one.
QString NumberText(const QString &text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    double value = 0;
    const char *end = bytes.constData() + bytes.size();
    // from_chars must consume every trimmed byte, so "12abc" or "" gives 0; to_chars then writes
    // the shortest form, so " 3.50 " becomes "3.5".
    auto [ptr, ec] = std::from_chars(bytes.constData(), end, value);
    if (ec != std::errc() || ptr != end) value = 0;
    char out[64];
    auto res = std::to_chars(out, out + sizeof out, value);
    return QString::fromLatin1(out, res.ptr - out);
}

// What a table file's header says of its rows.
struct TDbfRows {
    int64_t Stored = 0;        // the row count it keeps
    int64_t HeaderLength = 0;  // where the rows start
    int64_t RecordLength = 0;  // the length of a row
};

// Reads the header at the start of f; false when f is shorter than one.
bool ReadDbfRows(QFile &f, TDbfRows &rows)
{
    uint8_t h[32];
    // Fewer than 32 bytes cannot be a header.
    if (f.read(reinterpret_cast<char *>(h), 32) != 32) return false;
    rows.Stored =
        uint32_t(h[4]) | uint32_t(h[5]) << 8 | uint32_t(h[6]) << 16 | uint32_t(h[7]) << 24;
    // Two little-endian bytes each, while the row count above takes four.
    rows.HeaderLength = h[8] | h[9] << 8;
    rows.RecordLength = h[10] | h[11] << 8;
    return true;
}
}  // namespace

QString FieldAliasFileName(const QString &fileName)
{
    return WithExtension(fileName, ".VF2");
}

TVyBaseTable::TVyBaseTable(TVyBaseGIS *gis, const QString &fileName, bool, bool) : gis_(gis)
{
    // Only a name with a folder part loads aliases; a bare table name gets none.
    if (!HasFolderPart(fileName)) return;
    QFile file(FieldAliasFileName(fileName));
    if (!file.open(QIODevice::ReadOnly)) return;
    // The alias file is CP949 text with one alias per line; CR-LF endings are accepted and
    // trailing empty lines are dropped.
    const QString text = Cp949ToString(file.readAll());
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        aliases_.append(line);
    }
    while (!aliases_.isEmpty() && aliases_.last().isEmpty()) aliases_.removeLast();
}

TVyBaseTable::TVyBaseTable(TVyBaseGIS *gis) : gis_(gis) {}

void TVyBaseTable::Append(int32_t recno)
{
    LibAppend();
    const int uid = FieldNo(QStringLiteral("UID"));
    // Writes recno into UID only when the table has such a field, i.e. FieldNo answers a positive
    // number.
    if (uid > 0) IntegerPutN(uid, recno);
    Post();
}

double TVyBaseTable::DateGet(const QString &fieldName)
{
    const int n = FieldNo(fieldName);
    // An unknown field reads as day 0.
    return n > 0 ? DateGetN(n) : 0;
}

double TVyBaseTable::DateGetN(int fieldNo)
{
    // The field's text is turned into a day number; DatePut and DatePutN go the other way.
    return DateTextToDayNumber(FieldGetN(fieldNo));
}

void TVyBaseTable::DatePut(const QString &fieldName, double date)
{
    FieldPut(fieldName, DayNumberToDateText(date));
}

void TVyBaseTable::DatePutN(int fieldNo, double date)
{
    FieldPutN(fieldNo, DayNumberToDateText(date));
}

int TVyBaseTable::CreateTable(const QString &fileName, const QStringList &fields)
{
    QString list;
    // Each field line ends with a backslash, so the lines "a" and "b" become "a\b\".
    for (const QString &line : fields) list += line + QLatin1Char('\\');
    return CreateDBF(WithExtension(fileName, ".dbf"), QString(), 3, list);
}

bool TVyBaseTable::DropIndexFile(const QString &fileName)
{
    // The answer is true whether or not a .cdx existed or could be removed.
    QFile::remove(WithExtension(fileName, ".cdx"));
    return true;
}

int TVyBaseTable::DeleteTableFiles(const QString &baseName)
{
    // Unlike the other helpers, these take baseName without touching its extension: each extension
    // is appended as is, and the result is 1 whatever the removals did.
    for (const char *ext : {".dbf", ".cdx", ".fpt"}) QFile::remove(baseName + QLatin1String(ext));
    return 1;
}

int TVyBaseTable::RenameTableFiles(const QString &oldBase, const QString &newBase)
{
    for (const char *ext : {".dbf", ".cdx", ".fpt"}) {
        const QString from = oldBase + QLatin1String(ext);
        // A missing file of the set is skipped; a failed rename is not reported, and the result is
        // still 1.
        if (QFile::exists(from)) QFile::rename(from, newBase + QLatin1String(ext));
    }
    return 1;
}

bool TVyBaseTable::TableExists(const QString &fileName)
{
    return QFile::exists(WithExtension(fileName, ".dbf"));
}

int32_t TVyBaseTable::DropRowsBeyond(const QString &fileName, int32_t count, bool cut)
{
    QFile f(WithExtension(fileName, ".dbf"));
    const auto failed = [&f](const QString &reason) {
        return EVyFileError(
            QStringLiteral("Cannot write file %1: %2").arg(f.fileName(), reason).toStdString());
    };
    const auto leftAsItIs = [](const QString &what) {
        return EVyFileError((what + QStringLiteral("; the table is left as it is")).toStdString());
    };
    // A negative count or a table that cannot be opened gives 0 without reading anything.
    if (count < 0 || !f.open(QIODevice::ReadOnly)) return 0;  // no table: nothing to cut
    TDbfRows head;
    if (!ReadDbfRows(f, head)) return 0;  // not a table: left alone
    const int64_t stored = head.Stored, headerLength = head.HeaderLength,
                  recordLength = head.RecordLength;
    const int64_t size = f.size();
    // A header under 33 bytes, a zero record length or a header longer than the file means the
    // file is not laid out as a table, so it is left alone.
    if (headerLength < 33 || recordLength < 1 || headerLength > size) return 0;
    // Example: size 1098, header 97 and record length 100 give 10 rows and a tail of 1, the end
    // mark.
    const int64_t rows = (size - headerLength) / recordLength;
    const int64_t tail = (size - headerLength) % recordLength;
    // A reader that trusts the header's count would read past the end.
    if (stored > rows)
        throw leftAsItIs(QStringLiteral("Table Header for %1 is invalid: it counts %2 rows, but "
                                        "the file holds %3")
                             .arg(f.fileName())
                             .arg(stored)
                             .arg(rows));
    // Without cut the call only checks the header; when rows are already at or under count,
    // nothing is cut.
    if (!cut || rows <= count) return 0;
    char last = 0;
    // A one-byte tail is read to see whether it is the 0x1A end mark.
    if (tail == 1 && (!f.seek(size - 1) || f.read(&last, 1) != 1))
        throw leftAsItIs(QStringLiteral("Cannot read file %1").arg(f.fileName()));
    // The cut goes ahead only when the header counts at least count rows and the file ends on
    // whole rows or on one 0x1A byte; otherwise the extra rows are not treated as an interrupted
    // add, and an error is raised.
    if (stored < count || (tail != 0 && !(tail == 1 && last == 0x1A)))
        throw leftAsItIs(QStringLiteral("The rows of %1 beyond record %2 are not those of an "
                                        "unfinished add")
                             .arg(f.fileName())
                             .arg(count));
    f.close();
    // Opened for writing only after every check passed, so a refused cut never writes.
    if (!f.open(QIODevice::ReadWrite)) throw failed(f.errorString());
    // Example: header 97, record length 100 and count 8 give end 897; the file becomes 898 bytes,
    // ending in the 0x1A mark.
    const int64_t end = headerLength + int64_t(count) * recordLength;
    // The count first: a reader of the header sees count rows at once, and
    // a cut interrupted after it is made again by the next call.
    const uint8_t countBytes[4] = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16),
                                   uint8_t(count >> 24)};
    const char eof = 0x1A;
    // The flush puts the buffered count and mark into the file before resize shortens it to end +
    // 1; any failed step raises with the device's error.
    if (!f.seek(4) || f.write(reinterpret_cast<const char *>(countBytes), 4) != 4 || !f.seek(end) ||
        f.write(&eof, 1) != 1 || !f.flush() || !f.resize(end + 1))
        throw failed(f.errorString());
    // The number of rows cut: 10 rows kept down to 8 gives 2.
    return int32_t(rows - count);
}

bool TVyBaseTable::HoldsRows(const QString &fileName)
{
    QFile f(WithExtension(fileName, ".dbf"));
    TDbfRows head;
    if (!f.open(QIODevice::ReadOnly) || !ReadDbfRows(f, head)) return false;
    // Rows exist when the header counts some, or, with a plausible header, when the file has room
    // for at least one full record after it even though the count is 0.
    return head.Stored > 0 || (head.HeaderLength >= 33 && head.RecordLength >= 1 &&
                               f.size() - head.HeaderLength >= head.RecordLength);
}

int TVyBaseTable::Index(const QString &indexFileName, const QString &tag)
{
    // A missing index file gives 0 without calling the engine.
    if (!QFile::exists(indexFileName)) return 0;
    return LibIndex(indexFileName, tag);
}

void TVyBaseTable::IndexOn(const QString &indexFileName, const QString &tag, const QString &key,
                           const QString &filter, uint8_t unique, uint8_t sortOrder)
{
    // The old index file is removed first so the engine builds it afresh; whether the removal
    // worked is not checked.
    QFile::remove(indexFileName);
    LibIndexOn(indexFileName, tag, key, filter, unique, sortOrder);
}

void TVyBaseTable::MemoLoad(const QString &fieldName, TVyStream &stream)
{
    MemoLoadN(FieldNo(fieldName), stream);
}

void TVyBaseTable::MemoLoadN(int fieldNo, TVyStream &stream)
{
    // The buffer holds one byte more than the memo, and the engine's count is clamped to 0..size:
    // -1 writes nothing, and 120 for a 100-byte memo writes 100.
    const int32_t size = MemoSizeN(fieldNo);
    if (size > 0) {
        std::vector<char> buffer(size_t(size) + 1, 0);
        const int32_t got = LibMemoLoadN(fieldNo, buffer.data(), size + 1);
        const int32_t n = got < 0 ? 0 : (got > size ? size : got);
        // Appends at the stream's end, then rewinds so the caller reads from the start, also when
        // nothing was loaded.
        stream.Seek(0, soFromEnd);
        stream.WriteBuffer(buffer.data(), n);
    }
    stream.Seek(0, soFromBeginning);
}

void TVyBaseTable::MemoSave(const QString &fieldName, TVyStream &stream)
{
    MemoSaveN(FieldNo(fieldName), stream);
}

void TVyBaseTable::MemoSaveN(int fieldNo, TVyStream &stream)
{
    // Saves from the stream's current position to its end; the extra zero byte keeps the buffer
    // non-empty even for an empty stream.
    const int64_t n = stream.Remaining();
    std::vector<char> buffer(size_t(n) + 1, 0);
    stream.ReadBuffer(buffer.data(), n);
    LibMemoSaveN(fieldNo, buffer.data(), int32_t(n));
}

int TVyBaseTable::FieldNoByAlias(const QString &alias)
{
    // Alias lines read name=alias; the text after the first "=" is compared without case, the
    // first matching line wins, and -1 means no line matched.
    for (const QString &line : aliases_) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        if (line.mid(eq + 1).compare(alias, Qt::CaseInsensitive) == 0)
            return FieldNo(line.left(eq));
    }
    return -1;
}

void TVyBaseTable::CopyField(TVyBaseTable &source, int sourceFieldNo, int targetFieldNo)
{
    // Field number 0 on either side copies nothing.
    if (sourceFieldNo == 0 || targetFieldNo == 0) return;
    const QString t = FieldType(targetFieldNo);
    const QString s = source.FieldType(sourceFieldNo);
    // A memo target takes only a non-empty memo source; any other source leaves it unchanged.
    if (IsMemoType(t)) {
        if (IsMemoType(s) && source.MemoSizeN(sourceFieldNo) > 0) {
            TVyMemoryStream memo;
            source.MemoLoadN(sourceFieldNo, memo);
            // MemoSaveN reads from the current position, so the stream must be at its start here.
            memo.Seek(0, soFromBeginning);
            MemoSaveN(targetFieldNo, memo);
        }
    } else if (s == QLatin1String("C") && t != QLatin1String("C")) {
        FieldPutN(targetFieldNo, NumberText(source.StringGetN(sourceFieldNo)));
    } else {
        // In every other case the source's field text is copied as is.
        FieldPutN(targetFieldNo, source.FieldGetN(sourceFieldNo));
    }
}
