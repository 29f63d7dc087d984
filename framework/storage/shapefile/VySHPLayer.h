// TSHPLayer: an ESRI shapefile shown as a layer. Reads point, polyline,
// polygon and multipoint files and appends points, polylines and polygons;
// no other edit. Beside ".SHP" and ".SHX" it keeps the layer header in
// ".VYA" and the R-tree in ".RX2", both made on first use.
//
// ".SHP" and ".SHX" are mapped for reading; every index entry, record
// offset, content length, part and point count is checked against the
// record and the file before use, and a bad one raises EVyLayerError
// "<file> is corrupted". Appended polygons get clockwise outer rings and
// counter-clockwise holes, as the format asks.
//
// The attribute table is the shapefile's own ".dbf" (optional), opened with
// the map's table class: row n is record n, and every appended shape gets
// its row.
#pragma once

#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>

#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/layers/VyLayerHeader.h"
#include "framework/storage/layers/VyRecordWalk.h"
#include "framework/storage/shapefile/VyShapeFormat.h"

class TSHPLayer : public TVyBaseLayer {
public:
    TSHPLayer(TVyBaseLayers *layers, const QString &fileName);
    ~TSHPLayer() override;

    bool GetActive() override { return shp_.isOpen(); }
    TVyBaseTable *GetDBTable() override { return table_.get(); }
    int32_t GetRecno() override { return walk_.Recno(); }
    int32_t GetRecordCount() override { return header_.RecordCount(); }
    void SetActive(bool value) override;
    void SetRecno(int32_t recno) override;
    int32_t AddEntity(TVyEntity *entity) override;
    void CancelFilter() override { walk_.Cancel(); }
    void CopyRecordAttributes(int32_t, int32_t) override {}
    void DeleteEntity(int32_t) override {}
    void EndBuffering() override { cachedRecno_ = 0; }
    bool Eof() override { return walk_.EndOfWalk; }
    void First() override { walk_.First(GetRecordCount()); }
    void Open() override;
    void Last() override { walk_.Last(GetRecordCount()); }
    std::unique_ptr<TVyEntity> LoadEntityWithRecno(int32_t recno) override;
    void Next() override { walk_.Next(GetRecordCount()); }
    TVyEntityID RecEntityID() override;
    void RecExtension(TVyRect &rect) override;
    bool RecIsDeleted() override;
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
    int32_t ShapeType() const { return shapeType_; }
    bool ReadOnly() const;
    // The stored Locked flag, or the session lock while there is one.
    bool Locked() const { return LayerInfo()->GetLocked(); }

    // Builds the entity of record recno (1..count) into a new entity, or
    // fills into when given; none for null and unsupported shapes.
    std::unique_ptr<TVyEntity> ReadShape(int32_t recno, TVyEntity *into = nullptr);
    // The cleaned box of record recno; false for a null shape.
    bool RecordBox(int32_t recno, TVyRect &box);

private:
    struct TEntry {
        int64_t Offset = 0;  // byte offset of the record's content in ".SHP"
        int32_t Length = 0;  // content length in bytes
    };
    TEntry Entry(int32_t recno);
    // The record's content, checked to lie in the file; null for length 0.
    const uint8_t *Content(const TEntry &e);
    void Map();
    void Unmap();
    void WriteVYA();
    void OpenTree();
    void OpenTable();
    int32_t AppendShape(TVyEntity &entity);
    [[noreturn]] void Corrupted(const QFile &f) const;

    TVyLayerHeader header_;
    TVyShapeHeader shapeHeader_;
    int32_t shapeType_ = 0;
    QFile shp_;
    QFile shx_;
    const uint8_t *shpData_ = nullptr;
    int64_t shpSize_ = 0;
    const uint8_t *shxData_ = nullptr;
    int64_t shxSize_ = 0;
    std::unique_ptr<TVyBaseTable> table_;
    TVyRecordWalk walk_;
    int32_t cachedRecno_ = 0;
};
