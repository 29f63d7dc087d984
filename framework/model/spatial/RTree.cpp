#include "framework/model/spatial/RTree.h"

#include <cmath>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cassert>
#include <utility>

using namespace rtree;

bool RTreeBoxContains(const TVyRect &o, const TVyRect &i)
{
    return o.X1 <= i.X1 && i.X1 <= o.X2 && o.X1 <= i.X2 && i.X2 <= o.X2 && o.Y1 <= i.Y1 &&
           i.Y1 <= o.Y2 && o.Y1 <= i.Y2 && i.Y2 <= o.Y2;
}

TRTreeHeader TRTreeHeader::NewFile(uint8_t kind, double created)
{
    TRTreeHeader h;
    h.SetRoot(PageSize);
    h.SetDepth(0);
    h.SetPageCount(1);
    StoreLE<int32_t>(h.Bytes + HdrConst12, 1);
    h.Bytes[HdrConst16] = 0;
    h.Bytes[HdrConst17] = 1;
    h.Bytes[HdrKind] = kind;
    StoreLE<int32_t>(h.Bytes + HdrConst19, 1001);
    StoreLE<int32_t>(h.Bytes + HdrMaxEntries, MaxEntries);
    StoreLE<int32_t>(h.Bytes + HdrMinEntries, MinEntries);
    StoreLE<double>(h.Bytes + HdrCreated, created);
    h.SetFreeHead(-1);
    return h;
}

double RTreeNowDateTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 days = QDate(1899, 12, 30).daysTo(now.date());
    return double(days) + now.time().msecsSinceStartOfDay() / 86400000.0;
}

// ---------------------------------------------------------------------------
// TRTNode

int TRTNode::Find(int32_t ref) const
{
    const int n = Count();
    for (int i = 0; i < n; ++i)
        if (Child(i) == ref) return i;
    return -1;
}

TVyRect TRTNode::Cover() const
{
    const int n = Count();
    TVyRect u = NullBox;
    for (int i = 0; i < n; ++i) u = Union(u, Box(i));
    return u;
}

void TRTNode::Clear(bool leaf)
{
    std::memset(image_, 0, PageSize);
    SetParent(-1);
    SetLeaf(leaf);
}

// ---------------------------------------------------------------------------
// TRTree: life cycle and checks

TRTree::TRTree(TVyBaseLayer *owner, uint8_t kind, uint16_t fileMode)
    : fileMode_(fileMode), owner_(owner), kind_(kind)
{}

TRTree::~TRTree() = default;

TRTree::TPooledNode::TPooledNode(TRTree &tree) : tree_(tree)
{
    if (tree.pool_.empty()) {
        node_ = tree.NewNode();
    } else {
        node_ = std::move(tree.pool_.back());
        tree.pool_.pop_back();
    }
    assert(node_ && &node_->Tree() == &tree);
}

TRTree::TPooledNode::~TPooledNode()
{
    tree_.pool_.push_back(std::move(node_));
}

int TRTree::FindRef(const uint8_t *page, int32_t ref)
{
    const int n = GetI32(page, OffCount);
    for (int i = 0; i < n; ++i)
        if (GetRef(page, i) == ref) return i;
    return -1;
}

TRTNode &TRTree::WorkNode()
{
    if (!work_) work_ = NewNode();
    return *work_;
}

void TRTree::RaiseCorrupted() const
{
    throw ERTreeCorrupted(
        QStringLiteral("Index file %1 is corrupted").arg(IndexFileName()).toStdString());
}

void TRTree::CheckPage(const uint8_t *page) const
{
    const int32_t n = GetI32(page, OffCount);
    if (n < 0 || n > MaxEntries || page[OffLeaf] > 1) RaiseCorrupted();
    // A box that is not a number makes every cover above it one too.
    for (int i = 0; i < n; ++i) {
        const TVyRect b = GetBox(page, i);
        if (std::isnan(b.X1) || std::isnan(b.Y1) || std::isnan(b.X2) || std::isnan(b.Y2))
            RaiseCorrupted();
    }
}

void TRTree::CheckLevel(const uint8_t *page, int level) const
{
    if ((page[OffLeaf] == 1) != (level == 0)) RaiseCorrupted();
    // Only the root may be an empty internal node on the way down.
    if (level > 0 && GetI32(page, OffCount) == 0) RaiseCorrupted();
}

void TRTree::LoadNode(TRTNode &node, int32_t ref)
{
    node.ReadPage(ref);
    CheckPage(node.Image());
}

// ---------------------------------------------------------------------------
// Insertion

int TRTree::Insert(const TVyRect &box, int32_t recNo)
{
    if (!std::isfinite(box.X1) || !std::isfinite(box.Y1) || !std::isfinite(box.X2) ||
        !std::isfinite(box.Y2) || box.X1 > box.X2 || box.Y1 > box.Y2)
        throw ERTreeError(SRTreeInvalidBox);
    return InsertAtLevel(box, recNo, 0);
}

