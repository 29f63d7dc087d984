/*
 * Keeps a selection as one entry per layer, each holding that layer's record numbers, and routes
 * every change through the owning view's events. Entries ask OnBeforeSelect and report
 * OnAfterSelect and OnAfterUnSelect per record. The selection reports OnSelectionChanged after
 * each operation unless it is between BeginUpdate and EndUpdate. A selection without a view
 * (DrawBox none) keeps records but fires nothing. It also computes the screen-padded box of the
 * selected records for repainting.
 */
#include "framework/model/layers/VySelection.h"

#include <algorithm>
#include <utility>

#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/drawing/VyGrapher.h"

// ---------------------------------------------------------------------------
// TVySelectionLayer

TVySelectionLayer::TVySelectionLayer(TVySelection *selection, TVyBaseLayer *layer)
    : Layer(layer), Selection(selection)
{
    // The flags are a snapshot: a handler assigned to the view after this entry exists is not
    // called for it.
    if (TVySelectionView *view = selection ? selection->DrawBox : nullptr) {
        NotifyBeforeSelect = static_cast<bool>(view->OnBeforeSelect);
        NotifyAfterSelect = static_cast<bool>(view->OnAfterSelect);
        NotifyAfterUnSelect = static_cast<bool>(view->OnAfterUnSelect);
    }
}

TVySelectionLayer::~TVySelectionLayer()
{
    TVySelectionView *view = Selection ? Selection->DrawBox : nullptr;
    if (!NotifyAfterUnSelect || !view) return;
    // Each record is removed before its event, so a handler sees the list without it.
    while (Recnos.Count() > 0) {
        int32_t recno = Recnos.Items(0);
        Recnos.Delete(0);
        if (view->OnAfterUnSelect) view->OnAfterUnSelect(view->SenderObject(), Layer, recno);
    }
}

void TVySelectionLayer::Add(int32_t recno)
{
    if (Selection && !Selection->SelectionEnabled) return;
    TVySelectionView *view = Selection ? Selection->DrawBox : nullptr;
    // The veto is asked before the duplicate check, so a handler is consulted even for a record
    // already selected.
    if (NotifyBeforeSelect && view && view->OnBeforeSelect) {
        bool canSelect = true;
        view->OnBeforeSelect(view->SenderObject(), Layer, recno, canSelect);
        if (!canSelect) return;
    }
    if (IsSelected(recno)) return;
    Recnos.Add(recno);
    if (NotifyAfterSelect && view && view->OnAfterSelect)
        view->OnAfterSelect(view->SenderObject(), Layer, recno);
}

void TVySelectionLayer::Delete(int32_t recno)
{
    int i = Recnos.IndexOf(recno);
    if (i < 0) return;
    Recnos.Delete(i);
    TVySelectionView *view = Selection ? Selection->DrawBox : nullptr;
    if (NotifyAfterUnSelect && view && view->OnAfterUnSelect)
        view->OnAfterUnSelect(view->SenderObject(), Layer, recno);
}

// ---------------------------------------------------------------------------
// TVySelection

TVySelection::~TVySelection()
{
    Clear();
}

void TVySelection::Changed()
{
    // The sender here is the selection itself, not the view.
    if (DrawBox && !InUpdate && DrawBox->OnSelectionChanged) DrawBox->OnSelectionChanged(this);
}

void TVySelection::Add(TVyBaseLayer *layer, int32_t recno)
{
    if (!SelectionEnabled || !layer) return;
    int i = IndexOfLayer(layer);
    // An entry created here stays in the list even when the record is then refused or ignored, and
    // Changed fires either way.
    if (i < 0) {
        AddLayer(layer);
        i = Count() - 1;
    }
    list_[static_cast<size_t>(i)]->Add(recno);
    Changed();
}

void TVySelection::AddLayer(TVyBaseLayer *layer)
{
    // Unlike Add, it ignores SelectionEnabled and does not fire Changed.
    if (!layer || IndexOfLayer(layer) >= 0) return;
    list_.push_back(std::make_unique<TVySelectionLayer>(this, layer));
}

void TVySelection::Unselect(TVyBaseLayer *layer, int32_t recno)
{
    int i = IndexOfLayer(layer);
    if (i < 0) return;
    TVySelectionLayer &entry = *list_[static_cast<size_t>(i)];
    entry.Delete(recno);
    // An emptied entry is dropped, which fires Changed once more before the call below.
    if (entry.Recnos.Count() == 0) UnselectLayer(layer);
    Changed();
}

void TVySelection::UnselectLayer(TVyBaseLayer *layer)
{
    int i = IndexOfLayer(layer);
    if (i < 0) return;
    // Out of the list before its records are reported, so that a handler
    // sees the selection without the layer.
    std::unique_ptr<TVySelectionLayer> entry = std::move(list_[static_cast<size_t>(i)]);
    list_.erase(list_.begin() + i);
    // Destroying the entry fires its OnAfterUnSelect events.
    entry.reset();
    Changed();
}

