/*
 * Walks an R-tree depth-first from its root through a caller-supplied page reader, checking each
 * reached page and collecting every leaf record with its box. CheckRTreeIntegrity checks the
 * depth, then runs one TIntegrityWalk whose page budget and record map are shared across the whole
 * recursion. TRTree::CheckIntegrity supplies its own page lookup. Any failure stores a detail
 * message in the optional string and throws ERTreeCorrupted.
 */
#include "framework/model/spatial/RTreeIntegrity.h"

#include "framework/model/spatial/RTree.h"
#include "framework/model/spatial/RTreePage.h"

using namespace rtree;

namespace {

class TIntegrityWalk {
public:
    TIntegrityWalk(const TRTreePageReader &page, int64_t pageBound, const QString &name,
                   std::string *failure)
        : page_(page), budget_(pageBound), name_(name), failure_(failure)
    {}

    // Checks page ref at level and answers the union of its boxes.
    TVyRect Walk(int32_t ref, int32_t parent, int level, bool isRoot)
    {
        // The budget is shared by the whole walk, so a tree whose references loop back stops here.
        // With pageBound 3, the fourth page visited fails.
        if (--budget_ < 0) Fail("more pages reached than the store holds", ref);
        const uint8_t *p = page_(ref);
        if (!p) Fail("missing page", ref);
        const int n = GetI32(p, OffCount);
        if (n < 0 || n > MaxEntries) Fail("entry count out of range", ref);
        if (!isRoot && n < MinEntries) Fail("under-full node", ref);
        if (GetI32(p, OffParent) != parent) Fail("wrong parent reference", ref);
        // The flag must be exactly 0 or 1, and 1 only at level 0. A flag of 2 on a leaf fails by
        // the second test.
        if ((p[OffLeaf] == 1) != (level == 0) || p[OffLeaf] > 1) Fail("wrong leaf flag", ref);
        // Starting from NullBox makes the first Union return the first box unchanged; a page with
        // no entries answers NullBox.
        TVyRect cover = NullBox;
        for (int i = 0; i < n; ++i) {
            const TVyRect b = GetBox(p, i);
            cover = Union(cover, b);
            if (level == 0) {
                // emplace fails when the record number is already in the map from any earlier
                // leaf.
                if (!records_.emplace(GetRef(p, i), b).second) Fail("record listed twice", ref);
            } else {
                const TVyRect child = Walk(GetRef(p, i), ref, level - 1, false);
                // The comparison is bytewise, so a cover that differs from the stored box in any
                // bit fails.
                if (!SameBytes(child, b)) Fail("entry box is not its child's cover", ref);
                // The child's page may have been replaced in a page cache.
                p = page_(ref);
                if (!p) Fail("missing page", ref);
            }
        }
        return cover;
    }

    std::map<int32_t, TVyRect> TakeRecords() { return std::move(records_); }

private:
    // The exception text only names the file; the page and reason go to failure.
    [[noreturn]] void Fail(const char *what, int32_t ref) const
    {
        if (failure_) *failure_ = std::string(what) + " at page " + std::to_string(ref);
        throw ERTreeCorrupted(
            QStringLiteral("Index file %1 is corrupted").arg(name_).toStdString());
    }

    // page_ and name_ are references, so the caller's reader and name must outlive the walk.
    const TRTreePageReader &page_;
    int64_t budget_;
    const QString &name_;
    std::string *failure_;
    std::map<int32_t, TVyRect> records_;
};

}  // namespace

std::map<int32_t, TVyRect> CheckRTreeIntegrity(const TRTreePageReader &page, int32_t root,
                                               int depth, int64_t pageBound, const QString &name,
                                               std::string *failure)
{
    TIntegrityWalk walk(page, pageBound, name, failure);
    // Checked before walking, so the recursion depth is bounded by MaxDepth.
    if (depth < 0 || depth > MaxDepth) {
        if (failure) *failure = "depth out of range";
        throw ERTreeCorrupted(QStringLiteral("Index file %1 is corrupted").arg(name).toStdString());
    }
    walk.Walk(root, -1, depth, true);
    return walk.TakeRecords();
}

std::map<int32_t, TVyRect> TRTree::CheckIntegrity(std::string *failure)
{
    // A closed tree answers an empty map without any check.
    if (!open_) return {};
    return CheckRTreeIntegrity([this](int32_t ref) { return PeekPage(ref); }, root_, depth_,
                               PageBound(), IndexFileName(), failure);
}
