// The selection: the selected record numbers of a map, grouped by layer.
// Every view owns one and reports changes through the view's selection
// events; the map component owns one more that belongs to no view and
// fires nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/model/core/VyIntegerList.h"
#include "framework/model/layers/VyMapEvents.h"
#include "framework/model/core/VyTypes.h"

class TVyBaseLayer;
class TVyGrapher;
class TVySelection;

// What a selection needs of the view that owns it: the view's selection
// events, its transform and repainting. The map view implements it.
class TVySelectionView {
public:
    virtual ~TVySelectionView() = default;

    // The object passed as the view's sender.
    virtual void *SenderObject() { return this; }
    virtual TVyGrapher &SelectionGrapher() = 0;
    virtual void RepaintRect(const TVyRect &rect) = 0;
    // True while the view is being destroyed.
    virtual bool IsDestroying() const { return false; }

    TVyBeforeSelectEvent OnBeforeSelect;
    TVyEntitySelectEvent OnAfterSelect;
    TVyEntitySelectEvent OnAfterUnSelect;
    TVyNotifyEvent OnSelectionChanged;
};

// The selected records of one layer, in the order selected, without
// duplicates. The notification flags are taken from the view when the
// entry is created.
class TVySelectionLayer {
public:
    TVySelectionLayer(TVySelection *selection, TVyBaseLayer *layer);
    // Fires OnAfterUnSelect for every record, in selection order, when the
    // flag is set and there is a view.
    ~TVySelectionLayer();
    TVySelectionLayer(const TVySelectionLayer &) = delete;
    TVySelectionLayer &operator=(const TVySelectionLayer &) = delete;

    void Add(int32_t recno);
    void Delete(int32_t recno);
    bool IsSelected(int32_t recno) const { return Recnos.IndexOf(recno) >= 0; }

    bool NotifyBeforeSelect = false;
    bool NotifyAfterSelect = false;
    bool NotifyAfterUnSelect = false;
    TVyBaseLayer *const Layer;
    TVySelection *const Selection;
    TVyIntegerList Recnos;
};

class TVySelection {
public:
    explicit TVySelection(TVySelectionView *drawBox = nullptr) : DrawBox(drawBox) {}
    ~TVySelection();
    TVySelection(const TVySelection &) = delete;
    TVySelection &operator=(const TVySelection &) = delete;

    // Nothing while SelectionEnabled is false; layer must not be none.
    void Add(TVyBaseLayer *layer, int32_t recno);
    void AddLayer(TVyBaseLayer *layer);
    void Unselect(TVyBaseLayer *layer, int32_t recno);
    void UnselectLayer(TVyBaseLayer *layer);
    void Clear();
    void BeginUpdate() { InUpdate = true; }
    void EndUpdate();
    // Deletes every selected record from its layer, then clears.
    void DeleteSelected();

    int Count() const { return static_cast<int>(list_.size()); }
    TVySelectionLayer *Items(int index) const;
    int IndexOfLayer(const TVyBaseLayer *layer) const;
    int NumSelected() const;
    int NumSelectedInLayer(const TVyBaseLayer *layer) const;
    bool IsSelected(const TVyBaseLayer *layer, int32_t recno) const;

    // Union of the selected records' extensions of the open layers, grown by
    // pixels and clipped to the view's window unless raw; the empty box
    // without a view or without entries.
    void GetExtension(int pixels, bool raw, TVyRect &rect) const;
    void RepaintExtension();
    void ClearAndRepaint();

    TVySelectionView *DrawBox;
    bool SelectionEnabled = true;
    bool InUpdate = false;

private:
    void Changed();  // OnSelectionChanged with the selection as sender

    std::vector<std::unique_ptr<TVySelectionLayer>> list_;
};