int TRTree::InsertAtLevel(const TVyRect &box, int32_t ref, int level)
{
    if (!open_ || root_ <= 0 || level < 0 || level > depth_) return -1;
    // Walk down on page views; only the node that takes the entry is read.
    int32_t target = root_;
    int cur = depth_;
    const uint8_t *img = PeekPage(target);
    CheckPage(img);
    CheckLevel(img, cur);
    // Splits walk up the parent chain, which ends at the root.
    if (GetI32(img, OffParent) != -1) RaiseCorrupted();
    while (cur > level) {
        // Choose the subtree needing the least enlargement, then the smallest.
        const int n = GetI32(img, OffCount);
        TVyRect b = GetBox(img, 0);
        double bestArea = Area(b);
        double bestEnl = Area(Union(b, box)) - bestArea;
        int best = 0;
        for (int i = 1; i < n; ++i) {
            b = GetBox(img, i);
            const double a = Area(b);
            const double enl = Area(Union(b, box)) - a;
            if (enl < bestEnl || (enl == bestEnl && a < bestArea)) {
                best = i;
                bestEnl = enl;
                bestArea = a;
            }
        }
        target = GetRef(img, best);
        img = PeekPage(target);
        CheckPage(img);
        --cur;
        CheckLevel(img, cur);
    }
    TPooledNode node(*this);
    LoadNode(*node, target);
    const int r = InsertIntoNode(*node, box, ref, nullptr);
    if (r < 0) return -1;
    if (r == 1) {
        if (depth_ >= MaxDepth) RaiseCorrupted();
        ++depth_;
        LoadNode(*node, root_);
        root_ = node->Parent();
        TRTreeHeader h;
        ReadHeader(h);
        h.SetRoot(root_);
        h.SetDepth(depth_);
        WriteHeader(h);
    }
    return 0;
}

// Appends (box, ref) to node, splitting it when full. Answers 1 when the
// root was split, else 0; *sibling receives the new sibling of a split.
int TRTree::InsertIntoNode(TRTNode &node, const TVyRect &box, int32_t ref, int32_t *sibling)
{
    if (sibling) *sibling = -1;
    const int n = node.Count();
    if (n >= MaxEntries) return SplitNode(node, box, ref, sibling);
    node.SetBox(n, box);
    node.SetChild(n, ref);
    node.SetCount(n + 1);
    node.WritePage();
    if (!node.IsLeaf()) {
        TPooledNode child(*this);
        LoadNode(*child, ref);
        child->SetParent(node.Ref());
        child->WritePage();
    }
    AdjustCovers(node, box);
    return 0;
}

// Grows the covers on the path from node to the root by box. A cover that
// already holds the box ends the walk: the covers above hold it too.
void TRTree::AdjustCovers(const TRTNode &node, TVyRect box)
{
    int32_t childRef = node.Ref();
    int32_t parentRef = node.Parent();
    for (int steps = 0; parentRef != -1; ++steps) {
        if (steps > MaxDepth) RaiseCorrupted();
        const uint8_t *view = PeekPage(parentRef);
        CheckPage(view);
        const int j = FindRef(view, childRef);
        if (j < 0) throw ERTreeError("propagate");
        const TVyRect old = GetBox(view, j);
        const TVyRect grown = Union(old, box);
        if (SameBytes(grown, old)) return;
        TPooledNode p(*this);
        LoadNode(*p, parentRef);
        p->SetBox(j, grown);
        p->WritePage();
        box = grown;
        childRef = p->Ref();
        parentRef = p->Parent();
    }
}

namespace {

struct SplitEntry {
    TVyRect box;
    int32_t ref;
    double area;
};

}  // namespace

