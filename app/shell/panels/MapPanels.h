// TMapPanels: the map panels in the main window. The layer panel and the
// overview panel go into the main window's two docks (tabbed on the left,
// the layer panel first); every map opening attaches the overview to the
// main view and rebuilds the layer panel (with the class file beside the
// map); the main view's zoom repaints the overview; the tool button
// "레이어 옵션" opens the options dialog on the map's current layer; the
// paint hooks apply the options list the main window loads on opening.
#pragma once

#include <QObject>
#include <QPointer>

#include "app/shell/panels/FrmLayerOptions.h"
#include "app/shell/panels/LayerPaintHooks.h"

class TfrmIndex;
class TfrmLayerControl;
class TfrmMain;

class TMapPanels : public QObject {
public:
    // Builds and connects everything; the main window owns the result.
    explicit TMapPanels(TfrmMain &main);
    ~TMapPanels() override;

    TfrmLayerControl *LayerPanel = nullptr;
    TfrmIndex *IndexPanel = nullptr;
    TLayerPaintHooks Hooks;
    // The options dialog while it is open (it frees itself when closed).
    TfrmLayerOptions *OptionsDialog() const { return dialog_; }

private:
    TfrmMain &main_;
    QPointer<TfrmLayerOptions> dialog_;
};

// The panels of the main window, made once (later calls answer the same).
TMapPanels *InstallMapPanels(TfrmMain &main);
