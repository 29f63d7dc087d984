// Test doubles of the abstract layer contract: a map host that records the
// events it is asked to raise, a bare layer that keeps every default of the
// base, and a layer that holds its records in memory and follows the
// contract for adding, deleting, updating and navigating records.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyLayerHost.h"

// One raised event: its name, the sender and the layer name or record.
struct TVyTestEvent {
    QString Name;
    void *Sender = nullptr;
    QString LayerName;
    int32_t Recno = 0;
};

class TVyTestHost : public TVyLayerHost {
public:
    bool IsReadOnly() const override { return ReadOnly; }
    void SetModified(bool value) override { Modified = value; }
    std::vector<TVySelection *> ViewSelections() override { return Selections; }
    void DoBeforeOpenLayer(const QString &n) override { Log("BeforeOpenLayer", this, n); }
    void DoBeforeCloseLayer(const QString &n) override { Log("BeforeCloseLayer", this, n); }
    void DoAfterDeleteLayer(void *s, const QString &n) override;
    void DoSelectableLayerChange(void *s, const QString &n) override
    {
        Log("SelectableLayerChange", s, n);
    }
    void DoVisibleLayerChange(void *s, const QString &n) override
    {
        Log("VisibleLayerChange", s, n);
    }
    bool DoBeforeInsertEntity(TVyBaseLayer *layer, TVyEntity *entity) override;
    void DoAfterInsertEntity(TVyBaseLayer *layer, int32_t recno) override;
    bool DoBeforeDeleteEntity(TVyBaseLayer *layer, int32_t recno) override;
    void DoAfterDeleteEntity(TVyBaseLayer *layer, int32_t recno) override;
    void DoEntityChanged(TVyBaseLayer *layer, int32_t recno) override;

    // Names of the logged events, in order.
    QStringList Names() const;
    int CountOf(const QString &name) const;

    bool ReadOnly = false;
    bool Modified = false;
    bool VetoInsert = false;
    bool VetoDelete = false;
    std::vector<TVySelection *> Selections;
    std::vector<TVyTestEvent> Events;
    // Index of the deleted layer in its list at the moment of the event.
    std::vector<int> DeletedLayerIndexes;

private:
    void Log(const char *name, void *sender, const QString &layerName, int32_t recno = 0)
    {
        Events.push_back({QString::fromLatin1(name), sender, layerName, recno});
    }
};

// Settings held in memory, with the modified and event duties of the
// concrete settings objects.
class TVyTestLayerInfo : public TVyBaseLayerInfo {
public:
    using TVyBaseLayerInfo::TVyBaseLayerInfo;
    TVyCoordsUnits GetCoordsUnits() override { return CoordSystem == 1 ? cudeg : CoordsUnits; }
    uint8_t GetCoordSystem() override { return CoordSystem; }
    TVyBaseBrushTool *GetBrushTool() override { return nullptr; }
    TVyBaseFontTool *GetVectorFontTool() override { return nullptr; }
    TVyBaseFontTool *GetFontTool() override { return nullptr; }
    TVyBasePenTool *GetPenTool() override { return nullptr; }
    TVyBaseSymbolTool *GetSymbolTool() override { return nullptr; }
    void GetExtension(TVyRect &rect) override { rect = Extension; }
    int32_t GetIDCounter() override { return IDCounter; }
    bool GetIsVariant() override { return false; }
    bool GetIsMemory() override { return true; }
    bool GetUseRTree() override { return false; }
    bool GetLocked() override { return Locked; }
    bool GetSelectable() override { return Selectable; }
    uint8_t GetTextFixedSize() override { return 0; }
    bool GetTextShadow() override { return false; }
    bool GetVisible() override { return Visible; }
    uint8_t GetDisplayOption1() override { return 0; }
    uint8_t GetDisplayOption2() override { return 0; }
    uint8_t GetDisplayOption3() override { return 0; }
    uint8_t GetDisplayOption4() override { return 0; }
    uint8_t GetDisplayOption5() override { return 0; }
    uint8_t GetDisplayOption6() override { return 0; }
    void SetCoordsUnits(TVyCoordsUnits v) override
    {
        CoordsUnits = v;
        Changed();
    }
    void SetCoordSystem(uint8_t v) override;
    void SetExtension(const TVyRect &r) override
    {
        Extension = r;
        Changed();
    }
    void SetIDCounter(int32_t v) override
    {
        IDCounter = v;
        Changed();
    }
    void SetIsVariant(bool) override { Changed(); }
    void SetIsMemory(bool) override { Changed(); }
    void SetUseRTree(bool) override { Changed(); }
    void SetLocked(bool v) override
    {
        Locked = v;
        Changed();
    }
    void SetSelectable(bool v) override;
    void SetTextFixedSize(int32_t) override { Changed(); }
    void SetTextShadow(bool) override { Changed(); }
    void SetHasTable(bool) override { Changed(); }
    void SetVisible(bool v) override;
    void SetDisplayOption1(uint8_t) override {}
    void SetDisplayOption2(uint8_t) override {}
    void SetDisplayOption3(uint8_t) override {}
    void SetDisplayOption4(uint8_t) override {}
    void SetDisplayOption5(uint8_t) override {}
    void SetDisplayOption6(uint8_t) override {}
    double GetFloatSetting() override { return 0; }
    void SetFloatSetting(double) override {}

