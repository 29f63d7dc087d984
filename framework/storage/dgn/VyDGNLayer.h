// TDGNLayer: a MicroStation DGN version 7 drawing shown as a read-only
// layer. Its records are the drawing's convertible elements, numbered
// 1..n in file order; every record access converts the element again (or
// copies it from memory). Beside the drawing it keeps ".VYG" (the 325-byte
// layer header, the 64-byte level mask and three switches: 392 bytes) and
// the R-tree ".RX2", built on first use. When the header's HasTable byte
// is set, the ".dbf" beside the drawing is its attribute table (row n is
// record n).
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/layers/VyLayerHeader.h"
#include "framework/storage/layers/VyRecordWalk.h"

class TVyDGNFile;

class TVyBaseGIS;

class TDGNLayer : public TVyBaseLayer {
public:
    static constexpr int SettingsSize = TVyLayerHeader::Size + 64 + 3;

    TDGNLayer(TVyBaseLayers *layers, const QString &fileName);
    ~TDGNLayer() override;

    bool GetActive() override;
    TVyBaseTable *GetDBTable() override { return table_.get(); }
    int32_t GetRecno() override { return walk_.Recno(); }
    int32_t GetRecordCount() override;
    void SetActive(bool value) override;
    void SetRecno(int32_t recno) override;
    int32_t AddEntity(TVyEntity *) override { return 0; }
    void CancelFilter() override { walk_.Cancel(); }
    void CopyRecordAttributes(int32_t, int32_t) override {}
    void DeleteEntity(int32_t) override {}
    bool Eof() override { return walk_.EndOfWalk; }
    void First() override { walk_.First(GetRecordCount()); }
    void Open() override;
    void Last() override { walk_.Last(GetRecordCount()); }
    std::unique_ptr<TVyEntity> LoadEntityWithRecno(int32_t recno) override;
    void Next() override { walk_.Next(GetRecordCount()); }
    TVyEntityID RecEntityID() override;
    void RecExtension(TVyRect &rect) override;
    bool RecIsDeleted() override { return false; }
    std::unique_ptr<TVyEntity> RecLoadEntity() override;
    void RecLoadIntoEntity(TVyEntity &entity) override;
    void SetGraphicFilter(uint8_t mode, const TVyRect &rect) override;
    void Synchronize() override;
    void UndeleteEntity(int32_t) override {}
    void UpdateEntity(int32_t, TVyEntity *, TVyGrapher *) override {}
    void WriteHeaders(bool flush) override;
    void Zap() override {}
    bool AssignHeader(TVyBaseLayer &) override { return false; }
    int32_t BringToFront(int32_t) override { return 0; }
    int32_t SendToBack(int32_t) override { return 0; }
    void DoClose() override;
    bool RecountAndHasDeleted() override { return false; }
    bool FilterByEntity(TVyEntity *entity, int op, const QString &expression) override;
    bool SetFilterExpression(const QString &expression) override;
    void EndBatchInsert() override { RebuildRTree(); }
    void GetFieldList(QStringList &strings) override;
    void ExtensionOfRecords(const TVyIntegerList *list, TVyRect &rect) override;
    void DoOpen() override;
    void RecalculateExtension(TVyRect &rect) override { RecalculateExtensionFromEntities(rect); }
    void RebuildRTree() override;
    void RecalculateExtensionFromEntities(TVyRect &rect) override;

    TVyLayerHeader &Header() { return header_; }
    std::array<uint8_t, 64> LevelMask{};
    bool UseTrueType = false;
    bool SkipColorTable = false;
    bool KeepInMemory = false;
    TVyDGNFile &Reader();
    bool ReadOnly() const;

private:
    void WriteSettings(bool headerOnly);
    TVyBaseGIS *HostMap() const;

    TVyLayerHeader header_;
    std::unique_ptr<TVyDGNFile> reader_;
    std::unique_ptr<TVyBaseTable> table_;
    TVyRecordWalk walk_;
};
