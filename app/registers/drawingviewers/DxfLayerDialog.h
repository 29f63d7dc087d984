// The layer dialog of the drawing viewers ("Layers Options"): one grid,
// a title row ("Visible", "Layer Name") and a row per layer of the shown
// drawing in the drawing's layer order. A press on a row's mark switches
// the layer on or off and redraws the drawing area; presses elsewhere do
// nothing. The dialog refers to the viewer's drawing and area; it owns
// neither.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>

class QTableWidget;
class TIDXFObject;

class TfrmDxfImport : public QWidget {
public:
    explicit TfrmDxfImport(QWidget *Owner);
    ~TfrmDxfImport() override;

    // Loads the pictures and remembers the drawing and the area; with a
    // drawing the grid gets a row per layer (without one it stays as it is).
    void SetDrawing(std::shared_ptr<TIDXFObject> Drawing, QWidget *Area);
    QTableWidget *Grid() const { return grid_; }
    // The cell's rectangle in the grid's viewport (row 0 is the first layer).
    QRect CellRect(int LayerRow, int Column) const;

protected:
    void closeEvent(QCloseEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    class TMarkDelegate;
    void PressAt(QPoint ViewportPoint);

    QTableWidget *grid_ = nullptr;
    std::shared_ptr<TIDXFObject> drawing_;
    QPointer<QWidget> area_;
    QPixmap visible_, invisible_;
};
