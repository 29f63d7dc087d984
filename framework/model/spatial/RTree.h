// The R-tree that indexes the record extents of a layer. The tree works on
// 2048-byte node pages (layout in RTreePage.h) through the abstract page
// operations of TRTree and TRTNode; the disk store (".RX2" files) and the
// memory store implement them (framework/storage).
//
// Insertion uses the quadratic split (57 entries into halves of 29 and 28),
// deletion condenses under-full nodes (fewer than 20 entries) and reinserts
// their entries. Search collects the record numbers of one of eight
// relations between the query box and the record boxes.
//
// Everything read from a page is checked: an entry count outside 0..56, a
// leaf flag that does not match the page's level, a reference outside the
// store, a tree deeper than rtree::MaxDepth or a walk that visits more
// pages than the store holds (a cycle) raise ERTreeCorrupted.
#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/model/spatial/RTreePage.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyTypes.h"

class TVyBaseLayer;
class TVyIntegerList;
class TRTree;
class TOList;
class TSearchList;

// A parent page that does not refer back to its child ("Insert",
// "propagate", "Compact", "Unrecoverable error! Aborting.").
class ERTreeError : public EVyGISError {
public:
    using EVyGISError::EVyGISError;
};

// A page or header that cannot be part of a sound tree:
// "Index file <name> is corrupted".
class ERTreeCorrupted : public ERTreeError {
public:
    using ERTreeError::ERTreeError;
};

// A box that cannot be indexed (a coordinate not finite, or X1 > X2 or
// Y1 > Y2).
inline constexpr const char *SRTreeInvalidBox = "Extent is not a valid box for the spatial index";

// Search modes: which record boxes E a search reports for the query Q.
enum TRTreeSearchMode : uint8_t {
    rsOverlap = 0,         // interiors meet
    rsDisjoint = 1,        // E and Q do not even touch
    rsTouch = 2,           // an edge coordinate of E equals the opposite one of Q
    rsWithin = 3,          // E inside Q, boundaries included
    rsContains = 4,        // Q inside E, boundaries included
    rsStrictlyWithin = 5,  // E inside Q, boundaries excluded
    rsHolds = 6,           // RTreeBoxContains(E, Q)
    rsEqual = 7,           // the 32 bytes of E and Q are identical
};

// True when Inner lies wholly inside Outer, boundaries included.
bool RTreeBoxContains(const TVyRect &outer, const TVyRect &inner);

// The 43-byte header, field access in RTreePage.h terms.
struct TRTreeHeader {
    uint8_t Bytes[rtree::HeaderSize] = {};

    int32_t Root() const { return rtree::LoadLE<int32_t>(Bytes + rtree::HdrRoot); }
    void SetRoot(int32_t v) { rtree::StoreLE<int32_t>(Bytes + rtree::HdrRoot, v); }
    int32_t Depth() const { return rtree::LoadLE<int32_t>(Bytes + rtree::HdrDepth); }
    void SetDepth(int32_t v) { rtree::StoreLE<int32_t>(Bytes + rtree::HdrDepth, v); }
    int32_t PageCount() const { return rtree::LoadLE<int32_t>(Bytes + rtree::HdrPageCount); }
    void SetPageCount(int32_t v) { rtree::StoreLE<int32_t>(Bytes + rtree::HdrPageCount, v); }
    int32_t FreeHead() const { return rtree::LoadLE<int32_t>(Bytes + rtree::HdrFreeHead); }
    void SetFreeHead(int32_t v) { rtree::StoreLE<int32_t>(Bytes + rtree::HdrFreeHead, v); }

    // Header of a new index file: root 2048, depth 0, one page, the
    // constants, the creation date-time and an empty free list.
    static TRTreeHeader NewFile(uint8_t kind, double created);
};

// Local date and time as days since 30 December 1899.
double RTreeNowDateTime();

// One node page in memory. The store's node class reads and writes the
// image; the tree edits it through the accessors.
class TRTNode {
public:
    explicit TRTNode(TRTree &tree) : tree_(tree) {}
    virtual ~TRTNode() = default;
    TRTNode(const TRTNode &) = delete;
    TRTNode &operator=(const TRTNode &) = delete;

