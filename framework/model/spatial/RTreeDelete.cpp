// Deletion: find the leaf entry, condense under-full nodes upward, shrink a
// root left with one child, and reinsert the orphaned entries.
#include "framework/model/spatial/RTree.h"
#include "framework/model/spatial/RTreeOList.h"

using namespace rtree;

// Searches depth-first, entering only entries whose box contains box, and stops at the first leaf
// that holds recNo. Each visited page costs one unit of budget, so a cycle in a damaged file
// raises corruption instead of recursing without end.
bool TRTree::FindLeaf(int32_t ref, int level, const TVyRect &box, int32_t recNo, int32_t &leaf,
                      int64_t &budget)
{
    if (--budget < 0) RaiseCorrupted();
    const uint8_t *page = PeekPage(ref);
    CheckPage(page);
    CheckLevel(page, level);
    const int n = GetI32(page, OffCount);
    if (level == 0) {
        for (int i = 0; i < n; ++i) {
            // Leaf entries are matched by record number alone; the stored box is not compared.
            if (GetRef(page, i) == recNo) {
                leaf = ref;
                return true;
            }
        }
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (RTreeBoxContains(GetBox(page, i), box) &&
            FindLeaf(GetRef(page, i), level - 1, box, recNo, leaf, budget))
            return true;
    }
    return false;
}

int TRTree::Delete(const TVyRect &box, int32_t recNo)
{
    if (!open_ || root_ <= 0) return -1;
    int64_t budget = PageBound();
    int32_t leaf = -1;
    if (!FindLeaf(root_, depth_, box, recNo, leaf, budget)) return -1;

    TPooledNode node(*this);
    LoadNode(*node, leaf);
    TOList orphans;
    // When Condense answers 1, the tree loses one level, the old root page is released, and its
    // only child is already marked parentless and becomes the root.
    if (Condense(*node, recNo, 0, orphans) == 1) {
        --depth_;
        // The root is reloaded because Condense may have left node on another page.
        LoadNode(*node, root_);
        const int32_t newRoot = node->Child(0);
        node->ReleasePage();
        root_ = newRoot;
        LoadNode(*node, root_);
        TRTreeHeader h;
        ReadHeader(h);
        h.SetRoot(root_);
        h.SetDepth(depth_);
        WriteHeader(h);
    }

    int32_t ref;
    TVyRect b;
    int level;
    // Orphans go back at the level they came from, so a reinserted subtree keeps its leaves at
    // level 0.
    while (orphans.Next(ref, b, level) == 0) {
        if (level == 0)
            Insert(b, ref);
        else
            InsertAtLevel(b, ref, level);
    }
    return 0;
}

// Removes the entry referring to removed from node (at level) and walks up
// while nodes fall below the minimum fill, queueing their entries. Answers
// 1 when the root is left with a single child that must replace it.
int TRTree::Condense(TRTNode &node, int32_t removed, int level, TOList &orphans)
{
    for (int steps = 0;; ++steps) {
        if (steps > MaxDepth) RaiseCorrupted();
        const int i = node.Find(removed);
        if (i < 0) throw ERTreeError("Unrecoverable error! Aborting.");
        // In an internal node, removed is a child that fell under-full; its entries are already
        // queued, so its page is freed.
        if (!node.IsLeaf()) {
            TPooledNode child(*this);
            LoadNode(*child, removed);
            child->ReleasePage();
        }
        const int n = node.Count() - 1;
        // The last entry fills the gap, so entry order is not kept; removing entry 3 of 10 copies
        // entry 9 into slot 3.
        if (i != n)
            std::memcpy(node.Image() + EntryOffset(i), node.Image() + EntryOffset(n), EntrySize);
        node.SetCount(n);
        node.WritePage();
        if (n >= MinEntries) {
            TightenCovers(node);
            return 0;
        }
        // The root is exempt from the minimum fill; it is replaced only when it is internal with
        // one child.
        if (node.Ref() == root_) {
            if (n == 1 && !node.IsLeaf()) {
                TPooledNode child(*this);
                LoadNode(*child, node.Child(0));
                child->SetParent(-1);
                child->WritePage();
                return 1;
            }
            return 0;
        }
        // The node's remaining entries are queued, and the next pass removes the node itself from
        // its parent.
        for (int j = 0; j < n; ++j) orphans.Add(node.Child(j), node.Box(j), level);
        removed = node.Ref();
        LoadNode(node, node.Parent());
        ++level;
    }
}

// Makes the covers on the path from node to the root exact.
void TRTree::TightenCovers(const TRTNode &node)
{
    TVyRect cover = node.Cover();
    int32_t childRef = node.Ref();
    int32_t parentRef = node.Parent();
    if (parentRef == -1) return;
    TPooledNode p(*this);
    // Unlike AdjustCovers this never stops early, because a cover can shrink at every level.
    for (int steps = 0; parentRef != -1; ++steps) {
        if (steps > MaxDepth) RaiseCorrupted();
        LoadNode(*p, parentRef);
        const int j = p->Find(childRef);
        if (j < 0) throw ERTreeError("Compact");
        p->SetBox(j, cover);
        p->WritePage();
        cover = p->Cover();
        childRef = p->Ref();
        parentRef = p->Parent();
    }
}

void TRTree::Update(const TVyRect &oldBox, int32_t recNo, const TVyRect &newBox)
{
    // Insert runs only if Delete found the record; otherwise the index is left unchanged.
    if (Delete(oldBox, recNo) == 0) Insert(newBox, recNo);
}
