/*
 * Shows a shapefile as a layer by mapping ".SHP" and ".SHX" and decoding records on demand. DoOpen
 * finds the sibling files, reads the 100-byte shape header, takes the layer header from ".VYA"
 * when there is one, sets the record count from the index size, maps both files, then opens or
 * builds the R-tree and opens the ".dbf" table; DoClose undoes this and writes ".VYA" when the
 * layer was modified. Every read goes Entry → Content, which turn a record number into checked
 * content bytes, and RecordBox and ReadShape decode those bytes by the file's shape type. header_
 * is the source of the record count and extension, walk_ holds the current record and any filter,
 * and filter changes clear cachedRecno_.
 */
#include "framework/storage/shapefile/VySHPLayer.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <exception>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyGroupEntity.h"
#include "framework/model/entities/VyPlace.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyLayerHost.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/system/VyReporter.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/system/VySaveFile.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/model/tables/VyTableClass.h"
#include "framework/storage/MemRTree.h"
#include "framework/storage/VyRTree.h"
#include "framework/storage/layers/VyLayerError.h"
#include "framework/storage/layers/VyLayerInfo.h"
#include "framework/storage/layers/VyRecordWalkFilters.h"
#include "framework/storage/layers/VySiblingFile.h"
#include "framework/storage/tables/VyTableFieldList.h"

TSHPLayer::TSHPLayer(TVyBaseLayers *layers, const QString &fileName)
    : TVyBaseLayer(layers, fileName)
{
    SetFileName(fileName);
    SetLayerInfo(std::make_unique<TVyLayerInfo>(this, header_));
}

TSHPLayer::~TSHPLayer()
{
    // A destructor cannot report: closing writes ".VYA", and when that
    // fails here (its folder gone, the disk full) the failure is dropped;
    // DoClose called directly raises it.
    try {
        Teardown();
    } catch (...) {}
}

bool TSHPLayer::ReadOnly() const
{
    // A layer without a host counts as writable.
    TVyLayerHost *gis = GIS();
    return gis && gis->IsReadOnly();
}

void TSHPLayer::Corrupted(const QFile &f) const
{
    RaiseLayerCorrupted(f.fileName());
}

void TSHPLayer::Map()
{
    // Unmapping first lets Map be called again without leaking the old mapping; an empty file
    // stays unmapped with a null pointer, so Entry refuses every record.
    Unmap();
    shpSize_ = shp_.size();
    shxSize_ = shx_.size();
    if (shpSize_ > 0 && !(shpData_ = shp_.map(0, shpSize_)))
        throw EVyFileError(
            QStringLiteral("Cannot read file %1").arg(shp_.fileName()).toStdString());
    if (shxSize_ > 0 && !(shxData_ = shx_.map(0, shxSize_)))
        throw EVyFileError(
            QStringLiteral("Cannot read file %1").arg(shx_.fileName()).toStdString());
}

void TSHPLayer::Unmap()
{
    if (shpData_) shp_.unmap(const_cast<uchar *>(shpData_));
    if (shxData_) shx_.unmap(const_cast<uchar *>(shxData_));
    shpData_ = shxData_ = nullptr;
    // Zero sizes make Entry's bounds checks fail until Map runs again.
    shpSize_ = shxSize_ = 0;
}

void TSHPLayer::SetActive(bool value)
{
    if (value)
        DoOpen();
    else
        DoClose();
}

void TSHPLayer::Open()
{
    // Opens only when ".SHP" is not already open, whereas DoOpen always closes first.
    if (!shp_.isOpen()) DoOpen();
}