    // Loads page ref into the image; the node's reference becomes ref.
    virtual void ReadPage(int32_t ref) = 0;
    // Stores the image under the node's reference.
    virtual void WritePage() = 0;
    // Gives the node a fresh reference and writes the image there.
    virtual void AllocatePage() = 0;
    // Puts the node's page on the store's free list.
    virtual void ReleasePage() = 0;

    TRTree &Tree() const { return tree_; }
    int32_t Ref() const { return ref_; }
    uint8_t *Image() { return image_; }
    const uint8_t *Image() const { return image_; }

    int32_t Parent() const { return rtree::GetI32(image_, rtree::OffParent); }
    void SetParent(int32_t ref) { rtree::PutI32(image_, rtree::OffParent, ref); }
    int Count() const { return rtree::GetI32(image_, rtree::OffCount); }
    void SetCount(int n) { rtree::PutI32(image_, rtree::OffCount, n); }
    bool IsLeaf() const { return image_[rtree::OffLeaf] == 1; }
    void SetLeaf(bool leaf) { image_[rtree::OffLeaf] = leaf ? 1 : 0; }
    int32_t NextFree() const { return rtree::GetI32(image_, rtree::OffNextFree); }
    void SetNextFree(int32_t ref) { rtree::PutI32(image_, rtree::OffNextFree, ref); }
    TVyRect Box(int i) const { return rtree::GetBox(image_, i); }
    void SetBox(int i, const TVyRect &r) { rtree::PutBox(image_, i, r); }
    int32_t Child(int i) const { return rtree::GetRef(image_, i); }
    void SetChild(int i, int32_t ref) { rtree::PutRef(image_, i, ref); }
    // Index of the entry that refers to ref, -1 when none does.
    int Find(int32_t ref) const;
    // Union of the boxes of the entries in use (null-aware).
    TVyRect Cover() const;
    // A blank page: everything zero, parent -1, count 0.
    void Clear(bool leaf);

protected:
    void SetRef(int32_t ref) { ref_ = ref; }

private:
    TRTree &tree_;
    int32_t ref_ = -1;
    alignas(8) uint8_t image_[rtree::PageSize] = {};
};

class TRTree {
public:
    // Stores must call CloseIndex in their own destructor.
    TRTree(TVyBaseLayer *owner, uint8_t kind, uint16_t fileMode);
    virtual ~TRTree();
    TRTree(const TRTree &) = delete;
    TRTree &operator=(const TRTree &) = delete;

    // --- page-store contract (virtual slots in this order)
    virtual std::unique_ptr<TRTNode> NewNode() = 0;
    // Closes an open index and creates an empty one; answers 0.
    virtual int CreateIndex(const QString &fileName) = 0;
    // Closes the index and removes its storage.
    virtual void DropIndex() = 0;
    // Closes an open index and opens the existing one; answers 0.
    virtual int OpenIndex(const QString &fileName, uint16_t mode) = 0;
    virtual void CloseIndex() = 0;
    virtual void ReadHeader(TRTreeHeader &header) = 0;
    virtual void WriteHeader(const TRTreeHeader &header) = 0;
    // Search hooks: NodeVisited at each node while the notify flag is set,
    // SearchStarting once per search.
    virtual void NodeVisited() {}
    virtual void SearchStarting() {}
    // Forces written pages to the medium.
    virtual void FlushIndex() = 0;

    // The names the layers use for the same operations.
    int CreateFile(const QString &name) { return CreateIndex(name); }
    void Drop() { DropIndex(); }
    int Open(const QString &name, uint16_t mode) { return OpenIndex(name, mode); }
    void Close() { CloseIndex(); }
    void Flush() { FlushIndex(); }

