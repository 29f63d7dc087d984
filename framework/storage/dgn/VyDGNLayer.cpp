/*
 * Implements TDGNLayer, which shows a DGN drawing as a layer whose record r is the drawing's
 * element r - 1. Reading is done by a TVyDGNFile that is created on first use and kept across
 * close and reopen. DoOpen closes first, then reads the ".VYG" settings, loads the drawing and
 * opens or rebuilds the R-tree. If the header asks for it, it also attaches the ".DBF" table. Each
 * record access asks the reader to convert the element again. DoClose and WriteHeaders write the
 * settings back only when the layer is modified and the map is not read-only.
 */
#include "framework/storage/dgn/VyDGNLayer.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyLayerHost.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyReporter.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/system/VySaveFile.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/storage/MemRTree.h"
#include "framework/storage/VyRTree.h"
#include "framework/storage/dgn/VyDGNFile.h"
#include "framework/storage/layers/VyLayerError.h"
#include "framework/storage/layers/VyLayerInfo.h"
#include "framework/storage/layers/VyRecordWalkFilters.h"
#include "framework/storage/layers/VySiblingFile.h"
#include "framework/storage/tables/VyTableFieldList.h"

namespace {

// Reports the exception text to the user; callers rethrow afterwards so the failure still reaches
// them.
void ShowError(const std::exception &e)
{
    ReportFailure(QString::fromStdString(e.what()));
}

}  // namespace

TDGNLayer::TDGNLayer(TVyBaseLayers *layers, const QString &fileName)
    : TVyBaseLayer(layers, fileName)
{
    SetFileName(fileName);
    SetLayerInfo(std::make_unique<TVyLayerInfo>(this, header_));
}

TDGNLayer::~TDGNLayer()
{
    Teardown();
}

TVyDGNFile &TDGNLayer::Reader()
{
    // Created lazily and never dropped on close, so a reopen reuses the same reader.
    if (!reader_) reader_ = std::make_unique<TVyDGNFile>();
    return *reader_;
}

bool TDGNLayer::ReadOnly() const
{
    TVyLayerHost *gis = GIS();
    return gis && gis->IsReadOnly();
}

bool TDGNLayer::GetActive()
{
    // False before the first DoOpen, because reader_ is still null then.
    return reader_ && reader_->Loaded();
}

int32_t TDGNLayer::GetRecordCount()
{
    return reader_ ? reader_->Count() : 0;
}

void TDGNLayer::SetActive(bool value)
{
    if (value)
        DoOpen();
    else
        DoClose();
}

void TDGNLayer::Open()
{
    // Unlike DoOpen, which always closes and reopens, this does nothing on an active layer.
    if (!GetActive()) DoOpen();
}

