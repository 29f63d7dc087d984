/*
 * Wraps one table-engine handle behind the TVyBaseTable interface. Each method gets the bound
 * function table through Lib() and the handle through H() for reads or W() for calls that may
 * change the table. Names and texts go to the library as CP949 bytes and paths as local 8-bit
 * names, and answers come back through FromLib. W() sets written_, FlushDBF clears it once the
 * flush returns, and WrittenSinceFlush reports it. CreateDBF needs Lib() alone, so it also works
 * on a table built without a file.
 */
#include "framework/storage/tables/VyNATIVEDbfTable.h"

#include <QFile>
#include <QFileInfo>

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/storage/VyDbfLibrary.h"

namespace {

// Returns the bound function table. It raises EVyError with the library's missing message when the
// library is not loaded, so no method reaches an unbound pointer.
const VyDbfLibrary::Functions &Lib()
{
    const VyDbfLibrary &library = VyDbfLibrary::Instance();
    if (!library.Loaded()) throw EVyError(VyDbfLibrary::MissingMessage());
    return library.Api();
}

// fileName with its extension replaced by ext (added when it has none). An
// extension that is ext in another letter case stays as given: a table made
// on Windows may be "X.DBF" on disk, and the caller names the file it found.
QString WithExtension(const QString &fileName, const char *ext)
{
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    // The dot is searched in the bare file name, so a dot in a folder name is never taken for an
    // extension: "data.v2/roads" becomes "data.v2/roads.dbf".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // dot > 0 skips a leading dot, so ".roads" counts as a stem and becomes ".roads.dbf".
    if (dot > 0 && name.mid(dot).compare(QLatin1String(ext), Qt::CaseInsensitive) == 0)
        return fileName;
    const QString stem = dot > 0 ? name.left(dot) : name;
    // Keeps the folder part of fileName exactly as given and swaps only the name: "maps/roads.shp"
    // gives "maps/roads.dbf".
    return fileName.left(fileName.size() - name.size()) + stem + QLatin1String(ext);
}

QByteArray Text(const QString &text)
{
    // Field names, keys, tags, filters, passwords and field texts all cross to the library as
    // CP949 bytes.
    return StringToCp949(text);
}

QByteArray Path(const QString &fileName)
{
    // File names cross as local 8-bit names, unlike the texts, which use CP949.
    return QFile::encodeName(fileName);
}

QString FromLib(const char *text)
{
    // A null answer becomes an empty QString; any other answer is converted at once, before a
    // later call on the handle can replace it.
    return text ? Cp949ToString(QByteArray(text)) : QString();
}

}  // namespace

TVyNATIVEDbfTable::TVyNATIVEDbfTable(TVyBaseGIS *gis, const QString &fileName, bool readWrite,
                                     bool shared)
    : TVyBaseTable(gis, fileName, readWrite, shared)
{
    // "roads.shp" opens "roads.dbf", while "X.DBF" is opened under that name unchanged.
    const QByteArray path = Path(WithExtension(fileName, ".dbf"));
    // Opens with an empty password, and the two flags cross as 0 or 1. A null handle means the
    // library refused the file, so the constructor raises with the encoded path.
    handle_ = Lib().InitDBFTable(path.constData(), "", readWrite ? 1 : 0, shared ? 1 : 0);
    if (!handle_) throw EVyError("Cannot open table " + path.toStdString());
}

// Leaves handle_ null: every handle method then raises through H(), while CreateDBF still works.
TVyNATIVEDbfTable::TVyNATIVEDbfTable(TVyBaseGIS *gis) : TVyBaseTable(gis) {}

TVyNATIVEDbfTable::~TVyNATIVEDbfTable()
{
    const VyDbfLibrary &library = VyDbfLibrary::Instance();
    // Checks Loaded() itself instead of calling Lib(), which would raise inside the destructor.
    // Once the library is unloaded, the handle is dropped without a release call.
    if (handle_ && library.Loaded()) library.Api().ReleaseDBFTable.Pointer()(handle_);
}