    // --- tree operations
    // Adds a leaf entry; 0, or -1 when the tree is not open.
    int Insert(const TVyRect &box, int32_t recNo);
    // Adds an entry so that it lands in a node at level (0 = leaves).
    int InsertAtLevel(const TVyRect &box, int32_t ref, int level);
    // Removes the leaf entry of recNo, found under box; 0, or -1 when there
    // is no such entry.
    int Delete(const TVyRect &box, int32_t recNo);
    void Update(const TVyRect &oldBox, int32_t recNo, const TVyRect &newBox);
    // Appends the record numbers matching mode (TRTreeSearchMode) in
    // ascending order without duplicates; clear empties results first.
    void Search(uint8_t mode, const TVyRect &box, bool clear, int32_t capacity,
                std::vector<int32_t> &results);
    void Search(uint8_t mode, const TVyRect &box, bool clear, int32_t capacity,
                TVyIntegerList &results);
    // Union of the root's entry boxes. For a tree without entries this is
    // not an extent (all zero in a new tree, the last removed box after
    // deletions): ask IsEmpty first.
    void Extension(TVyRect &box);
    // True when the tree is not open or holds no entries.
    bool IsEmpty();
    // Walks the whole tree and checks its structure (RTreeIntegrity.h);
    // answers the records with their boxes (none when the tree is not
    // open). A fault raises ERTreeCorrupted, its detail goes to *failure.
    std::map<int32_t, TVyRect> CheckIntegrity(std::string *failure = nullptr);

    bool IsOpen() const { return open_; }
    int32_t Root() const { return root_; }
    int Depth() const { return depth_; }
    const QString &FileName() const { return fileName_; }
    uint8_t Kind() const { return kind_; }
    uint16_t FileMode() const { return fileMode_; }
    TVyBaseLayer *Owner() const { return owner_; }

protected:
    // Read-only view of page ref for searches; valid until the tree changes.
    // Raises for a reference the store does not hold.
    virtual const uint8_t *PeekPage(int32_t ref) = 0;
    // Number of node pages the store holds: no walk visits more.
    virtual int64_t PageBound() const = 0;
    // The name shown in the corruption message.
    virtual QString IndexFileName() const { return fileName_; }

    [[noreturn]] void RaiseCorrupted() const;
    // Validates what a tree walk relies on: count in 0..56, leaf flag 0/1.
    void CheckPage(const uint8_t *page) const;
    // ReadPage followed by CheckPage.
    void LoadNode(TRTNode &node, int32_t ref);
    TRTNode &WorkNode();

    uint16_t fileMode_;
    bool notify_ = false;
    bool abort_ = false;
    TVyBaseLayer *owner_;
    uint8_t kind_;
    int depth_ = 0;
    int32_t root_ = -1;
    QString fileName_;
    bool open_ = false;

private:
    int InsertIntoNode(TRTNode &node, const TVyRect &box, int32_t ref, int32_t *sibling);
    int splitNesting_ = 0;
    int SplitNode(TRTNode &node, const TVyRect &box, int32_t ref, int32_t *sibling);
    void AdjustCovers(const TRTNode &node, TVyRect box);
    void TightenCovers(const TRTNode &node);
    int Condense(TRTNode &node, int32_t removed, int level, TOList &orphans);
    bool FindLeaf(int32_t ref, int level, const TVyRect &box, int32_t recNo, int32_t &leaf,
                  int64_t &budget);
    void CheckLevel(const uint8_t *page, int level) const;
    // Index of the entry of page that refers to ref, -1 when none does.
    static int FindRef(const uint8_t *page, int32_t ref);
    template <int Mode>
    void SearchFrom(const uint8_t *page, int level, const TVyRect &q, TSearchList &hits,
                    int64_t &budget);

    // A node object borrowed from the tree's pool for the length of a scope,
    // so that the algorithms allocate no node objects in the steady state.
    class TPooledNode {
    public:
        explicit TPooledNode(TRTree &tree);
        ~TPooledNode();
        TPooledNode(const TPooledNode &) = delete;
        TPooledNode &operator=(const TPooledNode &) = delete;
        TRTNode &operator*() const { return *node_; }
        TRTNode *operator->() const { return node_.get(); }

    private:
        TRTree &tree_;
        std::unique_ptr<TRTNode> node_;
    };

    std::unique_ptr<TRTNode> work_;
    std::vector<std::unique_ptr<TRTNode>> pool_;
    std::vector<int32_t> hitBuffer_;
    std::vector<int32_t> sortBuffer_;
};
