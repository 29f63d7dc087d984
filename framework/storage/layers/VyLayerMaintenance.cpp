// TVyLayer over many records at once: pack, zap, recount, extents,
// filters of record numbers and the drawing-order moves.
//
// Pack never touches the old files until the new set is complete: it
// writes "<folder>/PAK<layer><random>.VD2/.VX2" (<layer>: a digest of the
// layer's name), syncs them and marks the attribute rows of the records
// that do not survive deleted; records the temporary name in FileName +
// ".PK2" (the commit point, written through a temporary file and a
// rename), renames the new files over the old ones, removes the ".RX2"
// (rebuilt on open), packs the attribute table and finally removes the
// ".PK2". A process killed before the ".PK2" exists leaves the old set and
// temporary files that the next writable open removes; one killed after it
// leaves a ".PK2" that the next writable open completes. The pack holds the
// layer's locks exclusively throughout, on the old ".VD2" and on the new
// one before it is renamed into place. The step numbers given to
// PackStepHook:
//   1 temporary name reserved        5 ".VX2" renamed over the old one
//   2 first record copied            6 ".VD2" renamed over the old one
//   3 new set written and synced     7 ".RX2" removed
//   4 ".PK2" written                 8 table packed, ".PK2" removed
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/languages/gis/VyMainExpr.h"
#include "framework/languages/gis/VySpatialQueries.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyScopeExit.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyLayerHost.h"
#include "framework/model/spatial/RTree.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyReporter.h"
#include "framework/model/system/VySaveFile.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/storage/MemRTree.h"
#include "framework/storage/VyRTree.h"
#include "framework/storage/layers/VyLayer.h"
#include "framework/storage/layers/VyLayerError.h"
#include "framework/storage/layers/VyLayerFilterExpr.h"
#include "framework/storage/layers/VyLayerLock.h"

namespace {

constexpr const char *SCannotOpenExclusive = "Cannot open file in exclusive mode !";
constexpr const char *SFilterActive = "A filter is active";
constexpr int16_t PackedIndexFileID = 8203;

QString Ext(const QString &base, const char *ext)
{
    return base + QLatin1String(ext);
}

void Step(int n)
{
    if (TVyLayer::PackStepHook) TVyLayer::PackStepHook(n);
}

// True when every point of the entity lies within +-1e100 on both axes.
bool PointsInRange(const TVyEntity &e)
{
    const TVyVector &v = e.Points();
    for (int32_t i = 0; i < v.Count(); ++i) {
        const TVyPoint &p = v.GetPoint(i);
        if (!(std::fabs(p.X) <= 1e100 && std::fabs(p.Y) <= 1e100)) return false;
    }
    return true;
}

void SyncPath(const QString &path, bool directory)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          directory ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// rename(2): replaces the target in one step.
void RenameOver(const QString &from, const QString &to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw EVyFileError(QStringLiteral("Cannot rename file %1 to %2: %3")
                               .arg(from, to, QString::fromLocal8Bit(std::strerror(errno)))
                               .toStdString());
}

// Removes the reservation file of a temporary name and its layer files.
void RemoveTemporarySet(const QString &tempBase)
{
    for (const char *e : {"", ".VD2", ".VX2", ".RX2"}) QFile::remove(Ext(tempBase, e));
}

void PutI32(char *p, int32_t v)
{
    std::memcpy(p, &v, 4);
}

// A write of the pack's new files that failed, naming the file and the
// system's reason ("No space left on device", "File too large", ...).
[[noreturn]] void RaiseWriteFailed(const QString &fileName, int error)
{
    throw EVyFileError(QStringLiteral("Cannot write file %1: %2")
                           .arg(fileName, QString::fromLocal8Bit(std::strerror(error)))
                           .toStdString());
}

// Writes bytes at offset of the open file f with the system's own calls
// (not through Qt's buffer, whose short writes lose their reason).
void PutAt(QFile &f, const QByteArray &bytes, int64_t offset)
{
    const char *p = bytes.constData();
    int64_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::pwrite(f.handle(), p, size_t(left), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) RaiseWriteFailed(f.fileName(), n < 0 ? errno : EIO);
        p += n;
        left -= n;
        offset += n;
    }
}

