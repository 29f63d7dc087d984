#include "VyTestLayer.h"

#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyIntegerList.h"

// ---------------------------------------------------------------------------
// TVyTestHost

void TVyTestHost::DoAfterDeleteLayer(void *s, const QString &n)
{
    auto *layers = static_cast<TVyBaseLayers *>(s);
    // Stores whatever index the name resolves to among the layers at the moment of the callback.
    DeletedLayerIndexes.push_back(layers->IndexOfName(n));
    Log("AfterDeleteLayer", s, n);
}

bool TVyTestHost::DoBeforeInsertEntity(TVyBaseLayer *layer, TVyEntity *)
{
    Log("BeforeInsertEntity", this, layer->Name());
    // When VetoInsert is set this returns false, and AddEntity then returns 0.
    return !VetoInsert;
}

void TVyTestHost::DoAfterInsertEntity(TVyBaseLayer *layer, int32_t recno)
{
    Log("AfterInsertEntity", this, layer->Name(), recno);
}

bool TVyTestHost::DoBeforeDeleteEntity(TVyBaseLayer *layer, int32_t recno)
{
    Log("BeforeDeleteEntity", this, layer->Name(), recno);
    return !VetoDelete;
}

void TVyTestHost::DoAfterDeleteEntity(TVyBaseLayer *layer, int32_t recno)
{
    Log("AfterDeleteEntity", this, layer->Name(), recno);
}

void TVyTestHost::DoEntityChanged(TVyBaseLayer *layer, int32_t recno)
{
    Log("EntityChanged", this, layer->Name(), recno);
}

QStringList TVyTestHost::Names() const
{
    QStringList names;
    for (const TVyTestEvent &e : Events) names.append(e.Name);
    return names;
}

int TVyTestHost::CountOf(const QString &name) const
{
    // Counts the logged events that carry this name.
    return static_cast<int>(Names().count(name));
}

// ---------------------------------------------------------------------------
// TVyTestLayerInfo

void TVyTestLayerInfo::Changed()
{
    // Marks the layer and, when it has one, its host.
    Layer->SetModified(true);
    if (TVyLayerHost *gis = Layer->GIS()) gis->SetModified(true);
}

void TVyTestLayerInfo::SetCoordSystem(uint8_t v)
{
    CoordSystem = v;
    // Coordinate system 1 also switches the units to degrees.
    if (v == 1) CoordsUnits = cudeg;
    Changed();
}

void TVyTestLayerInfo::SetSelectable(bool v)
{
    TVyBaseLayerInfo::SetSelectable(v);
    Selectable = v;
    Changed();
    if (TVyLayerHost *gis = Layer->GIS()) gis->DoSelectableLayerChange(this, Layer->Name());
}

void TVyTestLayerInfo::SetVisible(bool v)
{
    TVyBaseLayerInfo::SetVisible(v);
    Visible = v;
    Changed();
    if (TVyLayerHost *gis = Layer->GIS()) gis->DoVisibleLayerChange(this, Layer->Name());
}

// ---------------------------------------------------------------------------
// TVyStubLayer

int TVyStubLayer::Destroyed = 0;

TVyStubLayer::TVyStubLayer(TVyBaseLayers *layers, const QString &fileName)
    : TVyBaseLayer(layers, fileName)
{
    SetLayerInfo(std::make_unique<TVyTestLayerInfo>(this));
    SetFileName(fileName);
}

TVyStubLayer::~TVyStubLayer()
{
    Teardown();
    // Counts every destroyed stub, including each TVyTestLayer, since that class derives from this
    // one.
    ++Destroyed;
}

void TVyStubLayer::SetRecno(int32_t)
{
    // The stub holds no records, so any record number raises.
    throw EVyError(SRecnoOutOfRange);
}

// ---------------------------------------------------------------------------
// TVyTestLayer

TVyTestLayer::TVyTestLayer(TVyBaseLayers *layers, const QString &fileName)
    : TVyStubLayer(layers, fileName)
{}

TVyTestLayer::~TVyTestLayer()
{
    Teardown();
}

void TVyTestLayer::SetActive(bool value)
{
    // Repeating the current state does nothing, and activating a hidden layer leaves it closed.
    if (value == active_) return;
    if (!value) {
        DoClose();
    } else if (Info().Visible) {
        DoOpen();
    }
}

void TVyTestLayer::DoOpen()
{
    TVyBaseLayer::DoOpen();
    active_ = true;
}

void TVyTestLayer::DoClose()
{
    TVyBaseLayer::DoClose();
    active_ = false;
    ++Closes;
}

void TVyTestLayer::Open()
{
    // Open makes the layer visible first, so that opening always succeeds.
    Info().Visible = true;
    if (!active_) DoOpen();
}

void TVyTestLayer::SetRecno(int32_t recno)
{
    if (!InRange(recno)) throw EVyError(SRecnoOutOfRange);
    recno_ = recno;
    // A valid move clears the end-of-records flag.
    eof_ = false;
}

int32_t TVyTestLayer::AddEntity(TVyEntity *entity)
{
    // Adding reopens the layer, which also makes it visible again.
    Open();
    if (!entity || Refuses() || !active_ || Info().Locked || !entity->IsValid()) return 0;
    if (GIS() && !GIS()->DoBeforeInsertEntity(this, entity)) return 0;
    // IDs come from the info's counter: a counter of 4 gives ID 5 and leaves the counter at 5. The
    // caller's entity gets the ID, and a clone is stored.
    entity->SetID(Info().IDCounter + 1);
    Info().IDCounter = entity->ID();
    records_.push_back({entity->Clone(), false});
    // The new record is the last one, so its 1-based number is the new count.
    int32_t recno = GetRecordCount();
    SetModified(true);
    if (GIS()) GIS()->DoAfterInsertEntity(this, recno);
    return recno;
}

