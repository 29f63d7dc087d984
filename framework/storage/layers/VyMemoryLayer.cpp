/*
 * Keeps a layer's entities as objects in a vector, with a per-record deleted flag and an in-memory
 * R-tree that indexes each live record's box by record number. Adding appends and indexes the
 * entity, updating replaces and re-indexes it, and deleting only flags the record and drops it
 * from the tree. Pack later erases flagged entities and rebuilds the tree, which renumbers the
 * records. The walk steps either through 1..Count or through a filter list of record numbers,
 * depending on filtered_. DoOpen makes a fresh tree before LoadFromStream fills it, and
 * SaveToStream writes only live records.
 */
#include "framework/storage/layers/VyMemoryLayer.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyEntityRegistry.h"
#include "framework/model/layers/VyLayerHost.h"
#include "framework/model/spatial/RTree.h"
#include "framework/model/system/VySaveFile.h"
#include "framework/storage/MemRTree.h"
#include "framework/storage/layers/VyClosePolygonParts.h"
#include "framework/storage/layers/VyLayerError.h"
#include "framework/storage/layers/VyLayerInfo.h"

namespace {}  // namespace

// Example: the box (0,0)-(5,5) passes; a box with X1 = 5 and X2 = 0, or with a NaN or infinite
// corner, fails, so the tree never holds such a record and tree searches never find it.
bool TVyMemoryLayer::Indexable(const TVyRect &b)
{
    return std::isfinite(b.X1) && std::isfinite(b.Y1) && std::isfinite(b.X2) &&
           std::isfinite(b.Y2) && b.X1 <= b.X2 && b.Y1 <= b.Y2;
}

// Inserts only while a tree exists and is open; RebuildRTree closes the tree of a hidden layer, so
// later edits leave that tree as it was.
void TVyMemoryLayer::IndexInsert(const TVyRect &box, int32_t recno)
{
    if (RTree && RTree->IsOpen() && Indexable(box)) RTree->Insert(box, recno);
}

// Delete is given both the box and the record number, so callers must pass the box the record had
// when it was inserted, read before the entity changes.
void TVyMemoryLayer::IndexDelete(const TVyRect &box, int32_t recno)
{
    if (RTree && RTree->IsOpen() && Indexable(box)) RTree->Delete(box, recno);
}

TVyMemoryLayer::TVyMemoryLayer(TVyBaseLayers *layers, const QString &fileName)
    : TVyBaseLayer(layers, fileName)
{
    // The header is marked as in-memory here, but the layer stays inactive until Open or DoOpen
    // runs.
    SetFileName(fileName);
    SetLayerInfo(std::make_unique<TVyLayerInfo>(this, header_));
    header_.SetByte(TVyLayerHeader::oInMemory, 1);
}

TVyMemoryLayer::~TVyMemoryLayer()
{
    // Teardown runs first; DoClose then frees entities and the tree only if the layer is still
    // active.
    Teardown();
    DoClose();
}

bool TVyMemoryLayer::ReadOnly() const
{
    // A layer is read-only only through its map; without a map it is writable.
    TVyLayerHost *gis = GIS();
    return gis && gis->IsReadOnly();
}

void TVyMemoryLayer::MarkModified()
{
    SetModified(true);
}

void TVyMemoryLayer::NewTree()
{
    // Replaces any tree with a new empty one, so callers must re-insert the live records when the
    // old entries are still wanted.
    auto tree = std::make_unique<TMemRTree>(this);
    tree->CreateFile(QString());
    RTree = std::move(tree);
}

void TVyMemoryLayer::ClearEntities()
{
    // Entities, deletion flags, the walk and the filter are reset together, so no filter is left
    // naming records that are gone; the header and tree are not touched.
    entities_.clear();
    deleted_.clear();
    recno_ = 0;
    eof_ = true;
    filter_.reset();
    filtered_ = false;
    filterPos_ = -1;
}

bool TVyMemoryLayer::IsDeleted(int32_t recno) const
{
    if (recno < 1 || recno > Count()) return true;
    // deleted_ grows only in DeleteEntity, so it may be shorter than the list and a record past
    // its end is live. Example: 5 entities with deleted_ of size 3 make record 4 live and record 6
    // deleted, because it is out of range.
    if (size_t(recno) > deleted_.size()) return false;
    return deleted_[size_t(recno - 1)];
}

// ---------------------------------------------------------------- opening

void TVyMemoryLayer::Open()
{
    // Opens only once; calling it again keeps the current content.
    if (!active_) DoOpen();
}

