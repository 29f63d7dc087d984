/*
 * Owns AccuSnap's vertex references as heap records, and tells AccuSnap after each change to the
 * list or to a mark. Add, Delete and Clear also drop the sorted flag. Sort orders the records by
 * the text key built in Key, which lets Find bisect. Until Sort runs again, Find scans linearly
 * and compares the layer pointer, the record number and the vertex index directly.
 */
#include "framework/view/snapping/VyVertexRefList.h"

#include <utility>

#include "framework/model/layers/VyBaseLayer.h"
#include "framework/view/snapping/VyAccuSnap.h"

QString TVyVertexRefList::Key(const TVyBaseLayer *layer, int32_t recno, int32_t vertexIndex)
{
    // A null layer (the entity under construction) takes a single space as its name, so it still
    // yields a key. The name is left-aligned in 60 characters and both numbers are zero-padded to
    // 12 digits, so for non-negative values text order follows numeric order: record 7 sorts
    // before record 12.
    const QString name = layer ? layer->Name() : QStringLiteral(" ");
    return QStringLiteral("%1%2%3")
        .arg(name, -60)
        .arg(recno, 12, 10, QLatin1Char('0'))
        .arg(vertexIndex, 12, 10, QLatin1Char('0'));
}

void TVyVertexRefList::Add(TVyBaseLayer *layer, int32_t recno, const TVyPoint &point,
                           int32_t vertexIndex)
{
    auto ref = std::make_unique<TVyVertexRef>();
    ref->Layer = layer;
    ref->Recno = recno;
    ref->VertexIndex = vertexIndex;
    ref->Point = point;
    // Left empty for the entity under construction.
    if (layer) ref->LayerName = layer->Name();
    ref->Marked = true;
    items_.push_back(std::move(ref));
    // An appended record can break the order, so Find falls back to the linear scan until Sort
    // runs again.
    sorted_ = false;
    if (AccuSnap_) AccuSnap_->MarksChanged();
}

void TVyVertexRefList::Delete(int index)
{
    if (index < 0 || index >= Count()) return;
    items_.erase(items_.begin() + index);
    sorted_ = false;
    if (AccuSnap_) AccuSnap_->MarksChanged();
}

void TVyVertexRefList::Clear()
{
    items_.clear();
    sorted_ = false;
    if (AccuSnap_) AccuSnap_->MarksChanged();
}

TVyVertexRef *TVyVertexRefList::Items(int index) const
{
    return index >= 0 && index < Count() ? items_[index].get() : nullptr;
}

void TVyVertexRefList::Sort()
{
    if (sorted_) return;
    if (Count() > 1) {
        // Quicksort around the middle key: recursion into the left part,
        // a loop over the right part (the recursion depth stays logarithmic
        // because the smaller part is the one recursed into).
        std::vector<QString> keys;
        keys.reserve(items_.size());
        for (const auto &r : items_) keys.push_back(Key(r->Layer, r->Recno, r->VertexIndex));
        auto swapAt = [&](int a, int b) {
            std::swap(keys[a], keys[b]);
            std::swap(items_[a], items_[b]);
        };
        struct Sorter {
            std::vector<QString> &K;
            decltype(swapAt) &Swap;
            void Run(int lo, int hi)
            {
                while (lo < hi) {
                    // The pivot is copied, not referenced, because the swaps below move the key it
                    // came from.
                    const QString pivot = K[(lo + hi) / 2];
                    int i = lo, j = hi;
                    while (i <= j) {
                        while (K[i] < pivot) ++i;
                        while (pivot < K[j]) --j;
                        if (i <= j) Swap(i++, j--);
                    }
                    // Recursing into the smaller part and looping on the larger keeps the stack
                    // depth logarithmic.
                    if (j - lo < hi - i) {
                        Run(lo, j);
                        lo = i;
                    } else {
                        Run(i, hi);
                        hi = j;
                    }
                }
            }
        } sorter{keys, swapAt};
        sorter.Run(0, Count() - 1);
    }
    sorted_ = true;
}

int TVyVertexRefList::Find(TVyBaseLayer *layer, int32_t recno, int32_t vertexIndex) const
{
    if (!sorted_) {
        for (int i = 0; i < Count(); ++i) {
            const TVyVertexRef &r = *items_[i];
            if (r.Layer == layer && r.Recno == recno && r.VertexIndex == vertexIndex) return i;
        }
        return -1;
    }
    const QString wanted = Key(layer, recno, vertexIndex);
    int lo = 0, hi = Count() - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const TVyVertexRef &r = *items_[mid];
        // The stored key is rebuilt on each probe.
        const int c = QString::compare(wanted, Key(r.Layer, r.Recno, r.VertexIndex));
        if (c > 0)
            lo = mid + 1;
        else if (c == 0)
            return mid;
        else
            hi = mid - 1;
    }
    return -1;
}

void TVyVertexRefList::Draw(int index)
{
    if (index < 0) {
        for (auto &r : items_) r->Marked = !r->Marked;
    } else if (TVyVertexRef *r = Items(index)) {
        r->Marked = !r->Marked;
    }
    if (AccuSnap_) AccuSnap_->MarksChanged();
}