// Quadratic split of the full node plus one entry into node (group A) and a
// new sibling (group B). The parent learns of the sibling first (its own
// split may move node and sibling); then both halves are written once and
// their covers carried up.
int TRTree::SplitNode(TRTNode &node, const TVyRect &box, int32_t ref, int32_t *sibling)
{
    // A split splits at most every node on the way to the root; a parent
    // chain that goes on is a loop in a damaged file.
    struct Nesting {
        int &n;
        explicit Nesting(int &v) : n(++v) {}
        ~Nesting() { --n; }
    } nesting(splitNesting_);
    if (splitNesting_ > depth_ + 1) RaiseCorrupted();
    assert(node.Count() == MaxEntries);  // only a full node splits
    int result = 0;
    if (node.Parent() == -1) {
        TPooledNode root(*this);
        root->Clear(false);
        root->SetCount(1);
        root->SetBox(0, NullBox);
        root->SetChild(0, node.Ref());
        root->AllocatePage();
        node.SetParent(root->Ref());
        result = 1;
    }
    TPooledNode sib(*this);
    sib->Clear(node.IsLeaf());
    sib->SetParent(node.Parent());
    sib->AllocatePage();
    if (sibling) *sibling = sib->Ref();

    {
        TPooledNode parent(*this);
        LoadNode(*parent, node.Parent());
        const int j = parent->Find(node.Ref());
        if (j < 0) throw ERTreeError("Insert");
        parent->SetBox(j, NullBox);
        parent->WritePage();
        int32_t parentSibling = -1;
        const int r = InsertIntoNode(*parent, NullBox, sib->Ref(), &parentSibling);
        if (r < 0) return -1;
        if (r == 1) result = 1;
        if (parentSibling != -1) {
            if (parent->Find(node.Ref()) < 0) {
                node.SetParent(parentSibling);
                node.WritePage();
            }
            if (parent->Find(sib->Ref()) < 0) {
                sib->SetParent(parentSibling);
                sib->WritePage();
            }
        }
    }

    // The 57 entries, the new one last.
    constexpr int Total = MaxEntries + 1;
    SplitEntry e[Total];
    for (int i = 0; i < MaxEntries; ++i) e[i] = {node.Box(i), node.Child(i), 0.0};
    e[MaxEntries] = {box, ref, 0.0};
    for (SplitEntry &x : e) x.area = Area(x.box);

    // Seeds: the pair wasting the most area, earliest pair on ties.
    int si = 0, sj = 1;
    double worst = Area(Union(e[0].box, e[1].box)) - e[0].area - e[1].area;
    for (int i = 0; i < Total - 1; ++i) {
        for (int j = i + 1; j < Total; ++j) {
            const double w = Area(Union(e[i].box, e[j].box)) - e[i].area - e[j].area;
            if (w > worst) {
                worst = w;
                si = i;
                sj = j;
            }
        }
    }
    std::swap(e[si], e[Total - 2]);
    if (sj == Total - 2) sj = si;
    std::swap(e[sj], e[Total - 1]);

    const int half = MaxEntries / 2;  // 28
    int32_t aRef[Total], bRef[Total];
    TVyRect aBox[Total], bBox[Total];
    int na = 0, nb = 0;
    TVyRect coverA = Union(NullBox, e[Total - 2].box);
    TVyRect coverB = Union(NullBox, e[Total - 1].box);
    aBox[na] = e[Total - 2].box;
    aRef[na++] = e[Total - 2].ref;
    bBox[nb] = e[Total - 1].box;
    bRef[nb++] = e[Total - 1].ref;
    int gotA = 0, gotB = 0;
    for (int k = Total - 2; k >= 1; --k) {
        bool toA;
        if (gotA == half) {
            toA = false;
        } else if (gotB == half) {
            toA = true;
        } else {
            const double areaA = Area(coverA), areaB = Area(coverB);
            int best = 0;
            double bestMin = 0, bestA = 0, bestB = 0;
            for (int m = 0; m < k; ++m) {
                const double ea = Area(Union(coverA, e[m].box)) - areaA;
                const double eb = Area(Union(coverB, e[m].box)) - areaB;
                const double mn = ea < eb ? ea : eb;
                if (m == 0 || mn < bestMin) {
                    best = m;
                    bestMin = mn;
                    bestA = ea;
                    bestB = eb;
                }
            }
            toA = bestA < bestB;
            std::swap(e[best], e[k - 1]);
        }
        const SplitEntry &x = e[k - 1];
        if (toA) {
            aBox[na] = x.box;
            aRef[na++] = x.ref;
            coverA = Union(coverA, x.box);
            ++gotA;
        } else {
            bBox[nb] = x.box;
            bRef[nb++] = x.ref;
            coverB = Union(coverB, x.box);
            ++gotB;
        }
    }

    // Both halves are at least minimally filled: 29 and 28 of 57.
    assert(na + nb == Total && na >= MinEntries && nb >= MinEntries);
    // Group A stays in node (its slots past the new count keep old bytes).
    for (int i = 0; i < na; ++i) {
        node.SetBox(i, aBox[i]);
        node.SetChild(i, aRef[i]);
    }
    node.SetCount(na);
    node.WritePage();
    for (int i = 0; i < nb; ++i) {
        sib->SetBox(i, bBox[i]);
        sib->SetChild(i, bRef[i]);
    }
    sib->SetCount(nb);
    sib->WritePage();
    if (!node.IsLeaf()) {
        // Children moving to the sibling learn their new parent. Those in group
        // A already name node, except possibly the new entry's child (a subtree
        // reinserted after a deletion still names its released parent).
        TPooledNode child(*this);
        for (int i = 0; i < nb; ++i) {
            LoadNode(*child, bRef[i]);
            child->SetParent(sib->Ref());
            child->WritePage();
        }
        for (int i = 0; i < na; ++i) {
            if (aRef[i] != ref) continue;
            LoadNode(*child, ref);
            child->SetParent(node.Ref());
            child->WritePage();
        }
    }
    AdjustCovers(node, node.Cover());
    AdjustCovers(*sib, sib->Cover());
    return result;
}