void TVyMemoryLayer::DoOpen()
{
    // Closing first frees any earlier content, so a reopen never mixes old and new records.
    DoClose();
    TVyBaseLayer::DoOpen();
    NewTree();
    active_ = true;
    loadFailed_ = false;
    const QString path = MemoryLayerFile(FileName());
    // A layer without a file of its own, without a name, or whose file is absent opens active and
    // empty.
    if (!HasOwnFile() || FileName().isEmpty() || !QFile::exists(path)) return;
    QFile f(path);
    try {
        if (!f.open(QIODevice::ReadOnly))
            throw EVyFileError(QStringLiteral("Cannot open file %1").arg(path).toStdString());
        // The whole file is read into memory and parsed from a memory stream.
        const QByteArray bytes = f.readAll();
        TVyMemoryStream s(bytes.constData(), bytes.size());
        LoadFromStream(s);
        // A freshly loaded layer has nothing to save.
        SetModified(false);
    } catch (...) {
        // The layer stays open and empty, and never overwrites its file.
        loadFailed_ = true;
        // The error still reaches the caller once the flag is set.
        throw;
    }
}

void TVyMemoryLayer::DoClose()
{
    // Closing an inactive layer does nothing, so the destructor may run it after an explicit
    // close.
    if (!active_) return;
    TVyBaseLayer::DoClose();
    ClearEntities();
    RTree.reset();
    active_ = false;
}

// ---------------------------------------------------------------- walking

int32_t TVyMemoryLayer::GetRecno()
{
    if (filtered_) {
        // With a filter, the current record is the list item at filterPos_; before First (position
        // -1) or past the list it is 0.
        if (!filter_ || filterPos_ < 0 || filterPos_ >= filter_->Count()) return 0;
        return (*filter_)[filterPos_];
    }
    return recno_;
}

void TVyMemoryLayer::SetRecno(int32_t recno)
{
    // A filter stays on here, and while filtered GetRecno answers from the filter position, not
    // from recno_.
    if (recno < 1 || recno > Count()) throw EVyError(SRecnoOutOfRange);
    recno_ = recno;
    eof_ = false;
}

void TVyMemoryLayer::First()
{
    if (filtered_) {
        // An absent or empty filter list ends the walk at once.
        eof_ = !filter_ || filter_->Count() == 0;
        filterPos_ = eof_ ? -1 : 0;
        return;
    }
    // recno_ keeps its old value on an empty layer; only eof_ marks the end.
    eof_ = Count() == 0;
    if (!eof_) recno_ = 1;
}

void TVyMemoryLayer::Last()
{
    if (filtered_) {
        // Example: a filter of 3 records puts the position at 2; an empty one puts it at -1 with
        // eof_ set.
        const int n = filter_ ? filter_->Count() : 0;
        filterPos_ = n - 1;
        eof_ = n == 0;
        return;
    }
    recno_ = Count();
    eof_ = recno_ == 0;
}

void TVyMemoryLayer::Next()
{
    if (filtered_) {
        const int n = filter_ ? filter_->Count() : 0;
        // The position stops on the last item, so GetRecno still answers the last record after
        // eof_ is set.
        if (filterPos_ < n - 1)
            ++filterPos_;
        else
            eof_ = true;
        return;
    }
    if (recno_ < Count())
        ++recno_;
    else
        eof_ = true;
}

TVyEntity *TVyMemoryLayer::EntityWithRecno(int32_t recno)
{
    // The pointer stays owned by the layer and becomes invalid once the record is replaced, packed
    // away or cleared.
    if (IsDeleted(recno)) return nullptr;
    return At(recno);
}

std::unique_ptr<TVyEntity> TVyMemoryLayer::LoadEntityWithRecno(int32_t recno)
{
    TVyEntity *e = EntityWithRecno(recno);
    // The caller owns the clone, so changing it does not touch the layer until UpdateEntity.
    return e ? e->Clone() : nullptr;
}

TVyEntity *TVyMemoryLayer::RecEntity()
{
    return EntityWithRecno(GetRecno());
}

TVyEntityID TVyMemoryLayer::RecEntityID()
{
    // No deletion test here: a deleted record answers its entity's kind.
    const int32_t r = GetRecno();
    // Positions out of range, including 0 before First, answer idNone.
    TVyEntity *e = r >= 1 && r <= Count() ? At(r) : nullptr;
    return e ? e->EntityID() : idNone;
}

