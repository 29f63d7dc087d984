#include "framework/storage/layers/VyLayer.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <utility>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/layers/VyLayerHost.h"
#include "framework/model/system/VyReporter.h"
#include "framework/model/system/VySystem.h"
#include "framework/storage/MemRTree.h"
#include "framework/storage/VyRTree.h"
#include "framework/storage/layers/VyClosePolygonParts.h"
#include "framework/storage/layers/VyLayerError.h"
#include "framework/storage/layers/VyLayerInfo.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/storage/layers/VyLayerLock.h"

namespace {

constexpr int RecordPrefix = 6;  // end offset, deleted mark, kind

QString Ext(const QString &base, const char *ext)
{
    return base + QLatin1String(ext);
}

void PutI32(uint8_t *p, int32_t v)
{
    std::memcpy(p, &v, 4);
}

int32_t GetI32(const uint8_t *p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

QByteArray IndexHeaderBytes(int32_t count)
{
    QByteArray b(TVyLayer::SlotSize, '\0');
    auto *p = reinterpret_cast<uint8_t *>(b.data());
    const int16_t id = TVyLayer::IndexFileID, version = TVyLayerHeader::LayerVersion;
    std::memcpy(p, &id, 2);
    std::memcpy(p + 2, &version, 2);
    PutI32(p + 4, count);
    return b;
}

// The file holds other bytes at offset than buf (or fewer).
bool StoredBytesDiffer(QFile &f, const void *buf, int64_t size, int64_t offset)
{
    QByteArray stored(qsizetype(size), '\0');
    int64_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::pread(f.handle(), stored.data() + done, size_t(size - done), offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        done += n;
    }
    return std::memcmp(stored.constData(), buf, size_t(size)) != 0;
}

void AddStep(int n)
{
    if (TVyLayer::AddStepHook) TVyLayer::AddStepHook(n);
}

QByteArray EntityRecord(TVyEntity &entity)
{
    TVyMemoryStream s;
    entity.SaveToStream(s);
    return s.ToByteArray();
}

}  // namespace

TVyLayer::TVyLayer(TVyBaseLayers *layers, const QString &fileName) : TVyBaseLayer(layers, fileName)
{
    SetFileName(fileName);
    SetLayerInfo(std::make_unique<TVyLayerInfo>(this, header_));
}

TVyLayer::~TVyLayer()
{
    // Closing writes the header and ".VP2"; a failure here (its folder
    // gone, the disk full) cannot be raised from a destructor and goes to
    // the reporter; DoClose called directly raises it.
    try {
        Teardown();
    } catch (const std::exception &e) {
        ReportFailure(QString::fromUtf8(e.what()));
    }
}

bool TVyLayer::ReadOnly() const
{
    if (writeDenied_) return true;
    TVyLayerHost *gis = GIS();
    return gis && gis->IsReadOnly();
}

void TVyLayer::ReadAt(QFile &f, void *buf, int64_t size, int64_t offset)
{
    FlushBatch();
    if (offset < 0 || size < 0) RaiseLayerCorrupted(f.fileName());
    const TFileMap &map = &f == &data_ ? dataMap_ : &f == &index_ ? indexMap_ : TFileMap{};
    if (map.Bytes) {
        if (offset <= map.Size && size <= map.Size - offset) {
            std::memcpy(buf, map.Bytes + offset, size_t(size));
            return;
        }
        // Past the map's end: the file grew after it was mapped (another
        // handle appended). Read from the file; the next walk maps anew.
        mapsStale_ = true;
    }
    // One positioned read (no seek, no size query); what lies past the end
    // of the file is a damaged offset or count.
    auto *p = static_cast<char *>(buf);
    int64_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(f.handle(), p + done, size_t(size - done), offset + done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EVyStreamError(SStreamReadError);
        if (n == 0) RaiseLayerCorrupted(f.fileName());
        done += n;
    }
}

void TVyLayer::StartBuffering()
{
    FlushBatch();
    EndBuffering();
    // A kept map serves again without asking the file's size: the files
    // only grow while open (our own writes drop the maps), and a read past
    // a map's end goes to the file and has the next walk map it anew.
    auto mapFile = [this](QFile &f, TFileMap &kept, TFileMap &m) {
        if (!f.isOpen()) return;
        if (kept.Bytes && !mapsStale_) {
            m = kept;
            return;
        }
        const int64_t size = f.size();
        if (kept.Bytes && kept.Size != size) {
            f.unmap(kept.Bytes);
            kept = {};
        }
        if (!kept.Bytes && size > 0)
            if (uchar *bytes = f.map(0, size)) kept = {bytes, size};
        m = kept;
    };
    mapFile(data_, keptData_, dataMap_);
    mapFile(index_, keptIndex_, indexMap_);
    mapsStale_ = false;
}

void TVyLayer::EndBuffering()
{
    dataMap_ = {};
    indexMap_ = {};
}

void TVyLayer::ReleaseMaps()
{
    EndBuffering();
    if (keptData_.Bytes) data_.unmap(keptData_.Bytes);
    if (keptIndex_.Bytes) index_.unmap(keptIndex_.Bytes);
    keptData_ = {};
    keptIndex_ = {};
}

void TVyLayer::WriteAt(QFile &f, const void *buf, int64_t size, int64_t offset)
{
    FlushBatch();
    ReleaseMaps();
    // Flushed at once, so that positioned reads see it.
    if (!f.seek(offset) || f.write(static_cast<const char *>(buf), size) != size || !f.flush())
        throw EVyStreamError(SStreamWriteError);
}

void TVyLayer::CreateFiles(const QString &fileName, bool directPaint, uint8_t coordSystem,
                           uint8_t coordsUnits)
{
    CreateFiles(fileName, false, directPaint, coordSystem, coordsUnits, {});
}

void TVyLayer::CreateFiles(const QString &fileName, bool withTable, bool directPaint,
                           uint8_t coordSystem, uint8_t coordsUnits, const QStringList &fieldList)
{
    DoClose();
    SetFileName(fileName);
    const TVyTableClass *tableClass = withTable ? DefaultTableClass() : nullptr;
    header_.SetByte(TVyLayerHeader::oCoordsUnits, coordsUnits);
    header_.SetByte(TVyLayerHeader::oCoordSystem, coordSystem);
    header_.SetByte(TVyLayerHeader::oHasRTree, 1);
    header_.SetByte(TVyLayerHeader::oDirectPaint, directPaint ? 1 : 0);
    header_.SetByte(TVyLayerHeader::oHasTable, tableClass ? 1 : 0);
    header_.SetRecordCount(0);
    QFile d(Ext(FileName(), ".VD2"));
    if (!d.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EVyFileError(QStringLiteral("Cannot create file %1").arg(d.fileName()).toStdString());
    WriteAt(d, header_.Bytes.data(), TVyLayerHeader::Size, 0);
    d.close();
    QFile x(Ext(FileName(), ".VX2"));
    if (!x.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EVyFileError(QStringLiteral("Cannot create file %1").arg(x.fileName()).toStdString());
    const QByteArray ih = IndexHeaderBytes(0);
    WriteAt(x, ih.constData(), ih.size(), 0);
    x.close();
    QFile::remove(Ext(FileName(), ".RX2"));
    if (tableClass) {
        const QStringList fields =
            fieldList.isEmpty() ? QStringList{QStringLiteral("UID;N;11;0")} : fieldList;
        tableClass->CreateWithoutFile(HostMap())->CreateTable(FileName(), fields);
    }
}

void TVyLayer::SetActive(bool value)
{
    if (value == GetActive()) return;
    if (value) {
        if (header_.Byte(TVyLayerHeader::oVisible)) DoOpen();
    } else {
        DoClose();
    }
}

void TVyLayer::Open()
{
    header_.SetByte(TVyLayerHeader::oVisible, 1);
    if (!GetActive()) DoOpen();
}

void TVyLayer::DoOpen()
{
    DoClose();
    TVyBaseLayer::DoOpen();
    writeDenied_ = false;
    treeChanging_ = false;
    dataSize_ = 0;
    TVyLayerHost *host = GIS();
    const bool mapReadOnly = host && host->IsReadOnly();
    const auto mode = mapReadOnly ? QIODevice::ReadOnly : QIODevice::ReadWrite;
    data_.setFileName(Ext(FileName(), ".VD2"));
    index_.setFileName(Ext(FileName(), ".VX2"));
    const auto cannotOpen = [](const QFile &f) {
        return EVyFileError(QStringLiteral("Cannot open file %1").arg(f.fileName()).toStdString());
    };
    try {
        // The locks are taken before anything is read. A pack renames new
        // files over the ones an opener may be waiting on; the opener then
        // starts again on the new ones.
        for (int attempt = 0;; ++attempt) {
            writeDenied_ = false;
            data_.close();
            if (!data_.exists()) {
                if (mapReadOnly) return;
                if (!data_.open(QIODevice::ReadWrite))
                    throw EVyFileError(QStringLiteral("Cannot create file %1")
                                           .arg(data_.fileName())
                                           .toStdString());
            } else if (!data_.open(mode)) {
                throw cannotOpen(data_);
            }
            if (!LayerLockOpen(data_.handle())) throw cannotOpen(data_);
            if (!LayerFileIsCurrent(data_.handle(), data_.fileName())) {
                if (attempt < 8) continue;
                throw cannotOpen(data_);
            }
            if (!mapReadOnly) writeDenied_ = !LayerLockWrite(data_.handle());
            if (QFileInfo::exists(Ext(FileName(), ".PK2"))) {
                // An interrupted pack, finished only by the writer.
                RecoverInterruptedPack();
                continue;
            }
            break;
        }
        // An empty data file is a new layer, made here, unless the layer's
        // other files hold records: then it is what a write cut short left
        // (a power cut), and the layer is refused with its files as they
        // are. A new layer's files are written once nothing has refused it.
        const bool fresh = data_.size() == 0;
        if (fresh) {
            RefuseRecordsWithoutData();
            if (ReadOnly()) RaiseLayerCorrupted(data_.fileName());
            header_.SetRecordCount(0);
        } else {
            TVyLayerHeader h;
            ReadAt(data_, h.Bytes.data(), TVyLayerHeader::Size, 0);
            if (h.FileID() != TVyLayerHeader::LayerFileID || h.RecordCount() < 0)
                RaiseLayerCorrupted(data_.fileName());
            header_ = h;
        }
        if (!ReadOnly()) RemoveStalePackFiles();
        const auto makeIndex = [this] {
            if (!index_.isOpen() && !index_.open(QIODevice::ReadWrite))
                throw EVyFileError(
                    QStringLiteral("Cannot create file %1").arg(index_.fileName()).toStdString());
            const QByteArray ih = IndexHeaderBytes(header_.RecordCount());
            WriteAt(index_, ih.constData(), ih.size(), 0);
        };
        if (index_.exists()) {
            if (!index_.open(mode)) throw cannotOpen(index_);
        } else if (header_.RecordCount() > 0) {
            // Records without their slots: refused before anything is made.
            RaiseLayerCorrupted(index_.fileName());
        } else if (!ReadOnly() && !fresh) {
            makeIndex();
        }
        // The header's count must be backed by index slots (a new layer's
        // index may still be empty).
        const int64_t slotCount = index_.isOpen() ? index_.size() / SlotSize - 1 : 0;
        if (!fresh && header_.RecordCount() > slotCount) RaiseLayerCorrupted(index_.fileName());
        if (header_.Byte(TVyLayerHeader::oHasRTree)) OpenTree(ReadOnly());
        OpenTable();
        if (fresh) {
            if (!index_.isOpen() || index_.size() < SlotSize) makeIndex();
            WriteAt(data_, header_.Bytes.data(), TVyLayerHeader::Size, 0);
        }
    } catch (...) {
        table_.reset();
        RTree.reset();
        data_.close();
        index_.close();
        writeDenied_ = false;
        throw;
    }
    recno_ = 0;
    eof_ = header_.RecordCount() == 0;
    cachedRecno_ = 0;
}

void TVyLayer::OpenTree(bool readOnly)
{
    // A writer that died while the tree was out of step leaves the byte
    // set: the tree is built again from the slots (in memory when this
    // handle may not write). This system sets it to 1 only; any other
    // value is not its own and is kept as read.
    const bool outOfStep = header_.Byte(TVyLayerHeader::oTreeOutOfStep) == 1;
    if (QFileInfo::exists(Ext(FileName(), ".RX2")) && !outOfStep) {
        const uint16_t m = readOnly ? rtOpenRead : rtOpenReadWrite;
        auto tree = std::make_unique<TVyRTree>(this, 0, m);
        tree->Open(FileName(), m);
        RTree = std::move(tree);
        return;
    }
    // The tree written here is built from the slots; a layer whose records
    // do not check out against them is refused first, with its files as
    // they are.
    if (!readOnly) CheckLiveRecords();
    RebuildRTree();
    if (!readOnly && outOfStep) {
        treeChanging_ = true;
        ClearTreeChanging();
    }
}

void TVyLayer::RefuseRecordsWithoutData()
{
    QStringList holders;
    QFile index(index_.fileName());
    if (index.open(QIODevice::ReadOnly)) {
        const QByteArray head = index.read(8);
        if (index.size() > SlotSize ||
            (head.size() == 8 &&
             GetI32(reinterpret_cast<const uint8_t *>(head.constData()) + 4) != 0))
            holders << QFileInfo(index).fileName();
    }
    const TVyTableClass *cls = DefaultTableClass();
    if (cls && cls->CreateWithoutFile(HostMap())->HoldsRows(FileName()))
        holders << QFileInfo(FileName() + QStringLiteral(".dbf")).fileName();
    if (holders.isEmpty()) return;
    throw EVyLayerError(
        QStringLiteral("%1 is empty while %2 %3 records; the layer is left as it is")
            .arg(QFileInfo(data_).fileName(), holders.join(QStringLiteral(" and ")),
                 holders.size() == 1 ? QStringLiteral("holds") : QStringLiteral("hold"))
            .toStdString());
}

void TVyLayer::CheckLiveRecords()
{
    for (int32_t r = 1; r <= header_.RecordCount(); ++r) {
        const TSlot s = ReadSlot(r);
        if (s.Deleted) continue;
        uint8_t p[RecordPrefix];
        ReadAt(data_, p, RecordPrefix, s.Offset);
        RecordSize(p, s.Offset);
        if (p[5] != s.Kind) RaiseLayerCorrupted(data_.fileName());
    }
}

void TVyLayer::MarkTreeChanging()
{
    if (treeChanging_ || ReadOnly() || !data_.isOpen()) return;
    header_.SetByte(TVyLayerHeader::oTreeOutOfStep, 1);
    const uint8_t one = 1;
    WriteAt(data_, &one, 1, TVyLayerHeader::oTreeOutOfStep);
    treeChanging_ = true;
}

void TVyLayer::ClearTreeChanging()
{
    if (!treeChanging_ || ReadOnly() || !data_.isOpen()) return;
    if (batch_) return;  // the tree waits for EndBatchInsert
    header_.SetByte(TVyLayerHeader::oTreeOutOfStep, 0);
    const uint8_t zero = 0;
    WriteAt(data_, &zero, 1, TVyLayerHeader::oTreeOutOfStep);
    treeChanging_ = false;
}

void TVyLayer::CommitCount()
{
    WriteAt(data_, header_.Bytes.data() + 4, 40, 4);
    WriteIndexCount(header_.RecordCount());
}

void TVyLayer::DoClose()
{
    ReleaseMaps();
    if (!data_.isOpen()) return;
    TVyBaseLayer::DoClose();
    const bool ro = ReadOnly();
    // Only bytes that differ are written: a layer marked modified by
    // changes that came to nothing leaves its files untouched.
    const auto writeIfChanged = [this](QFile &f, const void *buf, int64_t size, int64_t offset) {
        if (StoredBytesDiffer(f, buf, size, offset)) WriteAt(f, buf, size, offset);
    };
    if (!ro) {
        if (batch_) EndBatchInsert();
        if (Modified()) writeIfChanged(data_, header_.Bytes.data() + 4, 40, 4);
        if (treeChanging_ && RTree) RTree->Flush();
        ClearTreeChanging();
    }
    data_.close();
    dataSize_ = 0;
    if (index_.isOpen()) {
        if (!ro && Modified()) {
            uint8_t b[4];
            PutI32(b, header_.RecordCount());
            writeIfChanged(index_, b, 4, 4);
        }
        index_.close();
    }
    // The projection text is written here only when there is none (the
    // map writes it when saved). The layer closes whole even when it
    // cannot be written (a full disk); the failure is raised once it has.
    std::exception_ptr projectionFailure;
    if (!ro) {
        try {
            WriteProjectionText();
        } catch (...) {
            projectionFailure = std::current_exception();
        }
    }
    RTree.reset();
    CloseTable();
    cachedRecno_ = 0;
    writeDenied_ = false;
    batch_ = false;
    SetModified(false);
    if (projectionFailure) std::rethrow_exception(projectionFailure);
}

void TVyLayer::WriteHeaders(bool flush)
{
    if (ReadOnly()) return;
    FlushBatch();
    if (data_.isOpen() && Modified()) {
        WriteFullHeader();
        if (flush) data_.flush();
    }
    if (index_.isOpen()) {
        uint8_t count[4];
        PutI32(count, header_.RecordCount());
        if (StoredBytesDiffer(index_, count, 4, 4)) WriteIndexCount(header_.RecordCount());
        if (flush) index_.flush();
    }
    if (flush && RTree) RTree->Flush();
    // A table nobody wrote keeps its header (its date and time stamp).
    if (flush && table_ && table_->WrittenSinceFlush()) table_->FlushDBF();
    if (flush) ClearTreeChanging();
    SetModified(false);
}

void TVyLayer::WriteFullHeader()
{
    WriteAt(data_, header_.Bytes.data(), TVyLayerHeader::Size, 0);
}

void TVyLayer::WriteIndexCount(int32_t count)
{
    uint8_t b[4];
    PutI32(b, count);
    WriteAt(index_, b, 4, 4);
}

TVyLayer::TSlot TVyLayer::ReadSlot(int32_t recno)
{
    if (recno < 1 || recno > header_.RecordCount() || !index_.isOpen())
        throw EVyError(SRecnoOutOfRange);
    uint8_t b[SlotSize];
    ReadAt(index_, b, SlotSize, int64_t(recno) * SlotSize);
    TSlot s;
    s.Offset = GetI32(b);
    s.Kind = b[4];
    std::memcpy(&s.Extent, b + 5, sizeof(TVyRect));
    s.Deleted = b[37];
    if (s.Offset < TVyLayerHeader::Size || s.Deleted > 1) RaiseLayerCorrupted(index_.fileName());
    return s;
}

void TVyLayer::WriteSlot(int32_t recno, const TSlot &slot)
{
    uint8_t b[SlotSize] = {};
    PutI32(b, slot.Offset);
    b[4] = slot.Kind;
    std::memcpy(b + 5, &slot.Extent, sizeof(TVyRect));
    b[37] = slot.Deleted;
    WriteAt(index_, b, SlotSize, int64_t(recno) * SlotSize);
    if (recno == cachedRecno_) cached_ = slot;
}

const TVyLayer::TSlot &TVyLayer::CurrentSlot()
{
    if (cachedRecno_ != recno_) {
        cached_ = ReadSlot(recno_);
        cachedRecno_ = recno_;
    }
    return cached_;
}

int64_t TVyLayer::StoredRecordSize(int32_t offset)
{
    uint8_t p[RecordPrefix];
    ReadAt(data_, p, RecordPrefix, offset);
    return RecordSize(p, offset);
}

int64_t TVyLayer::RecordSize(const uint8_t *prefix, int32_t offset)
{
    const int32_t end = GetI32(prefix);
    if (end < int64_t(offset) + RecordPrefix) RaiseLayerCorrupted(data_.fileName());
    // The record must end inside the file: inside the map while buffering,
    // or inside the size last seen; the size is asked again only when the
    // end lies beyond both (the file grows by appends, ours or another
    // handle's).
    if (end > dataSize_ && !(dataMap_.Bytes && end <= dataMap_.Size)) {
        dataSize_ = data_.size();
        if (end > dataSize_) RaiseLayerCorrupted(data_.fileName());
    }
    return end - int64_t(offset) - RecordPrefix;
}

std::unique_ptr<TVyEntity> TVyLayer::ReadRecord(const TSlot &slot, TVyEntity *into)
{
    uint8_t p[RecordPrefix];
    ReadAt(data_, p, RecordPrefix, slot.Offset);
    const int64_t size = RecordSize(p, slot.Offset);
    if (p[5] != slot.Kind) RaiseLayerCorrupted(data_.fileName());
    // A mapped file is read in place (RecordSize checked that the record
    // lies inside it); otherwise the record is copied out first.
    QByteArray bytes;
    const char *at = nullptr;
    if (dataMap_.Bytes && int64_t(slot.Offset) + RecordPrefix + size <= dataMap_.Size) {
        at = reinterpret_cast<const char *>(dataMap_.Bytes) + slot.Offset + RecordPrefix;
    } else {
        bytes = QByteArray(qsizetype(size), '\0');
        ReadAt(data_, bytes.data(), size, int64_t(slot.Offset) + RecordPrefix);
        at = bytes.constData();
    }
    TVyMemoryStream s(at, size);
    try {
        if (into) {
            into->LoadFromStream(s);
            return nullptr;
        }
        std::unique_ptr<TVyEntity> e = ReadEntityRecord(slot.Kind, s);
        return e;
    } catch (const EVyLayerError &) {
        throw;
    } catch (const EVyError &) {
        RaiseLayerCorrupted(data_.fileName());
    }
}

void TVyLayer::SetDataDeleted(int32_t offset, uint8_t mark)
{
    StoredRecordSize(offset);  // checks the record lies in the file
    WriteAt(data_, &mark, 1, int64_t(offset) + 4);
}

void TVyLayer::SetRecno(int32_t recno)
{
    if (recno < 1 || recno > header_.RecordCount()) throw EVyError(SRecnoOutOfRange);
    recno_ = recno;
    eof_ = false;
}

void TVyLayer::First()
{
    if (filtered_) {
        eof_ = !FilterFirst();
        return;
    }
    if (header_.RecordCount() > 0) {
        recno_ = 1;
        eof_ = false;
    } else {
        eof_ = true;
    }
}

void TVyLayer::Last()
{
    if (filtered_) {
        eof_ = !FilterLast();
        return;
    }
    recno_ = header_.RecordCount();
    eof_ = recno_ == 0;
}

void TVyLayer::Next()
{
    if (filtered_) {
        if (!FilterNext()) eof_ = true;
        return;
    }
    if (recno_ < header_.RecordCount())
        ++recno_;
    else
        eof_ = true;
}

std::unique_ptr<TVyEntity> TVyLayer::LoadEntityWithRecno(int32_t recno)
{
    if (!data_.isOpen() || recno < 1 || recno > header_.RecordCount()) return nullptr;
    const TSlot s = ReadSlot(recno);
    if (s.Deleted) return nullptr;
    return ReadRecord(s, nullptr);
}

std::unique_ptr<TVyEntity> TVyLayer::RecLoadEntity()
{
    return ReadRecord(CurrentSlot(), nullptr);
}

void TVyLayer::RecLoadIntoEntity(TVyEntity &entity)
{
    ReadRecord(CurrentSlot(), &entity);
}

bool TVyLayer::RecMappedBytes(const uint8_t *&bytes, int64_t &size)
{
    if (!dataMap_.Bytes || eof_) return false;
    const TSlot &slot = CurrentSlot();
    const int64_t offset = slot.Offset;
    if (offset < 0 || offset + RecordPrefix > dataMap_.Size) return false;
    const uint8_t *prefix = dataMap_.Bytes + offset;
    const int64_t end = GetI32(prefix);
    if (end < offset + RecordPrefix || end > dataMap_.Size || prefix[5] != slot.Kind) return false;
    bytes = prefix + RecordPrefix;
    size = end - offset - RecordPrefix;
    return true;
}

void TVyLayer::MarkModified()
{
    SetModified(true);
    if (TVyLayerHost *gis = GIS()) gis->SetModified(true);
}

void TVyLayer::GrowMapModified()
{
    if (TVyLayerHost *gis = GIS()) gis->SetModified(true);
}

int32_t TVyLayer::AddEntity(TVyEntity *entity)
{
    Open();
    if (!entity || !entity->IsValid() || ReadOnly() || !data_.isOpen() || !index_.isOpen() ||
        Locked())
        return 0;
    ClosePolygonParts(entity);
    if (TVyLayerHost *gis = GIS())
        if (!gis->DoBeforeInsertEntity(this, entity)) return 0;
    entity->UpdateExtension();
    // The record, its slot and its row first; the count makes them the
    // layer's; the tree follows (marked out of step before anything).
    const bool treeEntry = entity->EntityID() != 0 && header_.Byte(TVyLayerHeader::oHasRTree) != 0;
    if (treeEntry) MarkTreeChanging();
    TSlot slot;
    if (batch_) {
        if (batchData_.isEmpty()) {
            batchDataStart_ = data_.size();
            batchFirst_ = header_.RecordCount() + 1;
        }
        slot.Offset = int32_t(std::min<int64_t>(batchDataStart_ + batchData_.size(), INT32_MAX));
    } else {
        slot.Offset = int32_t(std::min<int64_t>(data_.size(), INT32_MAX));
    }
    slot.Kind = entity->EntityID();
    slot.Extent = entity->Extent();
    if (entity->ID() == 0) {
        header_.SetLastEntityID(header_.LastEntityID() + 1);
        entity->SetID(header_.LastEntityID());
    }
    const QByteArray rec = EntityRecord(*entity);
    const int64_t end = int64_t(slot.Offset) + RecordPrefix + rec.size();
    if (end > INT32_MAX) throw EVyStreamError(SStreamWriteError);
    const int32_t recno = header_.RecordCount() + 1;
    QByteArray full(RecordPrefix, '\0');
    PutI32(reinterpret_cast<uint8_t *>(full.data()), int32_t(end));
    full[5] = char(slot.Kind);
    full += rec;
    if (batch_) {
        batchData_ += full;
        uint8_t b[SlotSize] = {};
        PutI32(b, slot.Offset);
        b[4] = slot.Kind;
        std::memcpy(b + 5, &slot.Extent, sizeof(TVyRect));
        batchSlots_.append(reinterpret_cast<const char *>(b), SlotSize);
    } else {
        WriteAt(data_, full.constData(), full.size(), slot.Offset);
        AddStep(1);
        WriteSlot(recno, slot);
        AddStep(2);
    }
    TableRowFor(recno);
    AddStep(3);
    header_.SetExtension(GrowBox(header_.Extension(), slot.Extent));
    header_.SetRecordCount(recno);
    if (!batch_) {
        WriteFullHeader();
        WriteIndexCount(recno);
        AddStep(4);
    }
    if (treeEntry && treeOnInsert_ && RTree) {
        RTree->Insert(slot.Extent, recno);
        AddStep(5);
    }
    if (batch_ && batchData_.size() >= (1 << 20)) FlushBatch();
    GrowMapModified();
    if (AutoFlush) WriteHeaders(true);
    if (TVyLayerHost *gis = GIS()) gis->DoAfterInsertEntity(this, recno);
    return recno;
}

void TVyLayer::TableRowFor(int32_t recno)
{
    if (!table_) return;
    const int32_t rows = table_->RecordCount();
    // Missing rows of earlier records are filled in, so that row n stays
    // record n.
    for (int32_t r = rows + 1; r < recno; ++r) table_->Append(r);
    if (rows < recno) {
        table_->Append(recno);
        return;
    }
    // A row an unfinished add left beyond the count: cleared and taken over.
    table_->SetTagTo(QString());
    table_->SetRecNo(recno);
    if (table_->Deleted()) table_->Recall();
    table_->Edit();
    const int uid = table_->FieldNo(QStringLiteral("UID"));
    static const QStringList kept = {QStringLiteral("M"), QStringLiteral("G"), QStringLiteral("B")};
    for (int f = 1; f <= table_->FieldCount(); ++f)
        if (f != uid && !kept.contains(table_->FieldType(f)) && !table_->FieldGetN(f).isEmpty())
            table_->FieldPutN(f, QString());
    if (uid > 0) table_->IntegerPutN(uid, recno);
    table_->Post();
}

void TVyLayer::BeginBatchInsert()
{
    if (batch_) return;
    FlushBatch();
    batch_ = true;
    treeOnInsert_ = false;
}

void TVyLayer::FlushBatch()
{
    if (batchSlots_.isEmpty()) return;
    // Taken first, so that the writes below do not come back here.
    const QByteArray data = std::exchange(batchData_, QByteArray());
    const QByteArray slotBytes = std::exchange(batchSlots_, QByteArray());
    try {
        WriteAt(data_, data.constData(), data.size(), batchDataStart_);
        WriteAt(index_, slotBytes.constData(), slotBytes.size(), int64_t(batchFirst_) * SlotSize);
    } catch (...) {
        // The buffered records are not the layer's.
        header_.SetRecordCount(batchFirst_ - 1);
        throw;
    }
    cachedRecno_ = 0;
    CommitCount();
}

void TVyLayer::EndBatchInsert()
{
    if (!batch_) return;
    batch_ = false;
    treeOnInsert_ = true;
    if (!data_.isOpen() || ReadOnly()) return;
    FlushBatch();
    WriteFullHeader();
    if (header_.Byte(TVyLayerHeader::oHasRTree) && treeChanging_) {
        RebuildRTree();
        ClearTreeChanging();
    }
}

bool TVyLayer::DeleteLayerFiles()
{
    if (Locked()) return false;
    DoClose();
    // Nobody else may have the layer open while its files go.
    const QString data = Ext(FileName(), ".VD2");
    QFile probe(data);
    if (probe.exists()) {
        if (!probe.open(QIODevice::ReadWrite) || !LayerLockOpenExclusive(probe.handle(), true))
            return false;
    }
    return ::DeleteLayerFiles(data);
}

void TVyLayer::UpdateEntity(int32_t recno, TVyEntity *entity, TVyGrapher * /*grapher*/)
{
    if (!entity || ReadOnly() || !data_.isOpen() || !index_.isOpen() || Locked()) return;
    ClosePolygonParts(entity);
    TSlot slot = ReadSlot(recno);
    const TVyRect oldExtent = slot.Extent;
    entity->UpdateExtension();
    // The tree is marked out of step before the slot changes.
    if (slot.Kind != 0 && RTree && header_.Byte(TVyLayerHeader::oHasRTree) && !slot.Deleted &&
        !(oldExtent == entity->Extent()))
        MarkTreeChanging();
    const QByteArray rec = EntityRecord(*entity);
    // The size on disk decides, not the size the entity was read with.
    const int64_t stored = StoredRecordSize(slot.Offset);
    if (rec.size() > stored || entity->EntityID() != slot.Kind) {
        SetDataDeleted(slot.Offset, 1);
        const int64_t start = data_.size();
        const int64_t end = start + RecordPrefix + rec.size();
        if (end > INT32_MAX) throw EVyStreamError(SStreamWriteError);
        QByteArray full(RecordPrefix, '\0');
        PutI32(reinterpret_cast<uint8_t *>(full.data()), int32_t(end));
        full[5] = char(entity->EntityID());
        full += rec;
        WriteAt(data_, full.constData(), full.size(), start);
        slot.Offset = int32_t(start);
        slot.Kind = entity->EntityID();
        slot.Deleted = 0;
        slot.Extent = entity->Extent();
        WriteSlot(recno, slot);
    } else {
        if (!(entity->Extent() == slot.Extent)) {
            slot.Extent = entity->Extent();
            WriteSlot(recno, slot);
        }
        WriteAt(data_, rec.constData(), rec.size(), int64_t(slot.Offset) + RecordPrefix);
    }
    if (slot.Kind != 0 && RTree && header_.Byte(TVyLayerHeader::oHasRTree) &&
        !(oldExtent == slot.Extent) && !slot.Deleted) {
        MarkTreeChanging();  // (already, unless the kind changed)
        RTree->Update(oldExtent, recno, slot.Extent);
    }
    header_.SetExtension(GrowBox(header_.Extension(), slot.Extent));
    MarkModified();
    if (AutoFlush) WriteHeaders(true);
    if (TVyLayerHost *gis = GIS()) gis->DoEntityChanged(this, recno);
}

void TVyLayer::DeleteEntity(int32_t recno)
{
    if (ReadOnly() || !data_.isOpen() || !index_.isOpen() || Locked()) return;
    if (TVyLayerHost *gis = GIS())
        if (!gis->DoBeforeDeleteEntity(this, recno)) return;
    TSlot slot = ReadSlot(recno);
    if (slot.Deleted) return;
    if (slot.Kind != 0 && RTree && header_.Byte(TVyLayerHeader::oHasRTree)) MarkTreeChanging();
    slot.Deleted = 1;
    WriteSlot(recno, slot);
    SetDataDeleted(slot.Offset, 1);
    if (RTree && header_.Byte(TVyLayerHeader::oHasRTree)) {
        if (slot.Kind != 0) RTree->Delete(slot.Extent, recno);
        TVyRect e = EmptyRect;
        if (!RTree->IsEmpty()) RTree->Extension(e);
        header_.SetExtension(e);
    }
    MarkTableRow(recno, true, false);
    if (AutoFlush) WriteHeaders(true);
    if (TVyLayerHost *gis = GIS()) gis->DoAfterDeleteEntity(this, recno);
}

void TVyLayer::UndeleteEntity(int32_t recno)
{
    if (ReadOnly() || !data_.isOpen() || !index_.isOpen() || Locked()) return;
    if (recno < 1 || recno > header_.RecordCount()) return;
    TSlot slot = ReadSlot(recno);
    if (!slot.Deleted) return;
    if (slot.Kind != 0 && RTree && header_.Byte(TVyLayerHeader::oHasRTree)) MarkTreeChanging();
    slot.Deleted = 0;
    WriteSlot(recno, slot);
    SetDataDeleted(slot.Offset, 0);
    if (slot.Kind != 0 && RTree && header_.Byte(TVyLayerHeader::oHasRTree))
        RTree->Insert(slot.Extent, recno);
    MarkTableRow(recno, false, true);
    // The record is back, so is its part of the layer's extent.
    header_.SetExtension(GrowBox(header_.Extension(), slot.Extent));
    MarkModified();
}

void TVyLayer::UndeleteCurrent()
{
    if (recno_ < 1) return;
    UndeleteEntity(recno_);
    cachedRecno_ = 0;
}

bool TVyLayer::AssignHeader(TVyBaseLayer &source)
{
    auto *src = dynamic_cast<TVyLayer *>(&source);
    if (!src) return false;
    const int32_t last = header_.LastEntityID();
    header_ = src->header_;
    header_.SetLastEntityID(last);
    MarkModified();
    return true;
}

void TVyLayer::ExtensionOfRecords(const TVyIntegerList *list, TVyRect &rect)
{
    rect = EmptyRect;
    if (!list || !index_.isOpen()) return;
    for (int i = 0; i < list->Count(); ++i) {
        const int32_t r = (*list)[i];
        if (r >= 1 && r <= header_.RecordCount()) rect = GrowBox(rect, ReadSlot(r).Extent);
    }
}