void TSHPLayer::DoOpen()
{
    // Closing first writes any pending ".VYA" and clears the old state before the files are
    // reopened.
    DoClose();
    const QString shpPath = FindSibling(FileName(), ".SHP");
    // With no ".SHP" the layer stays closed and nothing is raised.
    if (!QFileInfo::exists(shpPath)) return;
    TVyBaseLayer::DoOpen();
    const bool ro = ReadOnly();
    const auto mode = ro ? QIODevice::ReadOnly : QIODevice::ReadWrite;
    shp_.setFileName(shpPath);
    if (!shp_.open(mode)) {
        const QString message =
            QStringLiteral("Cannot open file %1: %2").arg(shpPath, shp_.errorString());
        // The failure is reported before it is raised.
        ReportFailure(message);
        throw EVyFileError(message.toStdString());
    }
    try {
        if (shp_.size() < ShapeHeaderSize) Corrupted(shp_);
        if (shp_.read(reinterpret_cast<char *>(shapeHeader_.Bytes.data()), ShapeHeaderSize) !=
            ShapeHeaderSize)
            throw EVyStreamError(SStreamReadError);
        const QString shxPath = FindSibling(FileName(), ".SHX");
        // With no ".SHX" the layer is closed again and left inactive, with no error.
        if (!QFileInfo::exists(shxPath)) {
            DoClose();
            return;
        }
        shx_.setFileName(shxPath);
        if (!shx_.open(mode))
            throw EVyFileError(QStringLiteral("Cannot open file %1: %2")
                                   .arg(shxPath, shx_.errorString())
                                   .toStdString());
        if (shx_.size() < ShapeHeaderSize) Corrupted(shx_);
        const QString vya = FindSibling(FileName(), ".VYA");
        if (QFileInfo::exists(vya)) {
            QFile f(vya);
            TVyLayerHeader h;
            if (!f.open(QIODevice::ReadOnly) ||
                f.read(reinterpret_cast<char *>(h.Bytes.data()), TVyLayerHeader::Size) !=
                    TVyLayerHeader::Size)
                RaiseLayerCorrupted(vya);
            // All of ".VYA" is used except the visibility byte, which keeps its current value.
            h.SetByte(TVyLayerHeader::oVisible, header_.Byte(TVyLayerHeader::oVisible));
            header_ = h;
        }
        shapeType_ = shapeHeader_.ShapeType();
        // These flags are set whatever ".VYA" held; OpenTable clears the table flag again when
        // there is no ".dbf".
        header_.SetByte(TVyLayerHeader::oHasTable, 1);
        header_.SetByte(TVyLayerHeader::oHasRTree, 1);
        // Each index entry is 8 bytes after the 100-byte header. Example: a 180-byte ".SHX" gives
        // 10 records, and a trailing partial entry is not counted.
        const int64_t count = (shx_.size() - ShapeHeaderSize) / 8;
        if (count > INT32_MAX) Corrupted(shx_);
        header_.SetRecordCount(int32_t(count));
        // The extension comes from the ".SHP" header, not from ".VYA".
        header_.SetExtension(shapeHeader_.Box());
        // Mapping comes before OpenTree because a rebuild reads every record box through Entry.
        Map();
        OpenTree();
        OpenTable();
    } catch (...) {
        Unmap();
        RTree.reset();
        table_.reset();
        shp_.close();
        shx_.close();
        throw;
    }
    // The walk and cache are reset only after a successful open.
    walk_ = TVyRecordWalk();
    cachedRecno_ = 0;
}

void TSHPLayer::OpenTree()
{
    const QString rx2 = FindSibling(FileName(), ".RX2");
    if (QFileInfo::exists(rx2)) {
        const uint16_t m = ReadOnly() ? rtOpenRead : rtOpenReadWrite;
        auto tree = std::make_unique<TVyRTree>(this, 0, m);
        tree->Open(FileName(), m);
        RTree = std::move(tree);
    } else {
        // With no ".RX2" the tree is built from the record boxes.
        RebuildRTree();
    }
}

void TSHPLayer::OpenTable()
{
    const QString dbf = FindSibling(FileName(), ".DBF");
    if (!QFileInfo::exists(dbf)) {
        // The layer goes on without attributes.
        header_.SetByte(TVyLayerHeader::oHasTable, 0);
        // Marking the layer modified saves the cleared table flag to ".VYA" on close.
        SetModified(true);
        return;
    }
    const TVyTableClass *cls = DefaultTableClass();
    // With no table class, no table is opened, yet the table flag stays at 1.
    if (!cls) return;
    table_ = cls->Create(dynamic_cast<TVyBaseGIS *>(GIS()), dbf, !ReadOnly(), true);
    // Deleted rows keep their place, so that row n stays record n.
    table_->SetUseDeleted(true);
}

void TSHPLayer::WriteVYA()
{
    // QSaveFile replaces ".VYA" only on commit, so a failed write leaves the old file in place.
    QSaveFile f(FindSibling(FileName(), ".VYA"));
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(reinterpret_cast<const char *>(header_.Bytes.data()), TVyLayerHeader::Size) !=
            TVyLayerHeader::Size ||
        !CommitSaveFile(f))
        throw EVyStreamError(SStreamWriteError);
}