void TVyMemoryLayer::RecExtension(TVyRect &rect)
{
    TVyEntity *e = RecEntity();
    rect = e ? e->Extent() : EmptyRect;
}

std::unique_ptr<TVyEntity> TVyMemoryLayer::RecLoadEntity()
{
    return LoadEntityWithRecno(GetRecno());
}

void TVyMemoryLayer::RecLoadIntoEntity(TVyEntity &entity)
{
    TVyEntity *e = RecEntity();
    // A deleted or out-of-range current record loads nothing and leaves entity as it was.
    if (!e) return;
    if (e->EntityID() != entity.EntityID())
        throw EVyError("The entity to load into is of another kind");
    // The stored entity is copied through the shared scratch stream, emptied first and rewound
    // before reading, so the caller's object is filled in place rather than replaced.
    scratch_.SetSize(0);
    e->SaveToStream(scratch_);
    scratch_.SetPosition(0);
    entity.LoadFromStream(scratch_);
    entity.UpdateExtension();
}

// ---------------------------------------------------------------- editing

int32_t TVyMemoryLayer::AddEntity(TVyEntity *entity)
{
    Open();
    // Adding opens the layer if needed; a null or invalid entity, a read-only map or a locked
    // layer adds nothing and answers 0.
    if (!entity || !entity->IsValid() || ReadOnly() || Locked()) return 0;
    // This runs on the caller's entity itself, before the host's check and before the clone.
    ClosePolygonParts(entity);
    if (TVyLayerHost *gis = GIS())
        if (!gis->DoBeforeInsertEntity(this, entity)) return 0;
    std::unique_ptr<TVyEntity> copy = entity->Clone();
    copy->UpdateExtension();
    header_.SetExtension(GrowBox(header_.Extension(), copy->Extent()));
    // IDs come from the header's counter, which deletions and Pack leave alone. Example: a last ID
    // of 41 gives the new entity ID 42.
    header_.SetLastEntityID(header_.LastEntityID() + 1);
    copy->SetID(header_.LastEntityID());
    // The box is taken before the clone is moved into the list.
    const TVyRect box = copy->Extent();
    entities_.push_back(std::move(copy));
    // Records are appended, so the new record number is the new list size, and deleted records
    // still count. Example: 3 stored records, one of them deleted, give record number 4.
    const int32_t recno = Count();
    // In memory the header count includes deleted records; SaveToStream writes a live-only count.
    header_.SetRecordCount(recno);
    IndexInsert(box, recno);
    MarkModified();
    if (TVyLayerHost *gis = GIS()) {
        gis->SetModified(true);
        gis->DoAfterInsertEntity(this, recno);
    }
    return recno;
}

void TVyMemoryLayer::UpdateEntity(int32_t recno, TVyEntity *entity, TVyGrapher * /*grapher*/)
{
    if (!entity || ReadOnly() || Locked() || IsDeleted(recno)) return;
    ClosePolygonParts(entity);
    std::unique_ptr<TVyEntity> copy = entity->Clone();
    copy->UpdateExtension();
    // The old box must be read before the replacement, because the tree entry is removed by its
    // box.
    const TVyRect oldBox = At(recno)->Extent();
    const TVyRect newBox = copy->Extent();
    entities_[size_t(recno - 1)] = std::move(copy);
    IndexDelete(oldBox, recno);
    IndexInsert(newBox, recno);
    // The extension only grows here; a shrunken entity leaves the old extension until it is
    // recalculated.
    header_.SetExtension(GrowBox(header_.Extension(), newBox));
    MarkModified();
    if (TVyLayerHost *gis = GIS()) {
        gis->SetModified(true);
        gis->DoEntityChanged(this, recno);
    }
}

void TVyMemoryLayer::DeleteEntity(int32_t recno)
{
    if (ReadOnly() || Locked() || IsDeleted(recno)) return;
    if (RTree) {
        IndexDelete(At(recno)->Extent(), recno);
        TVyRect e = EmptyRect;
        // The header extension becomes the tree's, so it can shrink when the removed box was at
        // the edge; an empty tree gives EmptyRect.
        if (!RTree->IsEmpty()) RTree->Extension(e);
        header_.SetExtension(e);
    }
    // deleted_ is grown to the full record count on the first deletion that needs it.
    if (deleted_.size() < size_t(Count())) deleted_.resize(size_t(Count()));
    deleted_[size_t(recno - 1)] = true;
    MarkModified();
    if (TVyLayerHost *gis = GIS()) gis->SetModified(true);
}