// Appends to a new file of the pack through a buffer of its own.
class TPackAppender {
public:
    explicit TPackAppender(QFile &f) : f_(f) {}
    void Put(const QByteArray &bytes)
    {
        buffer_ += bytes;
        if (buffer_.size() >= (1 << 20)) Flush();
    }
    void Flush()
    {
        PutAt(f_, buffer_, at_);
        at_ += buffer_.size();
        buffer_.clear();
    }
    // Flushed, then pushed to the disk.
    void Sync()
    {
        Flush();
        if (::fsync(f_.handle()) != 0) RaiseWriteFailed(f_.fileName(), errno);
    }

private:
    QFile &f_;
    QByteArray buffer_;
    int64_t at_ = 0;
};

}  // namespace

// ---------------------------------------------------------------- recovery

QString TVyLayer::PackPrefix() const
{
    const QByteArray name = QFileInfo(FileName()).fileName().toUtf8();
    return QStringLiteral("PAK") +
           QString::fromLatin1(
               QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(12));
}

void TVyLayer::RemoveStalePackFiles()
{
    const QDir folder = QFileInfo(FileName()).absoluteDir();
    for (const QString &entry : folder.entryList({PackPrefix() + QLatin1Char('*')}, QDir::Files))
        QFile::remove(folder.filePath(entry));
}

void TVyLayer::RecoverInterruptedPack()
{
    const QString marker = Ext(FileName(), ".PK2");
    if (!QFileInfo::exists(marker)) return;
    QFile m(marker);
    if (!m.open(QIODevice::ReadOnly))
        throw EVyFileError(QStringLiteral("Cannot open file %1").arg(marker).toStdString());
    const QString name = QString::fromLatin1(m.read(64)).trimmed();
    m.close();
    // The marker names a file of the layer's own folder, nothing else.
    static const QRegularExpression valid(QStringLiteral("^PAK[A-Za-z0-9_]{1,32}$"));
    if (!valid.match(name).hasMatch()) RaiseLayerCorrupted(marker);
    const QString tempBase = QFileInfo(FileName()).absoluteDir().filePath(name);
    // Until the ".PK2" is gone, the files beside it may be a mix of both sets.
    if (ReadOnly())
        throw EVyLayerError(QStringLiteral("%1: an interrupted pack must be completed by opening "
                                           "the layer with write access")
                                .arg(FileName())
                                .toStdString());
    FinishPack(tempBase);
}

void TVyLayer::FinishPack(const QString &tempBase)
{
    const QString folder = QFileInfo(FileName()).absolutePath();
    if (QFileInfo::exists(Ext(tempBase, ".VX2")))
        RenameOver(Ext(tempBase, ".VX2"), Ext(FileName(), ".VX2"));
    Step(5);
    if (QFileInfo::exists(Ext(tempBase, ".VD2")))
        RenameOver(Ext(tempBase, ".VD2"), Ext(FileName(), ".VD2"));
    Step(6);
    QFile::remove(Ext(FileName(), ".RX2"));
    Step(7);
    SyncPath(folder, true);
    // The rows of the records that did not survive were marked deleted
    // before the commit point; packing the table drops them, so that row n
    // is the row of record n again, and "UID" holds the record number.
    TVyBaseTable *table = GetDBTable();
    std::unique_ptr<TVyBaseTable> own;
    const TVyTableClass *cls = DefaultTableClass();
    if (!table && cls && cls->CreateWithoutFile(HostMap())->TableExists(FileName())) {
        own = cls->Create(HostMap(), FileName(), true, false);  // a pack needs it exclusively
        table = own.get();
    }
    if (table) {
        table->SetTagTo(QString());
        table->Pack();
        const int uid = table->FieldNo(QStringLiteral("UID"));
        if (uid > 0)
            for (int32_t n = 1; n <= table->RecordCount(); ++n) {
                table->SetRecNo(n);
                if (table->IntegerGetN(uid) == n) continue;
                table->Edit();
                table->IntegerPutN(uid, n);
                table->Post();
            }
        table->FlushDBF();
    }
    own.reset();
    QFile::remove(Ext(FileName(), ".PK2"));
    Step(8);
    RemoveTemporarySet(tempBase);
}

