// What the analysis and permit tool windows add to the work-window base:
// a window with or without the river choice, no query of its own unless it
// says so, and the main map's SELTEMP reached through the map links.
#pragma once

#include <memory>

#include "app/shell/kit/WorkWindowBase.h"
#include "framework/model/core/VyTypes.h"

class QAction;
class QLabel;
class TVyBaseLayer;
class TVyEntity;

class TAnalysisWindow : public TWorkWindowBase {
public:
    TAnalysisWindow(TWorkContext &Context, const QString &Name, const QString &Caption);

    // Whether a map is open in the program.
    static bool MapOpen();
    void Info(const QString &Text) const;
    void Error(const QString &Text) const;

protected:
    void CloseQueries() override {}
    // Takes the river choice away (windows that work on the whole map).
    void HideRiverChoice();
    // SELTEMP of the map, or none.
    TVyBaseLayer *SelTemp() const;
    TVyBaseLayer *MapLayer(const QString &Name) const;
    // Makes the layer the map's current one, unlocked.
    void MakeCurrentUnlocked(TVyBaseLayer &Layer) const;
    // Starts drawing an area on SELTEMP: the view's selection cleared,
    // SELTEMP prepared (else NoLayer is shown and the answer is false) and
    // made the only selectable layer, unlocked and current, and "POLYGON"
    // started under the action identifier as the window's pick in the map
    // mode. When the polygon is finished the window is restored and
    // SELTEMP's record 1 selected and shown; the pick stays active until
    // the window ends it. The window minimises itself.
    bool StartAreaDrawing(int MapMode, const QString &ActionId, const QString &NoLayer);
    // Record 1 of the named layer as the area of a computation: SELTEMP
    // made when missing, unlocked and current; the layer unlocked and
    // selectable. None when the layer holds no record.
    std::unique_ptr<TVyEntity> AreaRecord(const QString &LayerName);
    // The view's selection extent grown by 4 pixels (EmptyRect for none).
    TVyRect SelectionExtent() const;
    // The main window's menu items of a caption.
    QList<QAction *> HostActions(const QString &Caption) const;
};

// A right-aligned, sunken read-only cell (the analyses' result panels).
QLabel *PanelLabel(QWidget *Parent, const QString &Name, int Width = 60);