void TVyMemoryLayer::UndeleteEntity(int32_t recno)
{
    if (recno < 1 || recno > Count() || Locked() || !IsDeleted(recno)) return;
    // The kept entity's box goes back into the tree; the extension is left as it was.
    IndexInsert(At(recno)->Extent(), recno);
    deleted_[size_t(recno - 1)] = false;
    MarkModified();
}

void TVyMemoryLayer::UndeleteCurrent()
{
    // Acts on the current record of the walk, filtered or not.
    UndeleteEntity(GetRecno());
    MarkModified();
}

bool TVyMemoryLayer::AssignHeader(TVyBaseLayer &source)
{
    auto *src = dynamic_cast<TVyMemoryLayer *>(&source);
    // Only another memory layer's header can be taken; any other source answers false.
    if (!src) return false;
    // The last entity ID is kept over the source's, so IDs handed out later do not repeat this
    // layer's earlier ones.
    const int32_t last = header_.LastEntityID();
    header_ = src->header_;
    header_.SetLastEntityID(last);
    MarkModified();
    return true;
}

// ---------------------------------------------------------------- maintenance

void TVyMemoryLayer::Pack(bool /*showMessages*/)
{
    // In a read-only map the tree could not be rebuilt: nothing is packed.
    if (Locked() || ReadOnly()) return;
    bool removed = false;
    // Erasing from the back keeps the lower indices valid. Example: with records 2 and 4 of 5
    // deleted, erasing 4 then 2 turns the old 1, 3, 5 into the new 1, 2, 3.
    for (int32_t r = Count(); r >= 1; --r)
        if (IsDeleted(r)) {
            entities_.erase(entities_.begin() + (r - 1));
            removed = true;
        }
    deleted_.clear();
    // The filter and the walk name old record numbers, so both are dropped.
    CancelFilter();
    recno_ = 0;
    eof_ = true;
    // Every entry's record number may have changed, so the tree is rebuilt from scratch.
    RebuildRTree();
    header_.SetRecordCount(Count());
    MarkModified();
    // Only an actual removal tells the host that record numbers changed.
    if (removed) RecordsRenumbered();
}

void TVyMemoryLayer::Compact()
{
    if (!Locked()) Pack(false);
}

void TVyMemoryLayer::Zap()
{
    // Every record and its tree are discarded; the header's last entity ID is kept.
    if (ReadOnly() || Locked()) return;
    ClearEntities();
    NewTree();
    header_.SetRecordCount(0);
    MarkModified();
    RecordsRenumbered();
}

bool TVyMemoryLayer::RecountAndHasDeleted()
{
    // Only answers whether any record is flagged; nothing is recounted or stored.
    for (int32_t r = 1; r <= Count(); ++r)
        if (IsDeleted(r)) return true;
    return false;
}

void TVyMemoryLayer::RebuildRTree()
{
    if (ReadOnly()) return;
    Open();
    // The new tree holds each live, indexable record, and a hidden layer's tree is then closed.
    NewTree();
    for (int32_t r = 1; r <= Count(); ++r)
        if (!IsDeleted(r)) IndexInsert(At(r)->Extent(), r);
    if (header_.Byte(TVyLayerHeader::oVisible) == 0) RTree->Close();
}

void TVyMemoryLayer::RecalculateExtension(TVyRect &rect)
{
    RecalculateExtensionFromEntities(rect);
}

void TVyMemoryLayer::RecalculateExtensionFromEntities(TVyRect &rect)
{
    if (ReadOnly()) return;
    // Starts from EmptyRect and grows over each live record's extent, skipping idNone entities;
    // unlike the growth on add and update, this can shrink the stored extension.
    rect = EmptyRect;
    for (int32_t r = 1; r <= Count(); ++r) {
        TVyEntity *e = EntityWithRecno(r);
        if (e && e->EntityID() != idNone) rect = GrowBox(rect, e->Extent());
    }
    header_.SetExtension(rect);
    MarkModified();
}

void TVyMemoryLayer::ExtensionOfRecords(const TVyIntegerList *list, TVyRect &rect)
{
    // Deleted records in the list count too, out-of-range numbers are skipped, and a null list
    // answers EmptyRect.
    rect = EmptyRect;
    if (!list) return;
    for (int i = 0; i < list->Count(); ++i) {
        const int32_t r = (*list)[i];
        if (r >= 1 && r <= Count()) rect = GrowBox(rect, At(r)->Extent());
    }
}

// ---------------------------------------------------------------- files

