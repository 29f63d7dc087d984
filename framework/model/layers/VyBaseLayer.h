// TVyBaseLayer: the abstract layer. Every concrete layer kind (native file
// set, memory, shapefile, DGN, virtual and user layers) fulfils this
// contract, and it is the only view of a layer that the selection, the
// undo journal, the painter, the query code and the application use.
//
// Records are numbered from 1 to the record count; deleted records keep
// their number until the layer is packed. Refusals (read-only map, closed
// or locked layer, veto) are silent: 0, none or no change.
//
// Destruction: a concrete destructor calls Teardown() first, while its own
// overrides still work; Teardown fires the map's OnAfterDeleteLayer (the
// layer list as sender), removes the layer from its list and closes it
// when open. The base destructor then frees the settings object and the
// auxiliary object.
#pragma once

#include <QString>
#include <QtContainerFwd>

#include <cstdint>
#include <memory>

#include "framework/model/core/VyErrors.h"
#include "framework/model/layers/VyMapEvents.h"
#include "framework/model/core/VyTypes.h"

class TIDXFObject;
class TRTree;
class TVyBaseLayerInfo;
class TVyBaseLayers;
class TVyBaseTable;
class TVyEntity;
class TVyGrapher;
class TVyIntegerList;
class TVyLayerHost;

// The object kept in a layer's auxiliary slot; the layer frees it.
class TVyLayerAuxiliary {
public:
    virtual ~TVyLayerAuxiliary() = default;
};

class TVyBaseLayer {
public:
    // Keeps layers; when fileName is not empty and layers is given, appends
    // the layer to the list unless a layer named like the file-name part of
    // fileName is already there (the layer then lives outside the list).
    // Name and FileName are left to the concrete constructor (SetFileName).
    TVyBaseLayer(TVyBaseLayers *layers, const QString &fileName);
    virtual ~TVyBaseLayer();
    TVyBaseLayer(const TVyBaseLayer &) = delete;
    TVyBaseLayer &operator=(const TVyBaseLayer &) = delete;

    // ---- virtual operations, in contract order
    virtual bool GetActive() = 0;
    virtual TVyBaseTable *GetDBTable() = 0;
    virtual int32_t GetRecno() = 0;
    virtual int32_t GetRecordCount() { return 0; }
    virtual void SetActive(bool value) = 0;
    // FileName := name without its extension; Name := file-name part of name.
    virtual void SetFileName(const QString &name);
    // Outside 1..record count raises EVyError "Recno out of range".
    virtual void SetRecno(int32_t recno) = 0;
    virtual int32_t AddEntity(TVyEntity *entity) = 0;
    virtual void CancelFilter() = 0;
    virtual void CopyRecordAttributes(int32_t sourceRecno, int32_t targetRecno) = 0;
    virtual void DeleteEntity(int32_t recno) = 0;
    virtual void EndBuffering() {}
    virtual TVyEntity *EntityWithRecno(int32_t /*recno*/) { return nullptr; }
    virtual bool Eof() = 0;
    virtual void First() = 0;
    virtual void Open() = 0;
    virtual void Last() = 0;
    // A new entity (the caller owns it); none when deleted or out of range.
    virtual std::unique_ptr<TVyEntity> LoadEntityWithRecno(int32_t recno) = 0;
    virtual void Next() = 0;
    virtual void Pack(bool /*showMessages*/) {}
    virtual TVyEntity *RecEntity() { return nullptr; }
    virtual TVyEntityID RecEntityID() = 0;
    virtual void RecExtension(TVyRect &rect) = 0;
    virtual bool RecIsDeleted() = 0;
    virtual std::unique_ptr<TVyEntity> RecLoadEntity() = 0;
    virtual void RecLoadIntoEntity(TVyEntity &entity) = 0;
    virtual void Compact() {}
    virtual void SetGraphicFilter(uint8_t searchMode, const TVyRect &rect) = 0;
    virtual void StartBuffering() {}
    virtual void Synchronize() {}
    virtual void UndeleteEntity(int32_t recno) = 0;
    virtual void UpdateEntity(int32_t recno, TVyEntity *entity, TVyGrapher *grapher) = 0;
    virtual void WriteHeaders(bool flush) = 0;
    virtual void Zap() = 0;

