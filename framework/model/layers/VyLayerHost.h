// What layers, their settings objects and the layer list ask of the map
// component that holds the list: its read-only state, its modified flag,
// the selections of the views that show it, and the raising of the map's
// layer and entity events. The map component implements it and chooses
// the sender of each event it raises on its own behalf (itself); events
// whose sender is not the map component receive it as an argument.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class TVyBaseLayer;
class TVyEntity;
class TVySelection;

class TVyLayerHost {
public:
    virtual ~TVyLayerHost() = default;

    virtual bool IsReadOnly() const = 0;
    virtual void SetModified(bool value) = 0;
    // The selection of every view showing the map (not the map's own).
    virtual std::vector<TVySelection *> ViewSelections() = 0;

    // Layer events. OnAfterDeleteLayer carries the layer list as sender,
    // OnSelectableLayerChange and OnVisibleLayerChange the settings object.
    virtual void DoBeforeOpenLayer(const QString &layerName) = 0;
    virtual void DoBeforeCloseLayer(const QString &layerName) = 0;
    virtual void DoAfterDeleteLayer(void *sender, const QString &layerName) = 0;
    virtual void DoSelectableLayerChange(void *sender, const QString &layerName) = 0;
    virtual void DoVisibleLayerChange(void *sender, const QString &layerName) = 0;

    // Entity events of the layers; the Before... ones answer whether the
    // change may go ahead (true when no handler is assigned).
    virtual bool DoBeforeInsertEntity(TVyBaseLayer *layer, TVyEntity *entity) = 0;
    virtual void DoAfterInsertEntity(TVyBaseLayer *layer, int32_t recno) = 0;
    virtual bool DoBeforeDeleteEntity(TVyBaseLayer *layer, int32_t recno) = 0;
    virtual void DoAfterDeleteEntity(TVyBaseLayer *layer, int32_t recno) = 0;
    virtual void DoEntityChanged(TVyBaseLayer *layer, int32_t recno) = 0;
    // The layer's records were renumbered (pack, zap, reordering): record
    // numbers kept elsewhere (undo journals) no longer fit.
    virtual void DoRecordsRenumbered(TVyBaseLayer * /*layer*/) {}
};