    TVyCoordsUnits CoordsUnits = cum;
    uint8_t CoordSystem = 0;
    TVyRect Extension = EmptyRect;
    int32_t IDCounter = 0;
    bool Locked = false;
    bool Selectable = true;
    bool Visible = true;

private:
    void Changed();
};

// A layer that supplies every abstract operation trivially, so that the
// base's own defaults show.
class TVyStubLayer : public TVyBaseLayer {
public:
    // Installs a TVyTestLayerInfo and calls SetFileName(fileName).
    TVyStubLayer(TVyBaseLayers *layers, const QString &fileName);
    ~TVyStubLayer() override;
    // Counts destructions of stub layers (and their descendants).
    static int Destroyed;

    bool GetActive() override { return false; }
    TVyBaseTable *GetDBTable() override { return nullptr; }
    int32_t GetRecno() override { return 0; }
    void SetActive(bool) override {}
    void SetRecno(int32_t) override;
    int32_t AddEntity(TVyEntity *) override { return 0; }
    void CancelFilter() override {}
    void CopyRecordAttributes(int32_t, int32_t) override {}
    void DeleteEntity(int32_t) override {}
    bool Eof() override { return true; }
    void First() override {}
    void Open() override {}
    void Last() override {}
    std::unique_ptr<TVyEntity> LoadEntityWithRecno(int32_t) override { return nullptr; }
    void Next() override {}
    TVyEntityID RecEntityID() override { return idNone; }
    void RecExtension(TVyRect &rect) override { rect = EmptyRect; }
    bool RecIsDeleted() override { return false; }
    std::unique_ptr<TVyEntity> RecLoadEntity() override { return nullptr; }
    void RecLoadIntoEntity(TVyEntity &) override {}
    void SetGraphicFilter(uint8_t, const TVyRect &) override {}
    void UndeleteEntity(int32_t) override {}
    void UpdateEntity(int32_t, TVyEntity *, TVyGrapher *) override {}
    void WriteHeaders(bool) override {}
    void Zap() override {}
    bool AssignHeader(TVyBaseLayer &) override { return false; }
    int32_t BringToFront(int32_t) override { return 0; }
    int32_t SendToBack(int32_t) override { return 0; }
    bool RecountAndHasDeleted() override { return false; }
    bool FilterByEntity(TVyEntity *, int, const QString &) override { return false; }
    bool SetFilterExpression(const QString &) override { return false; }
    void ExtensionOfRecords(const TVyIntegerList *, TVyRect &rect) override { rect = EmptyRect; }
    void RecalculateExtension(TVyRect &rect) override { rect = EmptyRect; }
    void RebuildRTree() override {}
    void RecalculateExtensionFromEntities(TVyRect &rect) override { rect = EmptyRect; }

    TVyTestLayerInfo &Info() { return static_cast<TVyTestLayerInfo &>(*LayerInfo()); }
};

// Records kept in memory: entity objects with a deleted mark each.
class TVyTestLayer : public TVyStubLayer {
public:
    TVyTestLayer(TVyBaseLayers *layers, const QString &fileName);
    ~TVyTestLayer() override;

    bool GetActive() override { return active_; }
    int32_t GetRecno() override { return recno_; }
    int32_t GetRecordCount() override { return static_cast<int32_t>(records_.size()); }
    void SetActive(bool value) override;
    void SetRecno(int32_t recno) override;
    int32_t AddEntity(TVyEntity *entity) override;
    void DeleteEntity(int32_t recno) override;
    TVyEntity *EntityWithRecno(int32_t recno) override;
    bool Eof() override { return eof_; }
    void First() override;
    void Open() override;
    void Last() override;
    std::unique_ptr<TVyEntity> LoadEntityWithRecno(int32_t recno) override;
    void Next() override;
    TVyEntity *RecEntity() override { return EntityWithRecno(recno_); }
    std::unique_ptr<TVyEntity> RecLoadEntity() override { return LoadEntityWithRecno(recno_); }
    bool RecIsDeleted() override;
    void UndeleteEntity(int32_t recno) override;
    void UpdateEntity(int32_t recno, TVyEntity *entity, TVyGrapher *grapher) override;
    void ExtensionOfRecords(const TVyIntegerList *list, TVyRect &rect) override;
    // Union of the live records' extents; zeros, as a stored header of an
    // empty layer holds them, when there is none.
    void RecalculateExtension(TVyRect &rect) override;
    void DoOpen() override;
    void DoClose() override;
    // Drops every record / moves one record to the end; both renumber.
    void Zap() override;
    int32_t BringToFront(int32_t recno) override;
    // Every record's stored bytes (kind byte, record, deleted mark).
    QByteArray RecordBytes();

    // How often DoClose ran.
    int Closes = 0;

private:
    bool Refuses() { return GIS() && GIS()->IsReadOnly(); }
    bool InRange(int32_t recno) const { return recno >= 1 && recno <= int32_t(records_.size()); }

    struct Record {
        std::unique_ptr<TVyEntity> Entity;
        bool Deleted = false;
    };
    std::vector<Record> records_;
    bool active_ = false;
    bool eof_ = true;
    int32_t recno_ = 0;
};
