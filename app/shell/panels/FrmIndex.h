// TfrmIndex ("색인창"): the overview panel. The whole map small in an
// overview view that draws only the river-zone layer, with a frame on the
// main view's window; the mouse is handled by TAerialDefaultAction, the
// default action of the panel's hidden command line. The panel lives as
// long as the main window and is attached again on every map opening.
#pragma once

#include <QWidget>

#include <functional>

#include "app/shell/panels/LayerNaming.h"

class TAerialDefaultAction;
class TIndexAerialView;
class TVyBaseDrawBox;
class TVyCmdLine;

class TfrmIndex : public QWidget {
public:
    explicit TfrmIndex(TLayerNaming naming, QWidget *owner = nullptr);
    ~TfrmIndex() override;

    // Follows the main view: a new default action, the overview's parent
    // view, the whole map shown, the map header's overview layer set to
    // the code of "하천구역", a repaint.
    void AttachToMainView(TVyBaseDrawBox *mainView);
    TAerialDefaultAction *Action() const;

    TIndexAerialView *VyAerialView1 = nullptr;
    TVyCmdLine *VyCmdLine2 = nullptr;
    // Called after a resize (the main window saves its docking layout).
    std::function<void()> OnSaveDockLayout;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TLayerNaming naming_;
};