void TVyTestLayer::DeleteEntity(int32_t recno)
{
    if (Refuses() || !active_ || Info().Locked || !InRange(recno)) return;
    if (GIS() && !GIS()->DoBeforeDeleteEntity(this, recno)) return;
    Record &r = records_[size_t(recno - 1)];
    // An already-deleted record returns here after the before hook has run but without the after
    // hook.
    if (r.Deleted) return;
    r.Deleted = true;
    SetModified(true);
    if (GIS()) GIS()->DoAfterDeleteEntity(this, recno);
}

void TVyTestLayer::UndeleteEntity(int32_t recno)
{
    if (Refuses() || !active_ || Info().Locked || !InRange(recno)) return;
    // Undelete calls no hooks and does not mark the layer modified.
    records_[size_t(recno - 1)].Deleted = false;
}

void TVyTestLayer::UpdateEntity(int32_t recno, TVyEntity *entity, TVyGrapher *)
{
    if (!entity || Refuses() || !active_ || Info().Locked || !InRange(recno)) return;
    // The stored entity is replaced by a clone, and the deleted flag is kept.
    records_[size_t(recno - 1)].Entity = entity->Clone();
    SetModified(true);
    if (GIS()) GIS()->DoEntityChanged(this, recno);
}

TVyEntity *TVyTestLayer::EntityWithRecno(int32_t recno)
{
    // Unlike LoadEntityWithRecno, this also returns deleted records.
    return InRange(recno) ? records_[size_t(recno - 1)].Entity.get() : nullptr;
}

std::unique_ptr<TVyEntity> TVyTestLayer::LoadEntityWithRecno(int32_t recno)
{
    if (!InRange(recno) || records_[size_t(recno - 1)].Deleted) return nullptr;
    return records_[size_t(recno - 1)].Entity->Clone();
}

bool TVyTestLayer::RecIsDeleted()
{
    return InRange(recno_) && records_[size_t(recno_ - 1)].Deleted;
}

void TVyTestLayer::First()
{
    // An empty layer gets record 0 and is at the end at once.
    recno_ = records_.empty() ? 0 : 1;
    eof_ = records_.empty();
}

void TVyTestLayer::Last()
{
    recno_ = GetRecordCount();
    eof_ = records_.empty();
}

void TVyTestLayer::Next()
{
    // Stepping past the last record sets the end flag without moving recno_.
    if (recno_ >= GetRecordCount()) {
        eof_ = true;
        return;
    }
    ++recno_;
}

void TVyTestLayer::ExtensionOfRecords(const TVyIntegerList *list, TVyRect &rect)
{
    // The rectangle starts as EmptyRect and grows by min and max. A null list, or one with no
    // valid numbers, leaves it EmptyRect, and deleted records are counted here.
    rect = EmptyRect;
    if (!list) return;
    for (int32_t recno : list->Values()) {
        if (!InRange(recno)) continue;
        const TVyRect &e = records_[size_t(recno - 1)].Entity->Extent();
        rect.X1 = std::min(rect.X1, e.X1);
        rect.Y1 = std::min(rect.Y1, e.Y1);
        rect.X2 = std::max(rect.X2, e.X2);
        rect.Y2 = std::max(rect.Y2, e.Y2);
    }
}

void TVyTestLayer::RecalculateExtension(TVyRect &rect)
{
    rect = EmptyRect;
    bool any = false;
    for (const Record &r : records_) {
        if (r.Deleted) continue;
        const TVyRect &e = r.Entity->Extent();
        rect.X1 = std::min(rect.X1, e.X1);
        rect.Y1 = std::min(rect.Y1, e.Y1);
        rect.X2 = std::max(rect.X2, e.X2);
        rect.Y2 = std::max(rect.Y2, e.Y2);
        any = true;
    }
    // With no live records the result is NullRect, where ExtensionOfRecords would leave EmptyRect.
    if (!any) rect = NullRect;
}

void TVyTestLayer::Zap()
{
    if (Refuses() || !active_ || Info().Locked) return;
    records_.clear();
    recno_ = 0;
    eof_ = true;
    RecordsRenumbered();
}

int32_t TVyTestLayer::BringToFront(int32_t recno)
{
    if (Refuses() || !active_ || Info().Locked || !InRange(recno)) return 0;
    // The record moves to the end and those after it shift down by one. With 3 records, bringing 1
    // forward gives the order 2, 3, 1 and returns 3.
    Record moved = std::move(records_[size_t(recno - 1)]);
    records_.erase(records_.begin() + (recno - 1));
    records_.push_back(std::move(moved));
    RecordsRenumbered();
    return GetRecordCount();
}

QByteArray TVyTestLayer::RecordBytes()
{
    TVyMemoryStream out;
    for (Record &r : records_) {
        // Each record is written as 1 entity-ID byte, the entity's own record and a deleted-flag
        // byte, with deleted records included.
        out.WriteByte(uint8_t(r.Entity->EntityID()));
        r.Entity->SaveToStream(out);
        out.WriteBool(r.Deleted);
    }
    return QByteArray(reinterpret_cast<const char *>(out.Memory()), qsizetype(out.Size()));
}