void TDGNLayer::DoOpen()
{
    // Closing first writes any pending settings and drops the old tree, table and walk before
    // anything is reloaded.
    DoClose();
    // A layer whose header is not visible stays closed.
    if (!header_.Byte(TVyLayerHeader::oVisible)) return;
    TVyBaseLayer::DoOpen();
    const QString settings = FindSibling(FileName(), ".VYG");
    if (QFileInfo::exists(settings)) {
        QFile f(settings);
        QByteArray b;
        if (f.open(QIODevice::ReadOnly)) b = f.read(SettingsSize);
        // A settings file shorter than SettingsSize, or one that cannot be opened, is reported as
        // corrupted. The 392 bytes are split as the header, then the 64 level bytes, then the
        // three switches at offsets Size+64 to Size+66.
        if (b.size() != SettingsSize) RaiseLayerCorrupted(settings);
        std::memcpy(header_.Bytes.data(), b.constData(), TVyLayerHeader::Size);
        std::memcpy(LevelMask.data(), b.constData() + TVyLayerHeader::Size, 64);
        UseTrueType = b[TVyLayerHeader::Size + 64] != 0;
        SkipColorTable = b[TVyLayerHeader::Size + 65] != 0;
        KeepInMemory = b[TVyLayerHeader::Size + 66] != 0;
    }
    const QString drawing = FindSibling(FileName(), ".DGN");
    if (!QFileInfo::exists(drawing)) return;
    TVyDGNFile &reader = Reader();
    reader.FileName = drawing;
    reader.KeepInMemory = KeepInMemory;
    reader.SkipColorTable = SkipColorTable;
    reader.UseTrueType = UseTrueType;
    // The reader reads every level, and the layer's mask is then set to all ones too, replacing
    // any mask read from ".VYG".
    reader.LevelMask.fill(1);
    LevelMask = reader.LevelMask;
    try {
        reader.Load();
    } catch (const std::exception &e) {
        ShowError(e);
        // Rethrown, so the layer stays inactive with an unloaded reader.
        throw;
    }
    // Setting HasRTree here keeps RebuildRTree below from returning early.
    header_.SetByte(TVyLayerHeader::oHasRTree, 1);
    header_.SetRecordCount(reader.Count());
    if (QFileInfo::exists(FindSibling(FileName(), ".RX2"))) {
        const uint16_t m = ReadOnly() ? rtOpenRead : rtOpenReadWrite;
        auto tree = std::make_unique<TVyRTree>(this, 0, m);
        tree->Open(FileName(), m);
        RTree = std::move(tree);
    } else {
        RebuildRTree();
    }
    // Resets the walk so a position from the previous drawing does not carry over.
    walk_ = TVyRecordWalk();
    if (header_.Byte(TVyLayerHeader::oHasTable)) {
        // The attribute table comes with the map's table class.
        // Drawings made on Windows may keep the table as ".DBF".
        const QString dbf = FindSibling(FileName(), ".DBF");
        const TVyTableClass *cls = DefaultTableClass();
        if (!cls || !QFileInfo::exists(dbf)) {
            // The layer stays open without a table.
            header_.SetByte(TVyLayerHeader::oHasTable, 0);
            // Marked modified so that a later close on a writable map stores the header without
            // HasTable.
            SetModified(true);
            throw EVyError(
                "Base datafile of this layer cannot be found.\r\nThe layer is kept without an "
                "attached DBF file");
        }
        table_ = cls->Create(HostMap(), dbf, !ReadOnly(), true);
        // Deleted rows keep their place, so that row n stays record n.
        table_->SetUseDeleted(true);
    }
}

void TDGNLayer::WriteSettings(bool headerOnly)
{
    const QString path = FindSibling(FileName(), ".VYG");
    QByteArray b(reinterpret_cast<const char *>(header_.Bytes.data()), TVyLayerHeader::Size);
    // In header-only mode the stored mask and switches are preserved. For example, with an old
    // 392-byte file and a 325-byte header, bytes 325 to 391 are appended unchanged. If the old
    // file is no longer than the header, only the header is written.
    if (headerOnly && QFileInfo::exists(path)) {
        QFile f(path);
        const QByteArray old = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        if (old.size() > b.size()) b += old.mid(b.size());
    } else {
        b += QByteArray(reinterpret_cast<const char *>(LevelMask.data()), 64);
        b += char(UseTrueType);
        b += char(SkipColorTable);
        b += char(KeepInMemory);
    }
    // QSaveFile writes to a temporary file and replaces the target only when committed.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(b) != b.size() || !CommitSaveFile(f))
        throw EVyStreamError(SStreamWriteError);
}

void TDGNLayer::DoClose()
{
    if (GetActive()) TVyBaseLayer::DoClose();
    // Settings are written while the reader is still loaded, before it is closed.
    if (!ReadOnly() && Modified()) WriteSettings(false);
    if (reader_) reader_->Close();
    RTree.reset();
    table_.reset();
    walk_ = TVyRecordWalk();
    SetModified(false);
}

void TDGNLayer::WriteHeaders(bool flush)
{
    if (!ReadOnly() && GetActive()) {
        if (Modified()) WriteSettings(true);
        if (flush && RTree) RTree->Flush();
        if (flush && table_ && table_->WrittenSinceFlush()) table_->FlushDBF();
    }
    SetModified(false);
}

void TDGNLayer::SetRecno(int32_t recno)
{
    // Record numbers run from 1 to the header's count; with 10 records, 0 or 11 throws.
    if (recno < 1 || recno > header_.RecordCount()) throw EVyError(SRecnoOutOfRange);
    walk_.Current = recno;
    walk_.EndOfWalk = false;
}

void TDGNLayer::Synchronize()
{
    const int32_t recno = GetRecno();
    // The table may have fewer rows than the layer has records, so positioning happens only within
    // the table's own range.
    if (table_ && recno >= 1 && recno <= table_->RecordCount()) table_->Go(recno);
}

void TDGNLayer::GetFieldList(QStringList &strings)
{
    AppendTableFieldList(table_.get(), strings);
}