void TSHPLayer::DoClose()
{
    // The files are closed even when writing the header fails; the failure
    // is raised once they are.
    std::exception_ptr failure;
    // ".VYA" is written only while the layer is open; a closed layer just clears its state.
    if (shp_.isOpen()) {
        try {
            TVyBaseLayer::DoClose();
            if (!ReadOnly() && Modified()) WriteVYA();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    Unmap();
    shp_.close();
    shx_.close();
    RTree.reset();
    table_.reset();
    cachedRecno_ = 0;
    walk_ = TVyRecordWalk();
    // Modified is cleared even when the write failed, so a later close does not retry it.
    SetModified(false);
    // The first failure is raised only after everything is closed.
    if (failure) std::rethrow_exception(failure);
}

void TSHPLayer::WriteHeaders(bool flush)
{
    if (!ReadOnly() && shp_.isOpen()) {
        // ".VYA" is written whenever the layer is modified; flush additionally pushes the shape
        // files, tree and table to disk.
        if (Modified()) WriteVYA();
        if (flush) {
            shp_.flush();
            shx_.flush();
            if (RTree) RTree->Flush();
            if (table_ && table_->WrittenSinceFlush()) table_->FlushDBF();
        }
    }
    // Modified is cleared even for a read-only or closed layer, which writes nothing.
    SetModified(false);
}

void TSHPLayer::SetRecno(int32_t recno)
{
    if (recno < 1 || recno > GetRecordCount()) throw EVyError(SRecnoOutOfRange);
    walk_.Current = recno;
    walk_.EndOfWalk = false;
}

void TSHPLayer::Synchronize()
{
    const int32_t recno = GetRecno();
    // The table is moved only when it has a row with that number; otherwise it keeps its position.
    if (table_ && recno >= 1 && recno <= table_->RecordCount()) table_->Go(recno);
}

void TSHPLayer::GetFieldList(QStringList &strings)
{
    AppendTableFieldList(table_.get(), strings);
}

TSHPLayer::TEntry TSHPLayer::Entry(int32_t recno)
{
    if (recno < 1 || recno > GetRecordCount() || !shxData_) throw EVyError(SRecnoOutOfRange);
    // Entry n lies at 100 + (n-1)·8. Example: record 3 is at byte 116.
    const int64_t at = ShapeHeaderSize + int64_t(recno - 1) * 8;
    if (at + 8 > shxSize_) Corrupted(shx_);
    const int64_t offsetWords = GetBE32(shxData_ + at);
    const int64_t lengthWords = GetBE32(shxData_ + at + 4);
    TEntry e;
    // The word offset points at the record header; doubling it and adding 8 skips to the content.
    // Example: offset 50 words gives byte 100, with content at 108.
    e.Offset = offsetWords * 2 + 8;
    e.Length = int32_t(std::max<int64_t>(lengthWords, 0) * 2);
    // The record must start past the 100-byte header (50 words), have a non-negative length, and
    // end inside ".SHP".
    if (offsetWords < ShapeHeaderSize / 2 || lengthWords < 0 || e.Offset + e.Length > shpSize_)
        Corrupted(shp_);
    return e;
}

const uint8_t *TSHPLayer::Content(const TEntry &e)
{
    // Content shorter than 4 bytes has no shape type and is read as a null shape.
    return e.Length >= 4 ? shpData_ + e.Offset : nullptr;
}

bool TSHPLayer::RecordBox(int32_t recno, TVyRect &box)
{
    const TEntry e = Entry(recno);
    const uint8_t *c = Content(e);
    if (!c || GetLE32(c) == stNull) return false;
    switch (shapeType_) {
    case stPoint: {
        // A point needs type plus two doubles, 20 bytes.
        if (e.Length < 20) Corrupted(shp_);
        const double x = CleanCoordinate(GetLEDouble(c + 4)),
                     y = CleanCoordinate(GetLEDouble(c + 12));
        box = {x, y, x, y};
        return true;
    }
    case stPolyLine:
    case stPolygon:
    case stMultiPoint:
        if (e.Length < 36) Corrupted(shp_);
        // Polyline, polygon and multipoint records share the box at content offset 4; each
        // coordinate is cleaned, so NaN, tiny or huge values become 0.
        box = CleanBox(c + 4);
        // A record whose box corners are swapped still has a box.
        if (box.X1 > box.X2) std::swap(box.X1, box.X2);
        if (box.Y1 > box.Y2) std::swap(box.Y1, box.Y2);
        return true;
    default: return false;
    }
}

std::unique_ptr<TVyEntity> TSHPLayer::ReadShape(int32_t recno, TVyEntity *into)
{
    const TEntry e = Entry(recno);
    // A given entity loses its points before any check, so it comes back empty for a null record.
    if (into) into->Points().Clear();
    const uint8_t *c = Content(e);
    if (!c || GetLE32(c) == stNull) return nullptr;
    const TVyPreferences &prefs = GlobalPreferences();
    auto point = [](const uint8_t *p) {
        return TVyPoint{CleanCoordinate(GetLEDouble(p)), CleanCoordinate(GetLEDouble(p + 8))};
    };
    switch (shapeType_) {
    case stPoint: {
        if (e.Length < 20) Corrupted(shp_);
        std::unique_ptr<TVyEntity> made;
        TVyEntity *place = into;
        if (!place) {
            made = std::make_unique<TVyPlace>();
            place = made.get();
        }
        place->Points().AddPoint(point(c + 4));
        if (TVySymbolTool *s = place->SymbolTool()) *s = prefs.DefaultSymbol;
        // When into was given, made is null and the caller keeps into.
        return made;
    }
    case stPolyLine:
    case stPolygon: {
        if (e.Length < 44) Corrupted(shp_);
        const int32_t parts = GetLE32(c + 36), count = GetLE32(c + 40);
        // Sizes are summed in 64 bits so that large counts cannot overflow. Example: 2 parts and
        // 10 points need 44 + 8 + 160 = 212 bytes.
        if (parts < 0 || count < 0 || 44 + 4 * int64_t(parts) + 16 * int64_t(count) > e.Length)
            Corrupted(shp_);
        std::unique_ptr<TVyEntity> made;
        TVyEntity *entity = into;
        if (!entity) {
            if (shapeType_ == stPolygon)
                made = std::make_unique<TVyPolygon>(std::max(count, 1), true);
            else
                made = std::make_unique<TVyPolyLine>(std::max(count, 1), true);
            entity = made.get();
        }
        TVyVector &v = entity->Points();
        {
            // Change notification is held off while the parts and points are rebuilt.
            const TVyNotifySuspension quiet(v);
            v.Parts().Clear();
            // A single part is stored as an empty parts list, as AppendShape writes it.
            if (parts > 1) {
                int32_t previous = -1;
                for (int32_t k = 0; k < parts; ++k) {
                    const int32_t start = GetLE32(c + 44 + 4 * k);
                    // Starts run upwards from 0 and name points of the record.
                    if (start <= previous || start > count - 1 || (k == 0 && start != 0)) {
                        // When filling a given entity, a bad start raises a list error instead of
                        // the corruption error.
                        if (into) throw EVyListError("Internal list error");
                        Corrupted(shp_);
                    }
                    v.Parts().Add(start);
                    previous = start;
                }
            }
            v.SetCapacity(count);
            const uint8_t *p = c + 44 + 4 * parts;
            for (int32_t i = 0; i < count; ++i, p += 16) v.AddPoint(point(p));
        }
        entity->UpdateExtension();
        if (shapeType_ == stPolygon)
            if (TVyBrushTool *b = entity->BrushTool()) *b = prefs.DefaultBrush;
        if (TVyPenTool *pen = entity->PenTool()) *pen = prefs.DefaultPen;
        return made;
    }
    case stMultiPoint: {
        if (e.Length < 40) Corrupted(shp_);
        const int32_t count = GetLE32(c + 36);
        if (count < 0 || 40 + 16 * int64_t(count) > e.Length) Corrupted(shp_);
        std::unique_ptr<TVyEntity> made;
        TVyGroupEntity *group = nullptr;
        if (into) {
            group = dynamic_cast<TVyGroupEntity *>(into);
            // Filling a multipoint record needs a group entity; any other entity raises an error.
            if (!group) throw EVyError("Invalid class typecast");
            group->Clear();
        } else {
            made = std::make_unique<TVyGroupEntity>();
            group = static_cast<TVyGroupEntity *>(made.get());
        }
        for (int32_t i = 0; i < count; ++i) {
            // Each point of the record becomes a place in the group, with the default symbol.
            auto place = std::make_unique<TVyPlace>(point(c + 40 + 16 * int64_t(i)));
            *place->SymbolTool() = prefs.DefaultSymbol;
            group->Add(std::move(place));
        }
        group->UpdateExtension();
        return made;
    }
    default: return nullptr;
    }
}

std::unique_ptr<TVyEntity> TSHPLayer::LoadEntityWithRecno(int32_t recno)
{
    // Unlike ReadShape, which raises through Entry, this returns null for a closed layer or a
    // number out of range.
    if (!shp_.isOpen() || recno < 1 || recno > GetRecordCount()) return nullptr;
    return ReadShape(recno);
}

std::unique_ptr<TVyEntity> TSHPLayer::RecLoadEntity()
{
    return ReadShape(GetRecno());
}

void TSHPLayer::RecLoadIntoEntity(TVyEntity &entity)
{
    ReadShape(GetRecno(), &entity);
}

TVyEntityID TSHPLayer::RecEntityID()
{
    switch (shapeType_) {
    case stPolyLine: return idPolyline;
    case stPolygon: return idPolygon;
    case stMultiPoint: return idGroup;
    // Point files and any type not listed report places.
    default: return idPlace;
    }
}

void TSHPLayer::RecExtension(TVyRect &rect)
{
    // A null shape reports NullRect.
    if (!RecordBox(GetRecno(), rect)) rect = NullRect;
}

bool TSHPLayer::RecIsDeleted()
{
    const TEntry e = Entry(GetRecno());
    const uint8_t *c = Content(e);
    // A record counts as deleted only when it is a null shape or too short to hold a type.
    return !c || GetLE32(c) == stNull;
}

void TSHPLayer::SetGraphicFilter(uint8_t mode, const TVyRect &rect)
{
    cachedRecno_ = 0;
    // Without the R-tree flag, the walk is cancelled instead of getting a window.
    if (!header_.Byte(TVyLayerHeader::oHasRTree)) {
        walk_.Cancel();
        return;
    }
    walk_.SetWindow(RTree.get(), mode, rect, GetRecordCount());
}

void TSHPLayer::ExtensionOfRecords(const TVyIntegerList *list, TVyRect &rect)
{
    // Numbers out of range and null shapes are skipped, so an empty or null list gives EmptyRect.
    rect = EmptyRect;
    if (!list || !shp_.isOpen()) return;
    for (int i = 0; i < list->Count(); ++i) {
        const int32_t r = (*list)[i];
        TVyRect box;
        if (r >= 1 && r <= GetRecordCount() && RecordBox(r, box)) rect = GrowBox(rect, box);
    }
}

void TSHPLayer::RebuildRTree()
{
    // Does nothing when the header's R-tree flag is off or the layer cannot be opened.
    if (!header_.Byte(TVyLayerHeader::oHasRTree)) return;
    Open();
    if (!shp_.isOpen()) return;
    try {
        // The tree is built in memory from the box of every non-null record.
        auto mem = std::make_unique<TMemRTree>(this);
        mem->CreateIndex(FileName());
        for (int32_t r = 1; r <= GetRecordCount(); ++r) {
            TVyRect box;
            if (RecordBox(r, box)) mem->Insert(box, r);
        }
        if (ReadOnly()) {
            // A read-only map keeps the tree in memory and writes nothing.
            RTree = std::move(mem);
            return;
        }
        // The old tree is released before SaveToFile writes the ".RX2" files, which are then
        // reopened read-write.
        RTree.reset();
        mem->SaveToFile(FileName());
        auto tree = std::make_unique<TVyRTree>(this, 0, rtOpenReadWrite);
        tree->Open(FileName(), rtOpenReadWrite);
        RTree = std::move(tree);
    } catch (const std::exception &e) {
        // The failure is reported and then passed on.
        ReportFailure(QString::fromStdString(e.what()));
        throw;
    }
}

void TSHPLayer::RecalculateExtensionFromEntities(TVyRect &rect)
{
    // For a read-only map, rect is left as the caller passed it.
    if (ReadOnly()) return;
    Open();
    rect = EmptyRect;
    if (!shp_.isOpen()) return;
    for (int32_t r = 1; r <= GetRecordCount(); ++r) {
        TVyRect box;
        if (RecordBox(r, box)) rect = GrowBox(rect, box);
    }
    // The rebuild, the modified mark and the new extension together let WriteHeaders save ".VYA"
    // at once under AutoFlush.
    RebuildRTree();
    SetModified(true);
    header_.SetExtension(rect);
    if (AutoFlush) WriteHeaders(true);
}

bool TSHPLayer::SetFilterExpression(const QString &expression)
{
    cachedRecno_ = 0;
    // Changing the filter clears cachedRecno_ before the walk is refiltered.
    return WalkFilterExpression(*this, walk_, expression);
}

bool TSHPLayer::FilterByEntity(TVyEntity *entity, int op, const QString &expression)
{
    cachedRecno_ = 0;
    return WalkFilterByEntity(*this, walk_, entity, op, expression);
}
