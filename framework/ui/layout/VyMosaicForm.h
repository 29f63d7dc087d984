// TfrmMosaic ("Mosaic Printing"): the tool window of mosaic printing. It
// shows the whole map of the page view's first map frame with the frame's
// map window as the current tile, moves the tile a page at a time, prints
// the sheet and outlines every printed tile. It stays above the window
// given as its owner.
#pragma once

#include <QWidget>

#include <functional>

#include "framework/model/layers/VyMapEvents.h"

class QPrinter;
class QToolButton;
class TVyBaseDrawBox;
class TVyBaseGIS;
class TVyCmdLine;
class TVyMosaicView;
class TVyPreviewBox;

class TfrmMosaic : public QWidget {
public:
    explicit TfrmMosaic(QWidget *owner = nullptr);
    ~TfrmMosaic() override;

    // The page view whose first map frame is tiled (not owned).
    void SetParentView(TVyPreviewBox *view);

    // Readies the printer of "Print drawing" (the installed printer, else a
    // PDF file the user names); false cancels the print.
    std::function<bool(QPrinter &)> PreparePrinter;

    TVyMosaicView *MosaicView1;
    TVyCmdLine *CmdLine1;
    QToolButton *btnRefresh;
    QToolButton *btnLeft;
    QToolButton *btnRight;
    QToolButton *btnDown;  // "Up page"
    QToolButton *btnUp;    // "Down page"
    QToolButton *btnReset;
    QToolButton *BtnPrint;
    QToolButton *btnResetZoom;
    QToolButton *SpeedButton1;  // ZOOMIN
    QToolButton *SpeedButton2;  // ZOOMOUT
    QToolButton *SpeedButton3;  // ZOOMWIN
    QToolButton *SpeedButton4;  // REALTIMEZOOM
    QToolButton *BtnHand;       // SCROLL

    // The map's timer handler while the view repaints: cancels the repaint
    // when StopPaintingTest says so.
    void CancelPaintingTest(bool &cancel);
    // Shows what the view has painted so far; true when an Escape, a button
    // press or a wheel turn arrived over the view since the last test (the
    // Escape is taken, the rest still reach the view).
    bool StopPaintingTest(TVyBaseDrawBox *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Command(const QString &name);
    // While the view repaints, the map's timer handler is the window's own;
    // the one it had is put back when the repaint ends.
    void BeginRepaint();
    void EndRepaint();

    bool stopWaiting_ = false;
    TVyBaseGIS *timedMap_ = nullptr;
    TVyGisTimerEvent savedTimer_;
};
