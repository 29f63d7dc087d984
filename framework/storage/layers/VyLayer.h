// TVyLayer: the native vector layer over its file set. FileName + ".VD2"
// holds the 325-byte layer header and the entity records (int32 end
// offset, uint8 deleted mark, uint8 kind, the entity's own record);
// ".VX2" holds one 38-byte slot per record after a 38-byte header; ".RX2"
// is the disk R-tree. Record n is slot n.
//
// A record's stored size is what lies between its 6-byte prefix and its
// end offset on disk; an update that needs more room (or changes the
// kind) marks the old record deleted and appends the new one.
//
// Row n of the attribute table (FileName + ".dbf", made through
// DefaultTableClass) is record n; deletes and undeletes mark the row too.
// Closing a layer of a writable map writes the projection text ".VP2".
//
// Several processes on one map folder: the handle that opens a layer for
// writing holds its write lock (VyLayerLock.h) while it is open and reads
// the header under it, so no other process appends or rewrites the header
// meanwhile; a second writer opens the layer read-only (WriteLockedElsewhere
// tells it) and writes nothing, not even at close.
//
// Adding writes the data record, the index slot and the attribute row
// first and then the record count (the commit point); the R-tree follows,
// with the header's TreeOutOfStep byte set from the first tree change until
// the headers are next written. What a killed writer leaves is recognised
// by the next writable open or add: a TreeOutOfStep byte of 1 rebuilds the
// tree, attribute rows beyond the count are cut off at open (or taken over
// by the next add), the temporary files of an unfinished pack are removed.
//
// A layer opened read-only without an ".RX2" builds its tree in memory
// and writes nothing. Every offset, count and kind read from the files is
// checked; a bad one raises EVyLayerError "<file> is corrupted". A layer
// found damaged at open is refused (or, for a table header that counts
// rows its file does not hold, told) before anything of it is written: the
// table's header is checked by the table engine before rows are cut, and a
// tree is rebuilt only once every live record checks out against its
// slot. Closing and flushing write only what changed: a table this handle
// did not write keeps its header, and the session lock (SetSessionLocked)
// never reaches the layer header.
#pragma once

#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TVyBaseGIS;

#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/layers/VyLayerHeader.h"

class TVyIntegerList;
class TVyMainExpr;

class TVyLayer : public TVyBaseLayer {
public:
    static constexpr int SlotSize = 38;
    static constexpr int16_t IndexFileID = 8204;

    TVyLayer(TVyBaseLayers *layers, const QString &fileName);
    ~TVyLayer() override;

    // One index slot.
    struct TSlot {
        int32_t Offset = 0;
        uint8_t Kind = 0;
        TVyRect Extent = EmptyRect;
        uint8_t Deleted = 0;
    };

    // Creates the data and index files anew with the current header.
    void CreateFiles(const QString &fileName, bool directPaint, uint8_t coordSystem,
                     uint8_t coordsUnits);
    // The same, and with withTable the attribute table (fieldList, one
    // "NAME;T;len;dec" item per field; "UID;N;11;0" when empty).
    void CreateFiles(const QString &fileName, bool withTable, bool directPaint, uint8_t coordSystem,
                     uint8_t coordsUnits, const QStringList &fieldList);

