/*
 * Shows and switches the layer visibility of the viewer's drawing. SetDrawing loads the two
 * pictures and fills a two-column table with a row per layer. A delegate paints each row's visible
 * or invisible picture centred in column 0. A filter on the table's viewport turns every mouse
 * press into PressAt, which flips the pressed layer and repaints the drawing area and the table.
 * Closing only hides the dialog and drops the pictures; SetDrawing loads them again.
 */
#include "app/registers/drawingviewers/DxfLayerDialog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "framework/storage/cad/VyDxfObject.h"

namespace {
#include "resources/drawingviewers/INVISIBLE.xpm"
#include "resources/drawingviewers/VISIBLE.xpm"
}  // namespace

// Column 0 shows the layer's mark, centred (the free space halved).
class TfrmDxfImport::TMarkDelegate : public QStyledItemDelegate {
public:
    // The delegate is the dialog's QObject child, so the dialog it refers to outlives it.
    explicit TMarkDelegate(TfrmDxfImport &Dialog) : QStyledItemDelegate(&Dialog), dialog_(Dialog) {}
    void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
               const QModelIndex &Index) const override
    {
        QStyledItemDelegate::paint(Painter, Option, Index);
        TIDXFObject *d = dialog_.drawing_.get();
        // The picture is drawn over the base item only in column 0, only with a drawing, and only
        // for a row that is still one of its layers.
        if (Index.column() != 0 || !d || Index.row() >= d->Layers().Count()) return;
        const QPixmap &mark =
            d->Layers().GetLayer(Index.row())->GetVisible() ? dialog_.visible_ : dialog_.invisible_;
        if (mark.isNull()) return;
        // Centres the picture by halving the free space. In a 36-pixel cell a 16-pixel picture
        // starts at left + 10.
        const QRect r = Option.rect;
        Painter->drawPixmap(r.left() + (r.width() - mark.width()) / 2,
                            r.top() + (r.height() - mark.height()) / 2, mark);
    }

private:
    TfrmDxfImport &dialog_;
};

TfrmDxfImport::TfrmDxfImport(QWidget *Owner) : QWidget(Owner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmDxfImport"));
    setWindowTitle(QStringLiteral("Layers Options"));
    resize(420, 260);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new QTableWidget(0, 2, this);
    grid_->setObjectName(QStringLiteral("StringGrid1"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Visible"), QStringLiteral("Layer Name")});
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionsClickable(false);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->setColumnWidth(0, 36);
    grid_->setColumnWidth(1, 829);
    // With editing and selection off, a press changes nothing in the table, so the viewport filter
    // alone decides what a press does.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setShowGrid(true);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setItemDelegate(new TMarkDelegate(*this));
    // The filter goes on the viewport rather than the table, because presses inside the cells
    // reach the viewport.
    grid_->viewport()->installEventFilter(this);
    layout->addWidget(grid_);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmDxfImport::~TfrmDxfImport() = default;

// setItem replaces any cell already at that place, so refilling for another drawing leaves no
// stale items. Without a drawing the old rows stay, but the delegate and PressAt skip them.
void TfrmDxfImport::SetDrawing(std::shared_ptr<TIDXFObject> Drawing, QWidget *Area)
{
    visible_ = QPixmap(visible_xpm);
    invisible_ = QPixmap(invisible_xpm);
    drawing_ = std::move(Drawing);
    area_ = Area;
    if (drawing_) {
        TAdxfLayers &layers = drawing_->Layers();
        grid_->setRowCount(layers.Count());
        for (int i = 0; i < layers.Count(); ++i) {
            grid_->setItem(i, 0, new QTableWidgetItem);
            grid_->setItem(i, 1, new QTableWidgetItem(layers.GetLayer(i)->Name()));
        }
    }
    grid_->viewport()->update();
}

QRect TfrmDxfImport::CellRect(int LayerRow, int Column) const
{
    return grid_->visualRect(grid_->model()->index(LayerRow, Column));
}

// Ignores presses outside any cell, outside column 0 or past the layer count. area_ is a QPointer,
// so a destroyed drawing area is not updated.
void TfrmDxfImport::PressAt(QPoint ViewportPoint)
{
    if (!drawing_) return;
    const QModelIndex at = grid_->indexAt(ViewportPoint);
    if (!at.isValid() || at.column() != 0 || at.row() >= drawing_->Layers().Count()) return;
    TAdxfLayer *layer = drawing_->Layers().GetLayer(at.row());
    layer->SetVisible(!layer->GetVisible());
    if (area_) area_->update();
    grid_->viewport()->update();
}

bool TfrmDxfImport::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == grid_->viewport() && Event->type() == QEvent::MouseButtonPress) {
        PressAt(static_cast<QMouseEvent *>(Event)->position().toPoint());
        // Every viewport press is consumed, including those PressAt ignores, so the table's own
        // press handling never runs.
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

// Ignoring the event keeps the widget and its grid alive for ShowLayerDialog to show again. Only
// the pictures are released; the drawing is still held.
void TfrmDxfImport::closeEvent(QCloseEvent *Event)
{
    visible_ = QPixmap();
    invisible_ = QPixmap();
    hide();
    Event->ignore();
}
