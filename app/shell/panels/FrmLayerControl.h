// TfrmLayerControl ("레이어제어"): the layer panel. One row per layer of the
// open map (the layer drawn last at the top) with a legend swatch, an eye
// (visible) and a pointer (selectable); clicks in those columns switch one
// layer, the buttons and the pop-up menu switch all or the selected rows.
// The river-zone row ("하천구역") also shows the legend of its classes, and
// every rebuild rewrites the river-zone class file the painter reads.
//
// Rows are numbered as the grid shows them: row 0 is the header, rows 1..
// show layers (the table's row r - 1).
#pragma once

#include <QIcon>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

#include "app/shell/panels/LayerNaming.h"
#include "framework/model/core/VyTypes.h"

class QMenu;
class QPainter;
class QPushButton;
class QTableWidget;
class TVyBaseDrawBox;
class TVyBaseLayer;

class TfrmLayerControl : public QWidget {
public:
    TfrmLayerControl(TVyBaseDrawBox *mainView, TLayerNaming naming, QWidget *owner = nullptr);
    ~TfrmLayerControl() override;

    // The overview repainted with the main view (none: only the main view).
    void SetOverview(TVyBaseDrawBox *overview) { overview_ = overview; }
    // Full path of the river-zone class file (each map opening sets it to
    // the map's folder + "STV017.H012").
    QString ZoneClassFile;

    // Rebuilds the grid and rewrites the class file (not for a read-only
    // map). A failure writing the class file is shown in an "Error" box and
    // the rebuild still lists every layer.
    void RefreshLayers();
    // Rows 1..last that show a layer; nothing for any other row.
    void SetRowVisible(int Row, bool Visible);
    void SetRowSelectable(int Row, bool Selectable);
    // The layer's visible flag was changed elsewhere (the map links): the
    // row that shows the layer takes the state and redraws its icon.
    void ShowLayerVisible(const QString &LayerName, bool Visible);
    void RepaintViews();
    // A click on a cell (column 1 visible, column 2 selectable).
    void SGClickCell(int Row, int Col);
    // The buttons and the pop-up commands.
    void BtnAllVisibleClick();
    void BtnAllSelectClick();
    void ShowSelected(bool show);
    // The captions after the mouse is released over the grid.
    void GridMouseReleased();

    int RowCount() const;  // the header included
    QString RowLayerName(int Row) const;
    int VisibleState(int Row) const;     // 0 visible, 1 hidden, -1 no layer
    int SelectableState(int Row) const;  // 0 selectable, 1 not, -1 no layer
    int RiverZoneRow() const { return riverZoneRow_; }
    const QStringList &ZoneClasses() const { return zoneClasses_; }
    // The rows selected in the grid (1-based).
    std::vector<int> SelectedRows() const;
    // Where the swatch of a row is drawn, in the grid's viewport.
    QRect SwatchRect(int Row) const;
    // The grid cell of a row and column, in the grid's viewport.
    QRect CellRect(int Row, int Col) const;

    QTableWidget *SG = nullptr;
    QPushButton *BtnAllVisible = nullptr;
    QPushButton *BtnAllSelect = nullptr;
    QMenu *PopupMenu = nullptr;
    // Called after a resize (the main window saves its docking layout).
    std::function<void()> OnSaveDockLayout;

    // Draws one cell (the grid's delegate calls it).
    void SGDrawCell(QPainter &canvas, int Row, int Col, const QRect &rect);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TVyBaseLayer *LayerOfRow(int Row) const;
    void DrawSwatch(QPainter &canvas, TVyBaseLayer &layer, const QRect &swatch);
    void DrawZoneLegend(QPainter &canvas, const QRect &cell, const QRect &swatch);
    void SetButton(QPushButton *button, const QString &caption, int glyph);
    void WriteZoneClasses(TVyBaseLayer &layer);

    QPointer<TVyBaseDrawBox> mainView_;
    QPointer<TVyBaseDrawBox> overview_;
    TLayerNaming naming_;
    QStringList rowLayerNames_;
    std::vector<int> visibleStates_;
    std::vector<int> selectableStates_;
    QStringList zoneClasses_;
    int riverZoneRow_ = -1;
    int lastSelectedRow_ = -1;
    QIcon images_[4];
};
