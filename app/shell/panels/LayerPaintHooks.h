// TLayerPaintHooks: the display options of the open map's layers (its
// ".opt" file) applied while the map component paints. Three hooks on the
// map's paint events: before a layer (display scale range, label
// preparation), before each entity (record filter, label scale range, font
// overrides of texts, the labels of the record) and after a layer (label
// resources freed). Scales are those of the main view, whichever view of
// the map paints.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <map>

#include "framework/storage/options/VyLayersOptions.h"

class TVyBaseGIS;
class TVyBaseLayer;
class TVyDrawBox;
class TVyEntity;
class TVyEntityList;
class TVyGrapher;
struct TVyRect;

class TLayerPaintHooks {
public:
    TLayerPaintHooks() = default;
    TLayerPaintHooks(const TLayerPaintHooks &) = delete;
    TLayerPaintHooks &operator=(const TLayerPaintHooks &) = delete;

    // The view whose current scale decides the ranges.
    TVyDrawBox *MainView = nullptr;
    // The open map's options; none while no map is open (the hooks then
    // change nothing). The hooks' own list, or the holder's after
    // UseOptionsOf (the main window keeps the list it loads on opening).
    std::unique_ptr<TVyLayersOptions> &LayersOptions() { return holder_ ? *holder_ : own_; }
    void UseOptionsOf(std::unique_ptr<TVyLayersOptions> &holder) { holder_ = &holder; }
    // The options of the layer being painted, or none.
    TVyLayerOptions *CurrentLayerOptions = nullptr;
    // The main view's scale when the layer's painting began.
    double CurrentScale = 0;

    // The options file of a map: its file name with the extension ".opt".
    static QString OptionsFileName(const QString &mapFileName);
    // Reads the map's options into a new list (empty when the file does
    // not exist). A damaged file leaves an empty list (the map is shown
    // without options) and raises EVyStreamError "Layer options file
    // <name> is corrupted (<reason>)"; the file is not touched.
    void LoadForMap(const QString &mapFileName);
    // Writes the whole list to the map's options file (a temporary file
    // renamed over it). A file there that does not read is never replaced:
    // that raises EVyStreamError "Layer options file <name> is corrupted;
    // it is kept as it is".
    void SaveForMap(const QString &mapFileName);

    // Forgets what was compiled (the list was loaded again elsewhere).
    void ListReloaded()
    {
        compiled_.clear();
        CurrentLayerOptions = nullptr;
    }

    // Sets the map component's paint events to the hooks below (they
    // refer to this object: Uninstall before it goes while the map stays).
    void Install(TVyBaseGIS &gis);
    // Clears them again (only those that are still ours).
    void Uninstall(TVyBaseGIS &gis);

    void PaintLayerHook(TVyBaseLayer *layer, TVyGrapher &grapher, bool &canShow);
    void PaintEntityHook(TVyBaseLayer *layer, int32_t recno, TVyEntity *entity, TVyGrapher &grapher,
                         const TVyRect &clip, bool &canShow, TVyEntityList *&list, bool &listFlag);
    void AfterPaintLayerHook();

private:
    double MainScale() const;
    // Compiles the entry's filter and label expressions against the layer
    // when they changed since the last time; an expression that does not
    // compile is left out.
    void Compile(TVyLayerOptions &options, TVyBaseLayer *layer);
    void ApplyTextStyle(const TVyLayerOptions &options, TVyEntity &entity, TVyGrapher &grapher);

    // The expression texts each entry was compiled from.
    std::map<const TVyLayerOptions *, QString> compiled_;
    std::unique_ptr<TVyLayersOptions> own_;
    std::unique_ptr<TVyLayersOptions> *holder_ = nullptr;
};