    bool GetActive() override { return data_.isOpen(); }
    TVyBaseTable *GetDBTable() override { return table_.get(); }
    int32_t GetRecno() override { return recno_; }
    int32_t GetRecordCount() override { return header_.RecordCount(); }
    void SetActive(bool value) override;
    void SetRecno(int32_t recno) override;
    int32_t AddEntity(TVyEntity *entity) override;
    void CancelFilter() override;
    void CopyRecordAttributes(int32_t sourceRecno, int32_t targetRecno) override;
    void DeleteEntity(int32_t recno) override;
    bool Eof() override { return eof_; }
    void First() override;
    void Open() override;
    void Last() override;
    std::unique_ptr<TVyEntity> LoadEntityWithRecno(int32_t recno) override;
    void Next() override;
    TVyEntityID RecEntityID() override { return TVyEntityID(CurrentSlot().Kind); }
    void RecExtension(TVyRect &rect) override { rect = CurrentSlot().Extent; }
    bool RecIsDeleted() override { return CurrentSlot().Deleted != 0; }
    std::unique_ptr<TVyEntity> RecLoadEntity() override;
    void RecLoadIntoEntity(TVyEntity &entity) override;
    // The current record's entity bytes in place, while buffering: false
    // outside a buffered walk or when the record's prefix does not check
    // out (reading the entity then reports the damage).
    bool RecMappedBytes(const uint8_t *&bytes, int64_t &size);
    void Pack(bool interactive) override;
    // False when Locked or another handle has the layer open; else removes
    // every file FileName + ".*" (the layer must be closed).
    bool DeleteLayerFiles() override;
    // Inserts go to memory buffers, are written in large blocks and leave
    // the R-tree alone; EndBatchInsert writes what is left and the header
    // and rebuilds the tree. Any other operation writes the buffers first.
    void BeginBatchInsert() override;
    void EndBatchInsert() override;
    void SetGraphicFilter(uint8_t searchMode, const TVyRect &rect) override;
    void Synchronize() override;
    // While buffering (a drawing's walk) the files are read through a
    // memory map; any write ends it. The maps are kept between walks, so
    // that the next walk finds them mapped without asking the files for
    // anything; a read past a map's end (the file grew through another
    // handle) is read from the file and has the next walk map it anew; a
    // write or closing the layer unmaps them.
    void StartBuffering() override;
    void EndBuffering() override;
    void UndeleteEntity(int32_t recno) override;
    void UpdateEntity(int32_t recno, TVyEntity *entity, TVyGrapher *grapher) override;
    void WriteHeaders(bool flush) override;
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
    void GetFieldList(QStringList &strings) override;
    void DoOpen() override;
    void RecalculateExtension(TVyRect &rect) override;
    void RebuildRTree() override;
    void UndeleteCurrent() override;
    void RecalculateExtensionFromEntities(TVyRect &rect) override;

    TVyLayerHeader &Header() { return header_; }
    // Reads slot recno (1..RecordCount) from the index file.
    TSlot ReadSlot(int32_t recno);
    // True when the map is read-only or another handle holds the layer's
    // write lock (the layer then writes nothing).
    bool ReadOnly() const;
    // The layer was opened read-only because another handle has it open
    // for writing.
    bool WriteLockedElsewhere() const { return writeDenied_; }
    // The stored Locked flag, or the session lock while there is one.
    bool Locked() const { return LayerInfo()->GetLocked(); }
    bool Filtered() const { return filtered_; }

    // Pack writes the new file set beside the old one under a temporary
    // name, records that name in FileName + ".PK2" (the commit point) and
    // renames the new files over the old ones; opening a layer whose
    // ".PK2" is present finishes those renames first. Tests observe the
    // steps through this hook (step numbers in VyLayerMaintenance.cpp).
    static inline std::function<void(int step)> PackStepHook;
    // The steps of a single add, for the same purpose: 1 data record
    // written, 2 index slot written, 3 attribute row written, 4 count
    // written (the commit point), 5 R-tree entry made.
    static inline std::function<void(int step)> AddStepHook;

private:
    // ---- attribute table (VyLayerAttributes.cpp)
    // Opens the table when FileName + ".dbf" exists; else clears HasTable.
    void OpenTable();
    void CloseTable();
    // Marks row recno deleted or not (natural order).
    void MarkTableRow(int32_t recno, bool deleted, bool refresh);
    // Writes FileName + ".VP2" from the map's coordinates and projection.
    void WriteProjectionText();
    // The map component behind the layer list, when it is one.
    TVyBaseGIS *HostMap() const;