void TVyMemoryLayer::CreateFiles(const QString &fileName, bool /*hasTable*/, bool /*directPaint*/,
                                 uint8_t /*coordSystem*/, uint8_t coordsUnits,
                                 const QStringList & /*fields*/)
{
    SetFileName(fileName);
    header_.SetByte(TVyLayerHeader::oCoordsUnits, coordsUnits);
    header_.SetByte(TVyLayerHeader::oHasRTree, 1);
    header_.SetByte(TVyLayerHeader::oDirectPaint, 0);
    header_.SetByte(TVyLayerHeader::oHasTable, 0);
    header_.SetRecordCount(0);
    // The file is written before the entities are cleared, so a failed write raises while the old
    // entities are still held.
    if (HasOwnFile()) {
        const QString path = MemoryLayerFile(FileName());
        // QSaveFile writes beside the target and replaces it only on commit, so a failed write
        // keeps the old file.
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(reinterpret_cast<const char *>(header_.Bytes.data()), TVyLayerHeader::Size) !=
                TVyLayerHeader::Size ||
            !CommitSaveFile(f))
            throw EVyFileError(QStringLiteral("Cannot create file %1").arg(path).toStdString());
    }
    ClearEntities();
    // The newly written file is readable, so saving is allowed again.
    loadFailed_ = false;
    NewTree();
    MarkModified();
}

void TVyMemoryLayer::SaveToFile()
{
    if (!HasOwnFile() || !active_ || ReadOnly() || !Modified() || Locked() || loadFailed_) {
        SetModified(false);
        return;
    }
    // The whole file is built in memory first, so nothing is written if serialising raises.
    TVyMemoryStream s;
    SaveToStream(s);
    const QString path = MemoryLayerFile(FileName());
    QSaveFile f(path);
    const QByteArray bytes = s.ToByteArray();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !CommitSaveFile(f))
        throw EVyStreamError(SStreamWriteError);
    SetModified(false);
}

void TVyMemoryLayer::SaveToStream(TVyStream &stream)
{
    // Live records are counted first because the header count must equal the records that follow.
    // Example: 5 records with 2 deleted write a count of 3 and three records.
    int32_t live = 0;
    for (int32_t r = 1; r <= Count(); ++r)
        if (!IsDeleted(r)) ++live;
    // A copy is changed, so the in-memory count still includes deleted records.
    TVyLayerHeader h = header_;
    h.SetRecordCount(live);
    stream.WriteBuffer(h.Bytes.data(), TVyLayerHeader::Size);
    for (int32_t r = 1; r <= Count(); ++r) {
        if (IsDeleted(r)) continue;
        TVyEntity *e = At(r);
        // LoadFromStream reads this kind byte to choose the entity's class.
        stream.WriteByte(e->EntityID());
        e->SaveToStream(stream);
    }
}

void TVyMemoryLayer::LoadFromStream(TVyStream &stream)
{
    const QString name = MemoryLayerFile(FileName());
    TVyLayerHeader h;
    // Entities are read into a local list, so a failure leaves the current content untouched.
    std::vector<std::unique_ptr<TVyEntity>> list;
    try {
        stream.ReadBuffer(h.Bytes.data(), TVyLayerHeader::Size);
        const int32_t n = h.RecordCount();
        // Every record takes at least its kind byte.
        if (h.FileID() != TVyLayerHeader::LayerFileID || n < 0 || n > stream.Remaining())
            RaiseLayerCorrupted(name);
        for (int32_t i = 1; i <= n; ++i) {
            const uint8_t kind = stream.ReadByte();
            // An unknown kind cannot be skipped, because the record's length depends on its class.
            if (!TVyEntityClassOf(kind)) RaiseLayerCorrupted(name);
            std::unique_ptr<TVyEntity> e = ReadEntityRecord(kind, stream);
            e->UpdateExtension();
            list.push_back(std::move(e));
        }
    } catch (const EVyLayerError &) {
        throw;
    } catch (const EVyError &) {
        RaiseLayerCorrupted(name);
    }
    // The current Visible byte is kept over the one in the file.
    const uint8_t visible = header_.Byte(TVyLayerHeader::oVisible);
    ClearEntities();
    header_ = h;
    header_.SetByte(TVyLayerHeader::oVisible, visible);
    header_.SetRecordCount(int32_t(list.size()));
    NewTree();
    entities_ = std::move(list);
    // Loaded records are all live, so each is indexed; deleted_ was emptied by ClearEntities.
    for (int32_t r = 1; r <= Count(); ++r) IndexInsert(At(r)->Extent(), r);
}