const TVyTableClass &TVyNATIVEDbfTable::Class()
{
    return TVyTableClass::Of<TVyNATIVEDbfTable>();
}

TessHandle TVyNATIVEDbfTable::H() const
{
    // Lib() runs first, so a missing library is reported with the library's message rather than
    // "no open file", even on a table without a handle.
    Lib();
    if (!handle_) throw EVyError("The table has no open file");
    return handle_;
}

TessHandle TVyNATIVEDbfTable::W()
{
    TessHandle h = H();
    // The flag is set before the library call runs, so a call that then raises still counts as a
    // write.
    written_ = true;
    return h;
}

bool TVyNATIVEDbfTable::GetActive()
{
    // Boolean answers are compared with 0, so any nonzero library value reads as true.
    return Lib().GetActive(H()) != 0;
}

int32_t TVyNATIVEDbfTable::GetRecNo()
{
    return Lib().GetRecNo(H());
}

void TVyNATIVEDbfTable::SetActive(bool value)
{
    Lib().SetActive(H(), value ? 1 : 0);
}

void TVyNATIVEDbfTable::SetRecNo(int32_t recno)
{
    // Moving the record pointer (SetRecNo, Go, First, Last, Next, Prior) uses H() and leaves
    // written_ as it is.
    Lib().SetRecNo(H(), recno);
}

void TVyNATIVEDbfTable::LibAppend()
{
    Lib().Append(W());
}

bool TVyNATIVEDbfTable::BOF()
{
    return Lib().BOF(H()) != 0;
}

int TVyNATIVEDbfTable::CreateDBF(const QString &fileName, const QString &password, int tableType,
                                 const QString &fieldList)
{
    const QByteArray path = Path(fileName);
    // Uses no handle. The path goes as given, with no ".dbf" added. tableType crosses as one byte,
    // so only 0..255 arrive unchanged.
    return Lib().CreateDBF(path.constData(), Text(password).constData(), uint8_t(tableType),
                           Text(fieldList).constData());
}

void TVyNATIVEDbfTable::Delete()
{
    // Delete, Edit, Post, Pack, Recall, Reindex, Zap, Append and every Put take W(), so each marks
    // the table written; Edit does so even before anything is posted.
    Lib().Delete(W());
}

bool TVyNATIVEDbfTable::Deleted()
{
    return Lib().Deleted(H()) != 0;
}

void TVyNATIVEDbfTable::Edit()
{
    Lib().Edit(W());
}

bool TVyNATIVEDbfTable::Eof()
{
    return Lib().EOF_(H()) != 0;
}

QString TVyNATIVEDbfTable::Field(int fieldNo)
{
    // Field numbers reach the library unchanged; AppendTableFieldList counts them from 1.
    return FromLib(Lib().Field(H(), fieldNo));
}

int TVyNATIVEDbfTable::FieldCount()
{
    return Lib().FieldCount(H());
}

int TVyNATIVEDbfTable::FieldDec(int fieldNo)
{
    return Lib().FieldDec(H(), fieldNo);
}

QString TVyNATIVEDbfTable::FieldGet(const QString &fieldName)
{
    return FromLib(Lib().FieldGet(H(), Text(fieldName).constData()));
}

QString TVyNATIVEDbfTable::FieldGetN(int fieldNo)
{
    return FromLib(Lib().FieldGetN(H(), fieldNo));
}

int TVyNATIVEDbfTable::FieldLen(int fieldNo)
{
    return Lib().FieldLen(H(), fieldNo);
}

int TVyNATIVEDbfTable::FieldNo(const QString &fieldName)
{
    return Lib().FieldNo(H(), Text(fieldName).constData());
}

void TVyNATIVEDbfTable::FieldPut(const QString &fieldName, const QString &text)
{
    Lib().FieldPut(W(), Text(fieldName).constData(), Text(text).constData());
}

void TVyNATIVEDbfTable::FieldPutN(int fieldNo, const QString &text)
{
    Lib().FieldPutN(W(), fieldNo, Text(text).constData());
}

