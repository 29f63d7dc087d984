// The memory page store of the R-tree: pages live in a TDiskPageList and a
// page reference is the page index + 1. Memory layers keep their tree here;
// native layers build a tree here and write it out as an ".RX2" file.
#pragma once

#include "framework/model/spatial/DiskPageList.h"
#include "framework/model/spatial/RTree.h"

class TMemRTree final : public TRTree {
public:
    explicit TMemRTree(TVyBaseLayer *owner = nullptr, uint8_t kind = 0, uint16_t fileMode = 0);
    ~TMemRTree() override;

    std::unique_ptr<TRTNode> NewNode() override;
    // Empties the page list and stores an empty leaf root as page 1. Nothing
    // is written anywhere; fileName is only remembered.
    int CreateIndex(const QString &fileName) override;
    void DropIndex() override { CloseIndex(); }
    // Only marks the tree open.
    int OpenIndex(const QString &fileName, uint16_t mode) override;
    // Discards every page.
    void CloseIndex() override;
    void ReadHeader(TRTreeHeader &header) override { header = header_; }
    void WriteHeader(const TRTreeHeader &header) override { header_ = header; }
    void FlushIndex() override {}

    // Writes the tree as the new index file name + ".RX2" (page p at byte
    // offset p x 2048, references turned into offsets). A tree of more than
    // MaxFilePages pages cannot be addressed by a file and raises EVyFileError.
    void SaveToFile(const QString &name) const;
    static constexpr int32_t MaxFilePages = 1048575;

    const TDiskPageList &Pages() const { return pages_; }

protected:
    const uint8_t *PeekPage(int32_t ref) override;
    int64_t PageBound() const override { return pages_.Count(); }

private:
    friend class TMemRTNode;
    TDiskPageList pages_;
    TRTreeHeader header_;
};

class TMemRTNode final : public TRTNode {
public:
    explicit TMemRTNode(TMemRTree &tree) : TRTNode(tree), tree_(tree) {}
    void ReadPage(int32_t ref) override;
    void WritePage() override;
    void AllocatePage() override;
    void ReleasePage() override;

private:
    TMemRTree &tree_;
};
