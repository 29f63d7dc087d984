// TfrmLayerOptions ("레이어 옵션"): edits the display and label scale
// ranges of one layer of the open map. "적용" stores the values, writes the
// map's ".opt" file and repaints the main view. The view draws in time
// slices on the user-interface thread, so the window stays responsive; a
// new apply stops the running drawing first, so only one ever runs.
// Closing lets a running drawing finish (it is the view's own), so the
// view is never left half drawn. The dialog stays in existence after
// closing and is reused.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include "app/shell/panels/LayerNaming.h"
#include "framework/view/views/VyDrawBox.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class TLayerPaintHooks;
class TVyLayerOptions;
class TVyNumEd;

class TfrmLayerOptions : public QDialog {
public:
    // view: the main view (its map is the one edited); hooks: the options
    // list the paint hooks apply.
    TfrmLayerOptions(TVyDrawBox *view, TLayerPaintHooks *hooks, TLayerNaming naming,
                     QWidget *owner = nullptr);
    ~TfrmLayerOptions() override;

    // Fills the layer list, loads the layer and shows the dialog modal;
    // answers the modal result.
    int Edit(const QString &LayerName);
    // Edit without showing: the list filled and the layer loaded.
    void Prepare(const QString &LayerName);
    // Shows the options of the layer of that name (code) of the view's
    // map; nothing for an unknown name.
    void LoadLayer(const QString &Name);
    // "적용": stores the six values, saves the options file and repaints
    // the view. A failure is told in an "Error" box.
    void ApplyOptions();
    // Stops the view's running drawing.
    void StopPainter();

    // The layer being edited (empty before one is loaded) and its options.
    QString LayerName() const { return layerName_; }
    // Looked up again on every use, so a reloaded list is never stale.
    TVyLayerOptions *Options() const;

    QListWidget *GridBox1 = nullptr;
    QTabWidget *Tabs = nullptr;
    QCheckBox *ChkScale = nullptr;
    TVyNumEd *EdMinScale = nullptr;
    TVyNumEd *EdMaxScale = nullptr;
    QCheckBox *ChkLabelScale = nullptr;
    TVyNumEd *EdLabelMinScale = nullptr;
    TVyNumEd *EdLabelMaxScale = nullptr;
    QPushButton *BtnApply = nullptr;
    QPushButton *BtnCancel = nullptr;

private:
    void GridBoxChanged(int row);

    QPointer<TVyDrawBox> view_;
    TLayerPaintHooks *hooks_;
    TLayerNaming naming_;
    QString layerName_;
    bool filling_ = false;
};
