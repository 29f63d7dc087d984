// TVyHeaderLayer: the common part of the layers that keep a layer header
// and no records (virtual and user layers). The header lives in
// FileName + ".VD2" (325 bytes, nothing after it); a ".VP2" projection
// text of the map is written beside it when the layer closes. Every record
// operation answers as an empty layer and every edit is ignored.
#pragma once

#include <QString>

#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/storage/layers/VyLayerHeader.h"

class TVyHeaderLayer : public TVyBaseLayer {
public:
    // Header: file ID, version, the empty extent, visible and selectable,
    // the preferences' default symbol, pen and brush, the font record at
    // 161 from the first font tool and the one at 111 from the second.
    TVyHeaderLayer(TVyBaseLayers *layers, const QString &fileName);

    TVyLayerHeader &Header() { return header_; }
    bool MapReadOnly() const;

    // ---- life
    bool GetActive() override { return active_; }
    void SetActive(bool value) override;
    void Open() override;
    // Reads ".VD2" keeping the Visible byte the layer has; creates it when
    // missing (not in a read-only map). Active exactly when visible.
    void DoOpen() override;
    // Visible and selectable, then ".VD2" is created (or replaced) holding
    // the header.
    void CreateFiles(const QString &fileName);

    // ---- an empty layer
    TVyBaseTable *GetDBTable() override { return nullptr; }
    int32_t GetRecno() override { return 0; }
    void SetRecno(int32_t) override {}
    int32_t AddEntity(TVyEntity *) override { return 0; }
    void CancelFilter() override {}
    void CopyRecordAttributes(int32_t, int32_t) override {}
    void DeleteEntity(int32_t) override {}
    bool Eof() override { return true; }
    void First() override {}
    void Last() override {}
    void Next() override {}
    std::unique_ptr<TVyEntity> LoadEntityWithRecno(int32_t) override { return nullptr; }
    TVyEntityID RecEntityID() override { return idNone; }
    bool RecIsDeleted() override { return false; }
    std::unique_ptr<TVyEntity> RecLoadEntity() override { return nullptr; }
    void RecLoadIntoEntity(TVyEntity &) override {}
    void SetGraphicFilter(uint8_t, const TVyRect &) override {}
    void UndeleteEntity(int32_t) override {}
    void UpdateEntity(int32_t, TVyEntity *, TVyGrapher *) override {}
    void Zap() override {}
    int32_t BringToFront(int32_t) override { return 0; }
    int32_t SendToBack(int32_t) override { return 0; }
    bool RecountAndHasDeleted() override { return false; }
    bool FilterByEntity(TVyEntity *, int, const QString &) override { return false; }
    // Nothing to filter: the answer is that no filter was set.
    bool SetFilterExpression(const QString &) override { return false; }
    void RecalculateExtension(TVyRect &rect) override { rect = EmptyRect; }
    void RecalculateExtensionFromEntities(TVyRect &rect) override { rect = EmptyRect; }
    void RebuildRTree() override {}

protected:
    QString DataFileName() const;
    // Writes size bytes of the header from offset into ".VD2" (created when
    // missing).
    void WriteHeaderRange(int offset, int size);
    // ".VP2": "[Projection]", "CoordSystem=", "CoordsUnits=" (the map's,
    // masked to 7 bits), then the map's projection lines.
    void WriteProjectionText();
    void SetActiveFlag(bool value) { active_ = value; }

    TVyLayerHeader header_;

private:
    bool active_ = false;
};