    const TSlot &CurrentSlot();
    void WriteSlot(int32_t recno, const TSlot &slot);
    void WriteIndexCount(int32_t count);
    // Reads the data record at the slot into entity (or a new one).
    std::unique_ptr<TVyEntity> ReadRecord(const TSlot &slot, TVyEntity *into);
    // The stored size of the record at offset (bytes after its prefix).
    int64_t StoredRecordSize(int32_t offset);
    // The same from the record's prefix, already read.
    int64_t RecordSize(const uint8_t *prefix, int32_t offset);
    void SetDataDeleted(int32_t offset, uint8_t mark);
    void ReadAt(QFile &f, void *buf, int64_t size, int64_t offset);
    void WriteAt(QFile &f, const void *buf, int64_t size, int64_t offset);
    void WriteFullHeader();
    void OpenTree(bool readOnly);
    // Raises EVyLayerError naming the empty ".VD2" and the files that hold
    // records beside it: index slots (or a count), or rows of the table.
    void RefuseRecordsWithoutData();
    // Raises "<file> is corrupted" when a live record's prefix does not
    // check out against its slot (its kind, its end inside the file).
    void CheckLiveRecords();
    void MarkModified();
    void GrowMapModified();
    // Sets the header's TreeOutOfStep byte on disk before the first tree
    // change; WriteHeaders(true) and DoClose clear it.
    void MarkTreeChanging();
    void ClearTreeChanging();
    // Writes the batch buffers and commits their records.
    void FlushBatch();
    // Writes header bytes 4-43 and the index count: the records up to
    // RecordCount exist from here on.
    void CommitCount();
    // The attribute row of a new record: a row left beyond the count by an
    // unfinished add is taken over (cleared), missing rows are filled in.
    void TableRowFor(int32_t recno);
    // VyLayerMaintenance.cpp
    // Under the write lock: finishes a pack whose ".PK2" is present.
    void RecoverInterruptedPack();
    // Under the write lock: removes what a pack of this layer killed before
    // its commit point left in the folder.
    void RemoveStalePackFiles();
    // The prefix of this layer's temporary pack names.
    QString PackPrefix() const;
    // Renames the new set (temporary base) over the old one, packs the
    // attribute table and removes the ".PK2"; steps 5 to 8.
    void FinishPack(const QString &tempBase);
    bool FilterFirst();
    bool FilterNext();
    bool FilterLast();
    // Keeps the live records for which keep() holds, of records (in that
    // order) or, without a list, of every record.
    bool FilterBy(const std::function<bool(int32_t)> &keep,
                  const std::vector<int32_t> *records = nullptr);
    void OrderFilter(TVyMainExpr &expr);
    void SwapRecords(int32_t a, int32_t b);
    bool OverlapSet(int32_t recno, std::vector<int32_t> &set, int &index);
    int32_t Reorder(int32_t recno, int how);
    // Closes, tests that no other handle has the layer open, reopens;
    // raises "Cannot open file in exclusive mode !" (with a box when
    // interactive) when another has.
    void RequireExclusive(bool interactive);
    void PackFiles(bool interactive);

    // The memory maps of the buffered walk (none outside it).
    struct TFileMap {
        uchar *Bytes = nullptr;
        int64_t Size = 0;
    };
    TFileMap dataMap_;
    TFileMap indexMap_;
    // The maps kept between walks.
    TFileMap keptData_;
    TFileMap keptIndex_;
    // A read went past a map's end: the next walk maps the files anew.
    bool mapsStale_ = false;
    // Ends buffering and unmaps the kept maps.
    void ReleaseMaps();

    TVyLayerHeader header_;
    std::unique_ptr<TVyBaseTable> table_;
    QFile data_;
    // The data file's size when last asked (0: not yet); it only grows
    // while the file is open.
    int64_t dataSize_ = 0;
    QFile index_;
    int32_t recno_ = 0;
    bool eof_ = true;
    bool treeOnInsert_ = true;
    int32_t cachedRecno_ = 0;
    TSlot cached_;
    bool writeDenied_ = false;
    bool treeChanging_ = false;
    bool batch_ = false;
    QByteArray batchData_;
    QByteArray batchSlots_;
    int64_t batchDataStart_ = 0;
    int32_t batchFirst_ = 0;  // record number of the first buffered slot
    std::unique_ptr<TVyIntegerList> filter_;
    bool filtered_ = false;
    int filterPos_ = -1;
};