QString TVyNATIVEDbfTable::FieldType(int fieldNo)
{
    const uint8_t letter = Lib().FieldType(H(), fieldNo);
    // A zero letter gives an empty string; any other letter gives a one-character string, e.g. 'N'
    // gives "N".
    return letter ? QString(QChar(letter)) : QString();
}

bool TVyNATIVEDbfTable::Find(const QString &key, bool exact, bool nearest)
{
    // exact and nearest cross as 0 or 1; any nonzero answer means the key was found.
    return Lib().Find(H(), Text(key).constData(), exact ? 1 : 0, nearest ? 1 : 0) != 0;
}

void TVyNATIVEDbfTable::First()
{
    Lib().First(H());
}

double TVyNATIVEDbfTable::FloatGet(const QString &fieldName)
{
    return Lib().FloatGet(H(), Text(fieldName).constData());
}

double TVyNATIVEDbfTable::FloatGetN(int fieldNo)
{
    return Lib().FloatGetN(H(), fieldNo);
}

void TVyNATIVEDbfTable::FloatPut(const QString &fieldName, double value)
{
    Lib().FloatPut(W(), Text(fieldName).constData(), value);
}

void TVyNATIVEDbfTable::FloatPutN(int fieldNo, double value)
{
    Lib().FloatPutN(W(), fieldNo, value);
}

void TVyNATIVEDbfTable::FlushDBF()
{
    Lib().FlushDBF(H());
    // Cleared only after the library flush returns, so a flush that raises leaves the table marked
    // written.
    written_ = false;
}

bool TVyNATIVEDbfTable::WrittenSinceFlush()
{
    return written_;
}

void TVyNATIVEDbfTable::Go(int32_t recno)
{
    Lib().Go(H(), recno);
}

int TVyNATIVEDbfTable::LibIndex(const QString &indexFileName, const QString &tag)
{
    // The index file goes as a local 8-bit path and the tag as CP949. This opening call uses H()
    // and does not mark the table written.
    return Lib().Index(H(), Path(indexFileName).constData(), Text(tag).constData());
}

bool TVyNATIVEDbfTable::IndexAscending(int indexNo)
{
    return Lib().IndexAscending(H(), indexNo) != 0;
}

int TVyNATIVEDbfTable::IndexCount()
{
    return Lib().IndexCount(H());
}

QString TVyNATIVEDbfTable::IndexExpression(int indexNo)
{
    return FromLib(Lib().IndexExpression(H(), indexNo));
}

QString TVyNATIVEDbfTable::IndexFilter(int indexNo)
{
    return FromLib(Lib().IndexFilter(H(), indexNo));
}

void TVyNATIVEDbfTable::LibIndexOn(const QString &indexFileName, const QString &tag,
                                   const QString &key, const QString &filter, uint8_t unique,
                                   uint8_t sortOrder)
{
    // IndexOn counts as a write. unique and sortOrder pass through as raw bytes.
    Lib().IndexOn(W(), Path(indexFileName).constData(), Text(tag).constData(),
                  Text(key).constData(), Text(filter).constData(), unique, sortOrder);
}

QString TVyNATIVEDbfTable::IndexTagName(int indexNo)
{
    return FromLib(Lib().IndexTagName(H(), indexNo));
}

bool TVyNATIVEDbfTable::IndexUnique(int indexNo)
{
    return Lib().IndexUnique(H(), indexNo) != 0;
}

int32_t TVyNATIVEDbfTable::IntegerGet(const QString &fieldName)
{
    return Lib().IntegerGet(H(), Text(fieldName).constData());
}

// Widens the library's value to 64 bits, drops the high half and reads the rest as signed: 2^32 +
// 5 gives 5, and 0xFFFFFFFF gives -1.
int32_t TVyNATIVEDbfTable::IntegerGetN(int fieldNo)
{
    // The program keeps the low 32 bits.
    return int32_t(uint32_t(uint64_t(Lib().IntegerGetN(H(), fieldNo))));
}

