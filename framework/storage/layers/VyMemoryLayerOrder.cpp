// TVyMemoryLayer: the filters of record numbers and the drawing-order
// moves.
#include <algorithm>

#include "framework/languages/gis/VyMainExpr.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyScopeExit.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/spatial/RTree.h"
#include "framework/storage/layers/VyLayerFilterExpr.h"
#include "framework/storage/layers/VyMemoryLayer.h"

// ---------------------------------------------------------------- filters

void TVyMemoryLayer::CancelFilter()
{
    // recno_ is kept, so an unfiltered walk goes on from the record it last held.
    filter_.reset();
    filtered_ = false;
    filterPos_ = -1;
}

void TVyMemoryLayer::SetGraphicFilter(uint8_t searchMode, const TVyRect &rect)
{
    // Any earlier filter is switched off first; with no tree, an empty tree or a window holding
    // the whole extent, the layer stays unfiltered, since every record would pass.
    filtered_ = false;
    if (header_.Byte(TVyLayerHeader::oHasRTree) == 0 || !RTree) return;
    if (!filter_) filter_ = std::make_unique<TVyIntegerList>();
    filter_->Clear();
    TVyRect ext = EmptyRect;
    if (!RTree->IsEmpty()) RTree->Extension(ext);
    if (RTree->IsEmpty() || RTreeBoxContains(rect, ext)) {
        filter_.reset();
        return;
    }
    // The list is reserved for at most every record.
    filter_->SetCapacity(Count());
    RTree->Search(searchMode, rect, true, Count(), *filter_);
    filtered_ = true;
    // Position -1 means the walk must start with First.
    filterPos_ = -1;
}

bool TVyMemoryLayer::FilterBy(const std::function<bool(int32_t)> &keep)
{
    auto list = std::make_unique<TVyIntegerList>();
    // The walk runs over the current filter when there is one, so FilterBy narrows it; the new
    // list replaces it afterwards, and an empty result leaves the layer unfiltered and answers
    // false.
    for (First(); !Eof(); Next()) {
        const int32_t r = GetRecno();
        if (!IsDeleted(r) && keep(r)) list->Add(r);
    }
    CancelFilter();
    if (list->Count() == 0) return false;
    filter_ = std::move(list);
    filtered_ = true;
    filterPos_ = -1;
    return true;
}

bool TVyMemoryLayer::SetFilterExpression(const QString &expression)
{
    CancelFilter();
    // A blank expression clears the filter and counts as success.
    if (expression.trimmed().isEmpty()) return true;
    std::unique_ptr<TVyMainExpr> expr = CompileLayerFilter(this, expression);
    // LayerFilterHolds reads the current record while FilterBy walks, so the record number is not
    // passed on.
    const bool any = FilterBy([&](int32_t) { return LayerFilterHolds(*this, *expr); });
    if (any) OrderFilter(*expr);
    return any;
}

bool TVyMemoryLayer::FilterByEntity(TVyEntity *entity, int op, const QString &expression)
{
    CancelFilter();
    if (!entity) return false;
    std::unique_ptr<TVyMainExpr> expr;
    if (!expression.trimmed().isEmpty()) expr = CompileLayerFilter(this, expression);
    entity->UpdateExtension();
    // The window filter on the entity's box narrows the walk to candidates before the exact
    // relation is tested on each one.
    SetGraphicFilter(0, entity->Extent());
    const bool any = FilterBy([&](int32_t r) {
        TVyEntity *e = EntityWithRecno(r);
        return e && e->SpatialRelation(*entity, op) && (!expr || LayerFilterHolds(*this, *expr));
    });
    if (any && expr) OrderFilter(*expr);
    return any;
}

// The ORDER BY step runs with the filter switched off.
void TVyMemoryLayer::OrderFilter(TVyMainExpr &expr)
{
    // The guard turns the filter back on and rewinds it even when ordering raises.
    filtered_ = false;
    const TVyScopeExit back([this] {
        filtered_ = true;
        filterPos_ = -1;
    });
    OrderLayerFilter(*this, expr, *filter_);
}

// ---------------------------------------------------------------- drawing order

bool TVyMemoryLayer::OverlapSet(int32_t recno, std::vector<int32_t> &set, int &index)
{
    // Moves apply only to a live, indexable record in an open tree of a writable, unlocked layer.
    if (Locked() || ReadOnly() || IsDeleted(recno) || !RTree || !RTree->IsOpen() ||
        !Indexable(At(recno)->Extent()))
        return false;
    RTree->Search(0, At(recno)->Extent(), true, 100, set);
    const auto it = std::find(set.begin(), set.end(), recno);
    // With fewer than two records, or without recno itself, there is nothing to move past.
    if (set.size() < 2 || it == set.end()) return false;
    index = int(it - set.begin());
    return true;
}

void TVyMemoryLayer::SwapRecords(int32_t a, int32_t b)
{
    // Boxes are read before the swap; each record number then drops its old box and takes the
    // other's, so the tree stays keyed by record number.
    const TVyRect boxA = At(a)->Extent(), boxB = At(b)->Extent();
    std::swap(entities_[size_t(a - 1)], entities_[size_t(b - 1)]);
    IndexDelete(boxA, a);
    IndexInsert(boxB, a);
    IndexDelete(boxB, b);
    IndexInsert(boxA, b);
}

int32_t TVyMemoryLayer::BringToFront(int32_t recno)
{
    std::vector<int32_t> c;
    int i = 0;
    if (!OverlapSet(recno, c, i)) return 0;
    // Already last in the set: nothing moves and the record keeps its number.
    if (i == int(c.size()) - 1) return recno;
    // Example: a set 2, 5, 9 with recno 2 at index 0 swaps 2 with 5, then 5 with 9, so the entity
    // ends at 9 and the others shift down to 2 and 5.
    for (int j = i; j <= int(c.size()) - 2; ++j) SwapRecords(c[size_t(j)], c[size_t(j + 1)]);
    MarkModified();
    RecordsRenumbered();
    return c.back();
}

int32_t TVyMemoryLayer::SendToBack(int32_t recno)
{
    std::vector<int32_t> c;
    int i = 0;
    if (!OverlapSet(recno, c, i)) return 0;
    // Already first in the set: nothing moves and the record keeps its number.
    if (i == 0) return recno;
    for (int j = i; j >= 1; --j) SwapRecords(c[size_t(j)], c[size_t(j - 1)]);
    MarkModified();
    RecordsRenumbered();
    return c.front();
}

int32_t TVyMemoryLayer::BringForward(int32_t recno)
{
    std::vector<int32_t> c;
    int i = 0;
    // Answers 0 both when the move cannot run and when the record is already frontmost.
    if (!OverlapSet(recno, c, i) || i == int(c.size()) - 1) return 0;
    SwapRecords(c[size_t(i)], c[size_t(i + 1)]);
    MarkModified();
    RecordsRenumbered();
    // The answer is the entity's new record number.
    return c[size_t(i + 1)];
}

int32_t TVyMemoryLayer::SendBackward(int32_t recno)
{
    std::vector<int32_t> c;
    int i = 0;
    if (!OverlapSet(recno, c, i) || i == 0) return 0;
    SwapRecords(c[size_t(i)], c[size_t(i - 1)]);
    MarkModified();
    RecordsRenumbered();
    return c[size_t(i - 1)];
}