    // ---- further virtual operations
    virtual bool AssignHeader(TVyBaseLayer &source) = 0;
    virtual int32_t BringToFront(int32_t recno) = 0;
    virtual int32_t SendToBack(int32_t recno) = 0;
    virtual int32_t BringForward(int32_t /*recno*/) { return 0; }
    virtual int32_t SendBackward(int32_t /*recno*/) { return 0; }
    // Base part: fires the map's OnBeforeCloseLayer (map, Name) and clears
    // BeforePaintEntityHook.
    virtual void DoClose();
    virtual bool RecountAndHasDeleted() = 0;
    virtual bool FilterByEntity(TVyEntity *entity, int op, const QString &expression) = 0;
    virtual bool SetFilterExpression(const QString &expression) = 0;
    virtual bool DeleteLayerFiles() { return true; }
    virtual void BeginBatchInsert() {}
    virtual void EndBatchInsert() {}
    // Union of the listed records' extensions (numbers outside 1..count
    // skipped); the empty box for an empty or missing list.
    virtual void ExtensionOfRecords(const TVyIntegerList *list, TVyRect &rect) = 0;
    virtual void GetFieldList(QStringList & /*strings*/) {}
    // Base part: fires the map's OnBeforeOpenLayer (map, Name).
    virtual void DoOpen();
    virtual void RecalculateExtension(TVyRect &rect) = 0;
    virtual void RebuildRTree() = 0;
    virtual void UndeleteCurrent() {}
    virtual void RecalculateExtensionFromEntities(TVyRect &rect) = 0;

    // ---- non-virtual operations
    // Position in the list (by name); -1 without a list.
    int Index() const;
    // Moves the layer to the end of its list (drawn last).
    void BringToTop();
    void ClearFilter() { CancelFilter(); }
    // Concrete Pack, Zap, BringToFront and the other reorderings call it
    // after renumbering records; it tells the map (DoRecordsRenumbered).
    void RecordsRenumbered();

    // ---- fields
    bool AutoFlush = false;
    std::unique_ptr<TVyLayerAuxiliary> Auxiliary;
    TVyAfterPaintEntityEvent AfterPaintEntityHook;
    TVyBeforePaintEntityEvent BeforePaintEntityHook;
    // The spatial index; belongs to the concrete layer's open state.
    std::unique_ptr<TRTree> RTree;
    // The CAD drawing attached to the layer (owned by the concrete layer).
    TIDXFObject *CADDrawing = nullptr;
    TVyRect CADExtension = NullRect;

    const QString &FileName() const { return fileName_; }
    const QString &Name() const { return name_; }
    void SetName(const QString &name) { name_ = name; }
    TVyBaseLayers *Layers() const { return layers_; }
    // The map component behind the layer list; none without one.
    TVyLayerHost *GIS() const;
    bool Modified() const { return modified_; }
    void SetModified(bool value) { modified_ = value; }
    TVyBaseLayerInfo *LayerInfo() const { return layerInfo_.get(); }

protected:
    // Concrete constructors install their settings object.
    void SetLayerInfo(std::unique_ptr<TVyBaseLayerInfo> info);
    // See the header comment; runs once, later calls do nothing.
    void Teardown();

private:
    friend class TVyBaseLayers;
    // Fires OnAfterDeleteLayer and leaves the list, once.
    void LeaveList();

    TVyBaseLayers *layers_ = nullptr;
    QString fileName_;
    QString name_;
    bool modified_ = false;
    bool tornDown_ = false;
    std::unique_ptr<TVyBaseLayerInfo> layerInfo_;
};