void TVyNATIVEDbfTable::IntegerPut(const QString &fieldName, int32_t value)
{
    Lib().IntegerPut(W(), Text(fieldName).constData(), value);
}

void TVyNATIVEDbfTable::IntegerPutN(int fieldNo, int32_t value)
{
    Lib().IntegerPutN(W(), fieldNo, value);
}

void TVyNATIVEDbfTable::Last()
{
    Lib().Last(H());
}

bool TVyNATIVEDbfTable::LogicGet(const QString &fieldName)
{
    return Lib().LogicGet(H(), Text(fieldName).constData()) != 0;
}

bool TVyNATIVEDbfTable::LogicGetN(int fieldNo)
{
    return Lib().LogicGetN(H(), fieldNo) != 0;
}

void TVyNATIVEDbfTable::LogicPut(const QString &fieldName, bool value)
{
    Lib().LogicPut(W(), Text(fieldName).constData(), value ? 1 : 0);
}

void TVyNATIVEDbfTable::LogicPutN(int fieldNo, bool value)
{
    Lib().LogicPutN(W(), fieldNo, value ? 1 : 0);
}

int32_t TVyNATIVEDbfTable::LibMemoLoadN(int fieldNo, char *buffer, int32_t size)
{
    // got carries the buffer size in and the library's count out. A zero answer from MemoLoadN
    // returns 0 whatever got then holds.
    int32_t got = size;
    if (!Lib().MemoLoadN(H(), fieldNo, buffer, &got)) return 0;
    return got;
}

void TVyNATIVEDbfTable::LibMemoSaveN(int fieldNo, const char *buffer, int32_t size)
{
    // n is passed by address; whatever the library leaves in it is not used.
    int32_t n = size;
    Lib().MemoSaveN(W(), fieldNo, buffer, &n);
}

int32_t TVyNATIVEDbfTable::MemoSize(const QString &fieldName)
{
    return Lib().MemoSize(H(), Text(fieldName).constData());
}

int32_t TVyNATIVEDbfTable::MemoSizeN(int fieldNo)
{
    return Lib().MemoSizeN(H(), fieldNo);
}

void TVyNATIVEDbfTable::Next()
{
    Lib().Next(H());
}

void TVyNATIVEDbfTable::Pack()
{
    Lib().Pack(W());
}

void TVyNATIVEDbfTable::Post()
{
    Lib().Post(W());
}

void TVyNATIVEDbfTable::Prior()
{
    Lib().Prior(H());
}

void TVyNATIVEDbfTable::Recall()
{
    Lib().Recall(W());
}

int32_t TVyNATIVEDbfTable::RecordCount()
{
    return Lib().RecordCount(H());
}

void TVyNATIVEDbfTable::Refresh()
{
    Lib().Refresh(H());
}

void TVyNATIVEDbfTable::Reindex()
{
    Lib().Reindex(W());
}

void TVyNATIVEDbfTable::SetTagTo(const QString &tag)
{
    // Choosing a tag or the deleted-record setting uses H(), so neither marks the table written.
    Lib().SetTagTo(H(), Text(tag).constData());
}

void TVyNATIVEDbfTable::SetUseDeleted(bool value)
{
    Lib().SetUseDeleted(H(), value ? 1 : 0);
}

QString TVyNATIVEDbfTable::StringGet(const QString &fieldName)
{
    return FromLib(Lib().StringGet(H(), Text(fieldName).constData()));
}

QString TVyNATIVEDbfTable::StringGetN(int fieldNo)
{
    return FromLib(Lib().StringGetN(H(), fieldNo));
}

void TVyNATIVEDbfTable::StringPut(const QString &fieldName, const QString &text)
{
    Lib().StringPut(W(), Text(fieldName).constData(), Text(text).constData());
}

void TVyNATIVEDbfTable::StringPutN(int fieldNo, const QString &text)
{
    Lib().StringPutN(W(), fieldNo, Text(text).constData());
}

void TVyNATIVEDbfTable::Zap()
{
    Lib().Zap(W());
}
