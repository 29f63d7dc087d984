// What the analysis and permit tool windows add to the work-window base:
// a window with or without the river choice, no query of its own unless it
// says so, and the main map's SELTEMP reached through the map links.
#pragma once

#include "app/shell/kit/WorkWindowBase.h"

class QLabel;
class QGridLayout;
class TVyBaseLayer;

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
};

// A right-aligned, sunken read-only cell (the analyses' result panels).
QLabel *PanelLabel(QWidget *Parent, const QString &Name, int Width = 60);
