// TVyMemoryLayer: a layer whose entities live as objects in memory,
// indexed by an in-memory R-tree, without an attribute table. Record n is
// entity list item n-1; a deleted record keeps its place (and its entity)
// until Pack, which renumbers.
//
// Its stored form is the ".VC2" file: the 325-byte layer header (its
// record count = the live records that follow) and, for every live record
// in order, the kind byte and the entity's own record. Opening the layer
// reads FileName + ".VC2" when it exists; a layer whose file failed to
// load never writes it back (SaveToFile refuses), so a damaged or
// unreadable file is never replaced by an empty layer.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/model/core/VyStream.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/storage/layers/VyLayerHeader.h"

class TVyIntegerList;
class TVyMainExpr;

class TVyMemoryLayer : public TVyBaseLayer {
public:
    TVyMemoryLayer(TVyBaseLayers *layers, const QString &fileName);
    ~TVyMemoryLayer() override;

    bool GetActive() override { return active_; }
    TVyBaseTable *GetDBTable() override { return nullptr; }
    int32_t GetRecno() override;
    int32_t GetRecordCount() override { return Count(); }
    void SetActive(bool) override {}
    void SetRecno(int32_t recno) override;
    int32_t AddEntity(TVyEntity *entity) override;
    void CancelFilter() override;
    void CopyRecordAttributes(int32_t, int32_t) override {}
    void DeleteEntity(int32_t recno) override;
    TVyEntity *EntityWithRecno(int32_t recno) override;
    bool Eof() override { return eof_; }
    void First() override;
    void Open() override;
    void Last() override;
    std::unique_ptr<TVyEntity> LoadEntityWithRecno(int32_t recno) override;
    void Next() override;
    void Pack(bool showMessages) override;
    TVyEntity *RecEntity() override;
    TVyEntityID RecEntityID() override;
    void RecExtension(TVyRect &rect) override;
    bool RecIsDeleted() override { return IsDeleted(GetRecno()); }
    std::unique_ptr<TVyEntity> RecLoadEntity() override;
    void RecLoadIntoEntity(TVyEntity &entity) override;
    void Compact() override;
    void SetGraphicFilter(uint8_t searchMode, const TVyRect &rect) override;
    void UndeleteEntity(int32_t recno) override;
    void UpdateEntity(int32_t recno, TVyEntity *entity, TVyGrapher *grapher) override;
    void WriteHeaders(bool) override {}
    void Zap() override;

    bool AssignHeader(TVyBaseLayer &source) override;
    int32_t BringToFront(int32_t recno) override;
    int32_t SendToBack(int32_t recno) override;
    int32_t BringForward(int32_t recno) override;
    int32_t SendBackward(int32_t recno) override;
    void DoClose() override;
    bool RecountAndHasDeleted() override;
    bool FilterByEntity(TVyEntity *entity, int op, const QString &expression) override;
    bool SetFilterExpression(const QString &expression) override;
    void ExtensionOfRecords(const TVyIntegerList *list, TVyRect &rect) override;
    void DoOpen() override;
    void RecalculateExtension(TVyRect &rect) override;
    void RebuildRTree() override;
    void UndeleteCurrent() override;
    void RecalculateExtensionFromEntities(TVyRect &rect) override;

    // Creates (or replaces) FileName + ".VC2" holding the header alone, with
    // the given units, an R-tree and no table; the table flag, the direct
    // paint flag and the field list do not apply to a memory layer.
    void CreateFiles(const QString &fileName, bool hasTable, bool directPaint, uint8_t coordSystem,
                     uint8_t coordsUnits, const QStringList &fields = {});
    // Writes FileName + ".VC2" (through a temporary file renamed over the
    // old one) when the layer is open, the map writable, the layer
    // Modified, not Locked and its file loaded; otherwise only clears
    // Modified. A failed write raises and leaves Modified set.
    void SaveToFile();
    void SaveToStream(TVyStream &stream);
    // Replaces the layer's content by the stream form (header and records),
    // keeping the layer's Visible byte. The whole stream is read and checked
    // before anything changes; a bad one raises EVyLayerError.
    void LoadFromStream(TVyStream &stream);

    TVyLayerHeader &Header() { return header_; }
    bool ReadOnly() const;
    // The stored Locked flag, or the session lock while there is one.
    bool Locked() const { return LayerInfo()->GetLocked(); }
    // Record n deleted; true outside 1..count.
    bool IsDeleted(int32_t recno) const;
    bool Filtered() const { return filtered_; }
    // True when opening could not read the layer's ".VC2" file.
    bool LoadFailed() const { return loadFailed_; }

protected:
    // False for layers that keep no ".VC2" of their own (the layers of a
    // single-file map): opening reads no file, creating and saving write none.
    virtual bool HasOwnFile() const { return true; }

private:
    int32_t Count() const { return int32_t(entities_.size()); }
    // The stored entity of record recno (1..Count()).
    TVyEntity *At(int32_t recno) const { return entities_[size_t(recno - 1)].get(); }
    void NewTree();
    // Boxes the tree can hold: an entity without points (the empty box) or
    // with a coordinate that is not finite stays out of the index.
    static bool Indexable(const TVyRect &box);
    void IndexInsert(const TVyRect &box, int32_t recno);
    void IndexDelete(const TVyRect &box, int32_t recno);
    void MarkModified();
    void ClearEntities();
    // Exchanges the entities of two records and re-indexes both.
    void SwapRecords(int32_t a, int32_t b);
    // The overlapping records of recno in ascending order and recno's
    // index among them; false when the move cannot run.
    bool OverlapSet(int32_t recno, std::vector<int32_t> &set, int &index);
    // Keeps the walked records for which keep() holds as the filter.
    bool FilterBy(const std::function<bool(int32_t)> &keep);
    void OrderFilter(TVyMainExpr &expr);

    TVyLayerHeader header_;
    std::vector<std::unique_ptr<TVyEntity>> entities_;
    std::vector<bool> deleted_;
    TVyMemoryStream scratch_;
    bool active_ = false;
    bool loadFailed_ = false;
    int32_t recno_ = 0;
    bool eof_ = true;
    std::unique_ptr<TVyIntegerList> filter_;
    bool filtered_ = false;
    int filterPos_ = -1;
};

// The ".VC2" file of a memory layer whose FileName is base.
inline QString MemoryLayerFile(const QString &base)
{
    return base + QStringLiteral(".VC2");
}