void TVySelection::Clear()
{
    // The count bound stops the loop should handlers keep adding layers; whatever remains is
    // dropped below without events. The final OnSelectionChanged passes the view's sender object,
    // ignores InUpdate and is skipped while the view is being destroyed.
    for (int n = Count(); n > 0 && Count() > 0; --n) UnselectLayer(list_.front()->Layer);
    list_.clear();
    if (DrawBox && !DrawBox->IsDestroying() && DrawBox->OnSelectionChanged)
        DrawBox->OnSelectionChanged(DrawBox->SenderObject());
}

void TVySelection::EndUpdate()
{
    // Updates do not nest: the first EndUpdate ends them and fires Changed once.
    if (!InUpdate) return;
    InUpdate = false;
    Changed();
}

void TVySelection::DeleteSelected()
{
    if (list_.empty()) return;
    // Taken first: a layer's delete events may change the selection.
    std::vector<std::pair<TVyBaseLayer *, std::vector<int32_t>>> work;
    for (const auto &entry : list_) work.emplace_back(entry->Layer, entry->Recnos.Values());
    for (auto &[layer, recnos] : work)
        for (int32_t recno : recnos) layer->DeleteEntity(recno);
    Clear();
}

TVySelectionLayer *TVySelection::Items(int index) const
{
    if (index < 0 || index >= Count()) return nullptr;
    return list_[static_cast<size_t>(index)].get();
}

int TVySelection::IndexOfLayer(const TVyBaseLayer *layer) const
{
    for (int i = 0; i < Count(); ++i)
        if (list_[static_cast<size_t>(i)]->Layer == layer) return i;
    return -1;
}

int TVySelection::NumSelected() const
{
    int n = 0;
    for (const auto &entry : list_) n += entry->Recnos.Count();
    return n;
}

int TVySelection::NumSelectedInLayer(const TVyBaseLayer *layer) const
{
    int i = IndexOfLayer(layer);
    return i < 0 ? 0 : list_[static_cast<size_t>(i)]->Recnos.Count();
}

bool TVySelection::IsSelected(const TVyBaseLayer *layer, int32_t recno) const
{
    int i = IndexOfLayer(layer);
    return i >= 0 && list_[static_cast<size_t>(i)]->IsSelected(recno);
}

namespace {
bool Inside(const TVyRect &inner, const TVyRect &outer)
{
    return inner.X1 >= outer.X1 && inner.Y1 >= outer.Y1 && inner.X2 <= outer.X2 &&
           inner.Y2 <= outer.Y2;
}
// Edges are inclusive, so boxes that only touch count as overlapping.
bool Disjoint(const TVyRect &a, const TVyRect &b)
{
    return a.X1 > b.X2 || a.X2 < b.X1 || a.Y1 > b.Y2 || a.Y2 < b.Y1;
}
}  // namespace

void TVySelection::GetExtension(int pixels, bool raw, TVyRect &rect) const
{
    rect = EmptyRect;
    if (!DrawBox || list_.empty()) return;
    bool any = false;
    for (const auto &entry : list_) {
        TVyBaseLayer *layer = entry->Layer;
        // Closed layers, and layers whose selected records give the empty box, add nothing.
        if (!layer->GetActive()) continue;
        TVyRect r = EmptyRect;
        layer->ExtensionOfRecords(&entry->Recnos, r);
        if (r == EmptyRect) continue;
        rect.X1 = std::min(rect.X1, r.X1);
        rect.Y1 = std::min(rect.Y1, r.Y1);
        rect.X2 = std::max(rect.X2, r.X2);
        rect.Y2 = std::max(rect.Y2, r.Y2);
        any = true;
    }
    if (raw) return;
    TVyGrapher &grapher = DrawBox->SelectionGrapher();
    if (any) {
        // The pixel margin is converted per axis through the view's grapher. For example, if 4
        // pixels equal 2 world units, (0,0,100,100) becomes (-2,-2,102,102).
        double dx = grapher.ScreenDistToWorldX(pixels);
        double dy = grapher.ScreenDistToWorldY(pixels);
        rect.X1 -= dx;
        rect.X2 += dx;
        rect.Y1 -= dy;
        rect.Y2 += dy;
    }
    const TVyRect &w = grapher.Window();
    // A box covering the window becomes the window, and a box overlapping it is cut to it. For
    // example, (0,0,100,100) against the window (50,50,200,200) gives (50,50,100,100). A box
    // inside or apart from the window is kept as it is.
    if (Inside(w, rect)) {
        rect = w;
    } else if (!Inside(rect, w) && !Disjoint(rect, w)) {
        rect = {std::max(rect.X1, w.X1), std::max(rect.Y1, w.Y1), std::min(rect.X2, w.X2),
                std::min(rect.Y2, w.Y2)};
    }
}

void TVySelection::RepaintExtension()
{
    if (!DrawBox || list_.empty()) return;
    TVyRect r;
    GetExtension(4, false, r);
    DrawBox->RepaintRect(r);
}

void TVySelection::ClearAndRepaint()
{
    TVyRect r;
    // The box is taken before Clear, which leaves no entries to measure.
    GetExtension(4, false, r);
    Clear();
    if (DrawBox && !(r == EmptyRect)) DrawBox->RepaintRect(r);
}
