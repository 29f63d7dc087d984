// The disk page store of the R-tree: a layer's ".RX2" index file. Block 0
// holds the 43-byte header, node page r lies at byte offset r (a multiple
// of 2048), released pages are chained through their next-free field.
//
// Pages are read and written with pread/pwrite. Every page read or written
// is kept in one contiguous cache over the file (an anonymous mapping whose
// page slots fill on first use), so that searches make no system call; writes go through to
// the file at once, so the file is complete after every operation. Like the
// root and depth the tree keeps, the cache assumes that no other process
// changes the file while it is open.
#pragma once

#include <memory>
#include <vector>

#include "framework/model/spatial/RTree.h"

// File modes (the low two bits): read-only, or read and write.
inline constexpr uint16_t rtOpenRead = 0x0000;
inline constexpr uint16_t rtOpenReadWrite = 0x0002;

class TVyRTree final : public TRTree {
public:
    explicit TVyRTree(TVyBaseLayer *owner = nullptr, uint8_t kind = 0,
                      uint16_t fileMode = rtOpenReadWrite);
    ~TVyRTree() override;

    std::unique_ptr<TRTNode> NewNode() override;
    // Creates fileName + ".RX2" anew (header block and an empty leaf root),
    // then opens it in the tree's file mode.
    int CreateIndex(const QString &fileName) override;
    // Closes and deletes the ".RX2" file this tree created or opened.
    void DropIndex() override;
    // Opens fileName with its extension changed to ".RX2". A missing file
    // raises EVyFileError; a damaged header or root page ERTreeCorrupted.
    int OpenIndex(const QString &fileName, uint16_t mode) override;
    void CloseIndex() override;
    void ReadHeader(TRTreeHeader &header) override { header = header_; }
    void WriteHeader(const TRTreeHeader &header) override;
    void FlushIndex() override;

    // The ".RX2" path in use (kept after closing, for DropIndex).
    const QString &IndexPath() const { return path_; }
    // Pages a file can address after its header block (signed 32-bit offsets).
    static constexpr int32_t MaxFilePages = 1048575;

protected:
    const uint8_t *PeekPage(int32_t ref) override;
    int64_t PageBound() const override { return header_.PageCount(); }
    QString IndexFileName() const override { return path_; }

private:
    friend class TVyRTNode;
    void CheckRef(int32_t ref) const;
    uint8_t *CachedPage(int32_t ref);
    // Makes room in the cache for pages 1..pages (only while no page view
    // is held: opening and allocation).
    void ReserveCache(int32_t pages);
    void DropCache();
    void ReadPageInto(int32_t ref, uint8_t *image);
    void WritePageFrom(int32_t ref, const uint8_t *image);
    void ReadAt(void *data, size_t size, int64_t offset) const;
    void WriteAt(const void *data, size_t size, int64_t offset);
    void OpenFile(const QString &path, uint16_t mode);

    int fd_ = -1;
    QString path_;
    TRTreeHeader header_;
    uint8_t *cache_ = nullptr;     // slot s at s x 2048 (slot 0 unused); mmap'ed
    std::vector<uint8_t> cached_;  // 1 when the slot holds the page
    size_t cacheSlots_ = 0;
};

class TVyRTNode final : public TRTNode {
public:
    explicit TVyRTNode(TVyRTree &tree) : TRTNode(tree), tree_(tree) {}
    void ReadPage(int32_t ref) override;
    void WritePage() override;
    void AllocatePage() override;
    void ReleasePage() override;

private:
    TVyRTree &tree_;
};