// ---------------------------------------------------------------- pack and zap

void TVyLayer::RequireExclusive(bool interactive)
{
    Open();
    // The open byte, taken exclusively on this handle's own descriptor; it
    // stays so until the pack reopens the layer (or gives up).
    if (data_.isOpen() && LayerLockOpenExclusive(data_.handle(), true)) return;
    if (interactive) ReportFailure(QString::fromLatin1(SCannotOpenExclusive));
    throw EVyLayerError(SCannotOpenExclusive);
}

void TVyLayer::Pack(bool interactive)
{
    if (ReadOnly() || Locked()) return;
    CancelFilter();
    RequireExclusive(interactive);
    Open();
    if (!data_.isOpen() || !index_.isOpen() || header_.RecordCount() == 0) return;
    // Slots may be marked deleted below without their tree entries going.
    MarkTreeChanging();
    TVyBaseTable *table = GetDBTable();
    if (table) table->SetTagTo(QString());
    bool found = false;
    for (int32_t i = 1; i <= header_.RecordCount() && !found; ++i) {
        try {
            if (!ReadSlot(i).Deleted) continue;
            if (table && table->RecordCount() < i) break;
            if (table) {
                table->SetRecNo(i);
                if (!table->Deleted()) table->Delete();
            }
            found = true;
        } catch (const EVyError &) {
            // An unreadable slot is passed over here; the copy counts it.
        }
    }
    if (table) {
        for (int32_t i = 1; i <= header_.RecordCount() && i <= table->RecordCount(); ++i) {
            try {
                table->SetRecNo(i);
                TSlot s = ReadSlot(i);
                if (table->Deleted() && !s.Deleted) {
                    s.Deleted = 1;
                    WriteSlot(i, s);
                    found = true;
                }
            } catch (const EVyError &) {
                // A record that cannot be read is counted by the copy.
            }
        }
    }
    if (interactive && !found &&
        ReportToUser(QStringLiteral("There are no deleted entities. Do you wish to\r\n"
                                    "continue to do an evaluation of this file ?"),
                     QStringLiteral("Confirm"), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        LayerLockOpenExclusive(data_.handle(), false);
        return;
    }
    try {
        PackFiles(interactive);
    } catch (...) {
        if (data_.isOpen()) LayerLockOpenExclusive(data_.handle(), false);
        throw;
    }
}

void TVyLayer::PackFiles(bool interactive)
{
    const QString folder = QFileInfo(FileName()).absolutePath();
    QByteArray templ =
        QFile::encodeName(folder + QLatin1Char('/') + PackPrefix() + QStringLiteral("XXXXXX"));
    const int fd = ::mkstemp(templ.data());
    if (fd < 0)
        throw EVyFileError(QStringLiteral("Cannot create a temporary file in %1: %2")
                               .arg(folder, QString::fromLocal8Bit(std::strerror(errno)))
                               .toStdString());
    ::close(fd);
    const QString tempBase = QFile::decodeName(templ);
    Step(1);

    const int32_t count = header_.RecordCount();
    int32_t copied = 0, damaged = 0;
    std::vector<int32_t> dropped;  // old record numbers that do not survive
    // The new ".VD2", locked as the layer before it is renamed into place.
    QFile nd(Ext(tempBase, ".VD2"));
    try {
        QFile nx(Ext(tempBase, ".VX2"));
        for (QFile *f : {&nd, &nx})
            if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw EVyFileError(QStringLiteral("Cannot create file %1: %2")
                                       .arg(f->fileName(), f->errorString())
                                       .toStdString());
        TPackAppender dataOut(nd), indexOut(nx);
        TVyLayerHeader h = header_;
        h.SetRecordCount(0);
        dataOut.Put(QByteArray(reinterpret_cast<const char *>(h.Bytes.data()), h.Size));
        indexOut.Put(QByteArray(SlotSize, '\0'));
        int64_t end = TVyLayerHeader::Size;
        const int64_t dataSize = data_.size();
        for (int32_t i = 1; i <= count; ++i) {
            try {
                const TSlot s = ReadSlot(i);
                if (s.Deleted) {
                    dropped.push_back(i);
                    continue;
                }
                if (s.Offset >= dataSize) throw EVyLayerError("record outside the data file");
                std::unique_ptr<TVyEntity> e = ReadRecord(s, nullptr);
                if (!PointsInRange(*e)) {  // dropped without a message
                    dropped.push_back(i);
                    continue;
                }
                TVyMemoryStream rs;
                e->SaveToStream(rs);
                const QByteArray rec = rs.ToByteArray();
                const int64_t recEnd = end + 6 + rec.size();
                if (recEnd > INT32_MAX) RaiseWriteFailed(nd.fileName(), EFBIG);
                QByteArray full(6, '\0');
                PutI32(full.data(), int32_t(recEnd));
                full[5] = char(s.Kind);
                dataOut.Put(full + rec);
                QByteArray slot(SlotSize, '\0');
                PutI32(slot.data(), int32_t(end));
                slot[4] = char(s.Kind);
                std::memcpy(slot.data() + 5, &s.Extent, sizeof(TVyRect));
                indexOut.Put(slot);
                end = recEnd;
                ++copied;
                if (copied == 1) Step(2);
            } catch (const EVyFileError &) {
                throw;  // the new files: the pack fails
            } catch (const EVyError &) {
                ++damaged;
                dropped.push_back(i);
            }
        }
        h.SetRecordCount(copied);
        h.SetLastEntityID(header_.LastEntityID());
        dataOut.Flush();
        PutAt(nd, QByteArray(reinterpret_cast<const char *>(h.Bytes.data()), h.Size), 0);
        QByteArray ih(8, '\0');
        const int16_t version = TVyLayerHeader::LayerVersion;
        std::memcpy(ih.data(), &PackedIndexFileID, 2);
        std::memcpy(ih.data() + 2, &version, 2);
        PutI32(ih.data() + 4, copied);
        indexOut.Flush();
        PutAt(nx, ih, 0);
        dataOut.Sync();
        indexOut.Sync();
        nx.close();
        SyncPath(folder, true);
        if (!LayerLockWrite(nd.handle()) || !LayerLockOpenExclusive(nd.handle(), true))
            throw EVyFileError(
                QStringLiteral("Cannot open file %1").arg(nd.fileName()).toStdString());
        // The rows of the records that do not survive (and any row beyond
        // the count) are marked deleted before the commit point.
        if (TVyBaseTable *table = GetDBTable()) {
            table->SetTagTo(QString());
            for (int32_t r : dropped) {
                if (r > table->RecordCount()) break;
                table->SetRecNo(r);
                if (!table->Deleted()) table->Delete();
            }
            for (int32_t r = count + 1; r <= table->RecordCount(); ++r) {
                table->SetRecNo(r);
                if (!table->Deleted()) table->Delete();
            }
            table->FlushDBF();
        }
        Step(3);

        // The commit point.
        QSaveFile m(Ext(FileName(), ".PK2"));
        QString reason;
        if (!m.open(QIODevice::WriteOnly) ||
            m.write(QFileInfo(tempBase).fileName().toLatin1()) < 0 || !CommitSaveFile(m, &reason))
            throw EVyFileError(
                QStringLiteral("Cannot create file %1: %2")
                    .arg(Ext(FileName(), ".PK2"), reason.isEmpty() ? m.errorString() : reason)
                    .toStdString());
        SyncPath(folder, true);
        Step(4);
    } catch (...) {
        RemoveTemporarySet(tempBase);
        throw;
    }

    // From here on the new set is the layer; what is left undone is
    // finished by the next open. The old ".VD2" stays locked through a
    // second descriptor of this handle until the new one is open.
    const int keep = ::dup(data_.handle());
    SetModified(false);
    DoClose();
    for (const char *e : {".VX2", ".VD2"})
        QFile::setPermissions(Ext(tempBase, e), QFile::permissions(Ext(FileName(), e)));
    try {
        FinishPack(tempBase);
    } catch (...) {
        nd.close();
        if (keep >= 0) ::close(keep);
        throw;
    }
    nd.close();
    if (damaged > 0)
        ReportToUser(QStringLiteral("Cannot recover %1 damaged records").arg(damaged),
                     QStringLiteral("Warning"), MB_OK | MB_ICONINFORMATION);
    try {
        DoOpen();
    } catch (const std::exception &e) {
        if (keep >= 0) ::close(keep);
        ReportFailure(QString::fromStdString(e.what()));
        throw;
    }
    if (keep >= 0) ::close(keep);
    (void)interactive;
    RecordsRenumbered();
}

void TVyLayer::Zap()
{
    if (ReadOnly() || Locked()) return;
    CancelFilter();
    RequireExclusive(false);  // before any slot changes
    Open();
    if (!index_.isOpen()) return;
    MarkTreeChanging();
    for (int32_t r = 1; r <= header_.RecordCount(); ++r) {
        TSlot s = ReadSlot(r);
        if (s.Deleted) continue;
        s.Deleted = 1;
        WriteSlot(r, s);
    }
    Pack(false);
}

bool TVyLayer::RecountAndHasDeleted()
{
    if (!index_.isOpen()) return false;
    FlushBatch();
    const int64_t slotCount = index_.size() / SlotSize - 1;
    header_.SetRecordCount(int32_t(std::clamp<int64_t>(slotCount, 0, INT32_MAX)));
    cachedRecno_ = 0;
    for (int32_t r = 1; r <= header_.RecordCount(); ++r)
        if (ReadSlot(r).Deleted) return true;
    return false;
}

void TVyLayer::RecalculateExtension(TVyRect &rect)
{
    if (filtered_) throw EVyError(SFilterActive);
    if (ReadOnly()) return;
    Open();
    rect = EmptyRect;
    for (int32_t r = 1; r <= header_.RecordCount(); ++r) {
        const TSlot s = ReadSlot(r);
        if (s.Deleted) continue;
        rect = {std::min(rect.X1, s.Extent.X1), std::min(rect.Y1, s.Extent.Y1),
                std::max(rect.X2, s.Extent.X2), std::max(rect.Y2, s.Extent.Y2)};
    }
    header_.SetExtension(rect);
    MarkModified();
    if (AutoFlush) WriteHeaders(true);
}

void TVyLayer::RecalculateExtensionFromEntities(TVyRect &rect)
{
    if (filtered_) throw EVyError(SFilterActive);
    if (ReadOnly()) return;
    Open();
    if (!index_.isOpen()) return;
    rect = EmptyRect;
    const auto grow = [&rect](const TVyRect &b) {
        rect = {std::min(rect.X1, b.X1), std::min(rect.Y1, b.Y1), std::max(rect.X2, b.X2),
                std::max(rect.Y2, b.Y2)};
    };
    for (int32_t r = 1; r <= header_.RecordCount(); ++r) {
        TSlot s = ReadSlot(r);
        if (s.Deleted) continue;
        std::unique_ptr<TVyEntity> e = ReadRecord(s, nullptr);
        e->UpdateExtension();
        // A kind-0 record takes the extent gathered so far.
        const TVyRect box = s.Kind == 0 ? rect : e->Extent();
        if (!(box == s.Extent)) {
            s.Extent = box;
            WriteSlot(r, s);
        }
        grow(box);
    }
    RebuildRTree();
    header_.SetExtension(rect);
    MarkModified();
    if (AutoFlush) WriteHeaders(true);
}

// The tree is built in memory and written out in one pass; a read-only
// layer keeps it in memory and writes nothing.
void TVyLayer::RebuildRTree()
{
    if (!data_.isOpen()) return;
    const bool inMemory = ReadOnly() || !index_.isOpen();
    RTree.reset();
    auto tree = std::make_unique<TMemRTree>(this);
    tree->CreateIndex(FileName());
    for (int32_t r = 1; r <= header_.RecordCount(); ++r) {
        const TSlot s = ReadSlot(r);
        if (!s.Deleted && s.Kind != 0) tree->Insert(s.Extent, r);
    }
    if (inMemory) {
        RTree = std::move(tree);
        return;
    }
    tree->SaveToFile(FileName());
    tree.reset();
    auto disk = std::make_unique<TVyRTree>(this, 0, rtOpenReadWrite);
    disk->Open(FileName(), rtOpenReadWrite);
    RTree = std::move(disk);
}

// ---------------------------------------------------------------- filters

void TVyLayer::CancelFilter()
{
    filter_.reset();
    filtered_ = false;
    filterPos_ = -1;
}

bool TVyLayer::FilterFirst()
{
    if (!filter_ || filter_->Count() == 0) return false;
    filterPos_ = 0;
    recno_ = (*filter_)[0];
    return true;
}

bool TVyLayer::FilterNext()
{
    if (!filter_ || filterPos_ + 1 >= filter_->Count()) return false;
    recno_ = (*filter_)[++filterPos_];
    return true;
}

bool TVyLayer::FilterLast()
{
    if (!filter_ || filter_->Count() == 0) return false;
    filterPos_ = filter_->Count() - 1;
    recno_ = (*filter_)[filterPos_];
    return true;
}

void TVyLayer::SetGraphicFilter(uint8_t searchMode, const TVyRect &rect)
{
    CancelFilter();
    if (!header_.Byte(TVyLayerHeader::oHasRTree) || !RTree || RTree->IsEmpty()) return;
    TVyRect ext;
    RTree->Extension(ext);
    if (RTreeBoxContains(rect, ext)) return;  // every record qualifies
    filter_ = std::make_unique<TVyIntegerList>();
    RTree->Search(searchMode, rect, true, header_.RecordCount(), *filter_);
    filtered_ = true;
    filterPos_ = -1;
    cachedRecno_ = 0;
}

bool TVyLayer::FilterBy(const std::function<bool(int32_t)> &keep,
                        const std::vector<int32_t> *records)
{
    auto list = std::make_unique<TVyIntegerList>();
    if (records) {
        for (const int32_t r : *records) {
            if (r < 1 || r > header_.RecordCount()) continue;
            SetRecno(r);
            if (!RecIsDeleted() && keep(r)) list->Add(r);
        }
    } else {
        for (First(); !Eof(); Next()) {
            const int32_t r = GetRecno();
            if (!RecIsDeleted() && keep(r)) list->Add(r);
        }
    }
    CancelFilter();
    if (list->Count() == 0) return false;
    filter_ = std::move(list);
    filtered_ = true;
    filterPos_ = -1;
    cachedRecno_ = 0;
    return true;
}

bool TVyLayer::SetFilterExpression(const QString &expression)
{
    if (filtered_) throw EVyError(SFilterActive);
    if (expression.trimmed().isEmpty()) {
        CancelFilter();
        return true;
    }
    std::unique_ptr<TVyMainExpr> expr = CompileLayerFilter(this, expression);
    StartBuffering();
    const TVyScopeExit endBuffering([this] { EndBuffering(); });
    // When every kept record must be found by a spatial query of this layer
    // (the query itself, or a part of an AND), the records that query
    // cannot find are false without reading their attributes.
    const TVyQueryExpr *required = RequiredQuery(*expr->Expression(), this);
    const std::vector<int32_t> candidates =
        required ? required->Candidates() : std::vector<int32_t>();
    const bool any = FilterBy([&](int32_t) { return LayerFilterHolds(*this, *expr); },
                              required ? &candidates : nullptr);
    if (any) OrderFilter(*expr);
    return any;
}

bool TVyLayer::FilterByEntity(TVyEntity *entity, int op, const QString &expression)
{
    if (filtered_) throw EVyError(SFilterActive);
    if (!entity) return false;
    std::unique_ptr<TVyMainExpr> expr;
    if (!expression.trimmed().isEmpty()) expr = CompileLayerFilter(this, expression);
    entity->UpdateExtension();
    SetGraphicFilter(0, entity->Extent());
    const bool any = FilterBy([&](int32_t r) {
        std::unique_ptr<TVyEntity> e = LoadEntityWithRecno(r);
        return e && e->SpatialRelation(*entity, op) && (!expr || LayerFilterHolds(*this, *expr));
    });
    if (any && expr) OrderFilter(*expr);
    return any;
}

// The ORDER BY step runs with the filter switched off.
void TVyLayer::OrderFilter(TVyMainExpr &expr)
{
    filtered_ = false;
    const TVyScopeExit back([this] {
        filtered_ = true;
        filterPos_ = -1;
        cachedRecno_ = 0;
    });
    OrderLayerFilter(*this, expr, *filter_);
}

// ---------------------------------------------------------------- drawing order

bool TVyLayer::OverlapSet(int32_t recno, std::vector<int32_t> &set, int &index)
{
    if (ReadOnly() || Locked() || !index_.isOpen() || !RTree || recno < 1 ||
        recno > header_.RecordCount())
        return false;
    const TSlot s = ReadSlot(recno);
    if (s.Deleted || s.Kind == 0) return false;
    RTree->Search(0, s.Extent, true, 100, set);
    const auto it = std::find(set.begin(), set.end(), recno);
    if (set.size() < 2 || it == set.end()) return false;
    index = int(it - set.begin());
    return true;
}

void TVyLayer::SwapRecords(int32_t a, int32_t b)
{
    const TSlot sa = ReadSlot(a), sb = ReadSlot(b);
    MarkTreeChanging();
    WriteSlot(a, sb);
    WriteSlot(b, sa);
    RTree->Update(sa.Extent, a, sb.Extent);
    RTree->Update(sb.Extent, b, sa.Extent);
    // The attribute rows travel with their records; "UID" stays the
    // record number of its row.
    TVyBaseTable *table = GetDBTable();
    if (!table || !header_.Byte(TVyLayerHeader::oHasTable) || !table->GetActive() ||
        std::max(a, b) > table->RecordCount())
        return;
    const int n = table->FieldCount();
    const int uid = table->FieldNo(QStringLiteral("UID"));
    QStringList rowA, rowB;
    table->SetRecNo(a);
    for (int f = 1; f <= n; ++f) rowA << table->FieldGetN(f);
    table->SetRecNo(b);
    for (int f = 1; f <= n; ++f) rowB << table->FieldGetN(f);
    table->SetRecNo(a);
    table->Edit();
    for (int f = 1; f <= n; ++f)
        if (f != uid) table->FieldPutN(f, rowB[f - 1]);
    table->Post();
    table->SetRecNo(b);
    table->Edit();
    for (int f = 1; f <= n; ++f)
        if (f != uid) table->FieldPutN(f, rowA[f - 1]);
    table->Post();
}

// how: 0 to the front, 1 to the back, 2 one forward, 3 one backward.
int32_t TVyLayer::Reorder(int32_t recno, int how)
{
    std::vector<int32_t> c;
    int i = 0;
    if (!OverlapSet(recno, c, i)) return 0;
    const int last = int(c.size()) - 1;
    int target = i;
    switch (how) {
    case 0: target = last; break;
    case 1: target = 0; break;
    case 2: target = i == last ? -1 : i + 1; break;
    default: target = i == 0 ? -1 : i - 1; break;
    }
    if (target < 0) return 0;
    if (target == i) return recno;
    const int dir = target > i ? 1 : -1;
    for (int j = i; j != target; j += dir) SwapRecords(c[size_t(j)], c[size_t(j + dir)]);
    cachedRecno_ = 0;
    MarkModified();
    if (AutoFlush) WriteHeaders(true);
    RecordsRenumbered();
    return c[size_t(target)];
}

int32_t TVyLayer::BringToFront(int32_t recno)
{
    return Reorder(recno, 0);
}

int32_t TVyLayer::SendToBack(int32_t recno)
{
    return Reorder(recno, 1);
}

int32_t TVyLayer::BringForward(int32_t recno)
{
    return Reorder(recno, 2);
}

int32_t TVyLayer::SendBackward(int32_t recno)
{
    return Reorder(recno, 3);
}