TVyBaseGIS *TDGNLayer::HostMap() const
{
    // Null when the host GIS is not a TVyBaseGIS.
    return dynamic_cast<TVyBaseGIS *>(GIS());
}

std::unique_ptr<TVyEntity> TDGNLayer::LoadEntityWithRecno(int32_t recno)
{
    // Also guards a missing reader, since GetRecordCount is 0 without one.
    if (recno < 1 || recno > GetRecordCount()) return nullptr;
    // The reader may return no entity, and callers treat that as a record without geometry.
    return reader_->ReadElement(recno - 1);
}

std::unique_ptr<TVyEntity> TDGNLayer::RecLoadEntity()
{
    return LoadEntityWithRecno(GetRecno());
}

void TDGNLayer::RecLoadIntoEntity(TVyEntity &entity)
{
    // When the current record yields no entity, the target entity is left untouched.
    if (std::unique_ptr<TVyEntity> e = RecLoadEntity()) entity.Assign(*e);
}

TVyEntityID TDGNLayer::RecEntityID()
{
    std::unique_ptr<TVyEntity> e = RecLoadEntity();
    return e ? e->EntityID() : idNone;
}

void TDGNLayer::RecExtension(TVyRect &rect)
{
    std::unique_ptr<TVyEntity> e = RecLoadEntity();
    rect = e ? e->Extent() : EmptyRect;
}

void TDGNLayer::SetGraphicFilter(uint8_t mode, const TVyRect &rect)
{
    walk_.SetWindow(RTree.get(), mode, rect, GetRecordCount());
}

void TDGNLayer::ExtensionOfRecords(const TVyIntegerList *list, TVyRect &rect)
{
    rect = EmptyRect;
    if (!list || !GetActive()) return;
    // Records that yield no entity are skipped; an empty list leaves EmptyRect.
    for (int i = 0; i < list->Count(); ++i)
        if (std::unique_ptr<TVyEntity> e = LoadEntityWithRecno((*list)[i]))
            rect = GrowBox(rect, e->Extent());
}

void TDGNLayer::RebuildRTree()
{
    if (!header_.Byte(TVyLayerHeader::oHasRTree)) return;
    Open();
    if (!GetActive()) return;
    try {
        auto mem = std::make_unique<TMemRTree>(this);
        mem->CreateIndex(FileName());
        const int32_t n = GetRecordCount();
        // Records whose element converts to nothing are left out of the index.
        for (int32_t r = 1; r <= n; ++r)
            if (std::unique_ptr<TVyEntity> e = reader_->ReadElement(r - 1))
                mem->Insert(e->Extent(), r);
        if (ReadOnly()) {
            // A read-only map keeps the tree in memory and writes nothing.
            RTree = std::move(mem);
            return;
        }
        // The open tree is dropped before SaveToFile writes ".RX2", which is then reopened from
        // disk.
        RTree.reset();
        mem->SaveToFile(FileName());
        auto tree = std::make_unique<TVyRTree>(this, 0, rtOpenReadWrite);
        tree->Open(FileName(), rtOpenReadWrite);
        RTree = std::move(tree);
    } catch (const std::exception &e) {
        ShowError(e);
        throw;
    }
    // For a layer that is not visible, the rebuilt tree is closed again.
    if (!header_.Byte(TVyLayerHeader::oVisible) && RTree) RTree->Close();
}

void TDGNLayer::RecalculateExtensionFromEntities(TVyRect &rect)
{
    // On an inactive or read-only layer the rectangle is left as the caller passed it.
    if (!GetActive() || ReadOnly()) return;
    rect = EmptyRect;
    for (int32_t r = 1; r <= GetRecordCount(); ++r)
        if (std::unique_ptr<TVyEntity> e = reader_->ReadElement(r - 1))
            rect = GrowBox(rect, e->Extent());
    // The tree is rebuilt before the new extent is stored in the header, and the modified flag
    // makes the next close write it out.
    RebuildRTree();
    SetModified(true);
    header_.SetExtension(rect);
}

bool TDGNLayer::SetFilterExpression(const QString &expression)
{
    return WalkFilterExpression(*this, walk_, expression);
}

bool TDGNLayer::FilterByEntity(TVyEntity *entity, int op, const QString &expression)
{
    return WalkFilterByEntity(*this, walk_, entity, op, expression);
}
