/*
 * Builds and drives the layer panel: a three-column QTableWidget whose cells are all painted by
 * SGDrawCell through a delegate. Behind the grid sit parallel lists of layer names and visible and
 * selectable states, which RefreshLayers fills from the main view's layer list in reverse order.
 * Clicks in the state columns, the two buttons and the pop-up menu change the layers' info flags,
 * update the cached states and repaint the cell and the views. Row numbers are 1-based everywhere
 * and match table row r - 1. The river-zone row is made taller so DrawZoneLegend can list the zone
 * classes collected while rebuilding.
 */
#include "app/shell/panels/FrmLayerControl.h"

#include <QContextMenuEvent>
#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/shell/panels/LayerIcons.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/entities/VyJustifVectorText.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayerInfo.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/symbols/VySymbol.h"
#include "framework/model/symbols/VySymbols.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/zones/VyZoneClassFile.h"
#include "framework/ui/styles/VyStyleItemPainters.h"
#include "framework/view/control/VyBaseDrawBox.h"
#include "framework/view/painting/VyLayerDrawSwitches.h"

namespace {

// Compared against the display name, not the layer code, so the river-zone row is found through
// the naming map.
const QString kRiverZone = QStringLiteral("하천구역");

// The grid's cells are drawn by the panel.
class TLayerGridDelegate : public QStyledItemDelegate {
public:
    explicit TLayerGridDelegate(TfrmLayerControl *panel) : QStyledItemDelegate(panel), panel_(panel)
    {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        painter->save();
        // The model row is shifted by one because the panel numbers rows from 1. The painter state
        // is saved around the call because SGDrawCell changes the pen and font without restoring
        // them.
        panel_->SGDrawCell(*painter, index.row() + 1, index.column(), option.rect);
        painter->restore();
    }

private:
    TfrmLayerControl *panel_;
};

// The entity kinds whose swatch is drawn as a letter "T" instead of a shape.
bool IsTextKind(TVyEntityID id)
{
    return id == idTrueTypeText || id == idMTrueTypeText || id == idTrueTypeTextFX ||
           id == idJustifVectText || id == idFittedVectText;
}

QColor Colour(TColor c)
{
    return VyToQColor(c);
}

}  // namespace

TfrmLayerControl::TfrmLayerControl(TVyBaseDrawBox *mainView, TLayerNaming naming, QWidget *owner)
    : QWidget(owner), mainView_(mainView), naming_(std::move(naming))
{
    setWindowTitle(QStringLiteral("레이어제어"));
    // Icons 0 and 1 serve the visible column and icons 2 and 3 the selectable column, chosen by
    // state; the same four are reused as button glyphs.
    for (int i = 0; i < 4; ++i) images_[i] = LayerPanelIcon(i);
    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    BtnAllVisible = new QPushButton(this);
    BtnAllSelect = new QPushButton(this);
    SetButton(BtnAllVisible, QStringLiteral("전체켜기"), 0);
    SetButton(BtnAllSelect, QStringLiteral("전체선택"), 2);
    buttons->addWidget(BtnAllVisible);
    buttons->addWidget(BtnAllSelect);
    buttons->addStretch(1);
    top->addLayout(buttons);

    // Column widths and the 19 px row height are fixed because SGDrawCell draws its swatch, icons
    // and text at hard pixel offsets inside the cells.
    SG = new QTableWidget(0, 3, this);
    SG->setHorizontalHeaderLabels(
        {QStringLiteral("레이어"), QStringLiteral("화면"), QStringLiteral("선택")});
    SG->verticalHeader()->hide();
    SG->verticalHeader()->setMinimumSectionSize(1);
    SG->verticalHeader()->setDefaultSectionSize(19);
    SG->horizontalHeader()->setFixedHeight(20);
    SG->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SG->setColumnWidth(0, 130);
    SG->setColumnWidth(1, 32);
    SG->setColumnWidth(2, 32);
    // Whole-row, multi-row selection: the number of selected rows decides the button captions and
    // what the bulk commands act on.
    SG->setSelectionBehavior(QAbstractItemView::SelectRows);
    SG->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG->setShowGrid(true);
    SG->setItemDelegate(new TLayerGridDelegate(this));
    // Mouse presses and releases on the viewport pass through eventFilter before the table handles
    // them.
    SG->viewport()->installEventFilter(this);
    top->addWidget(SG, 1);

    PopupMenu = new QMenu(this);
    PopupMenu->addAction(QStringLiteral("켜기"), this, [this] { ShowSelected(true); });
    PopupMenu->addAction(QStringLiteral("끄기"), this, [this] { ShowSelected(false); });
    SG->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the position arrives in viewport coordinates, hence the viewport's
    // mapToGlobal.
    connect(SG, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu->popup(SG->viewport()->mapToGlobal(p)); });
    connect(BtnAllVisible, &QPushButton::clicked, this, [this] { BtnAllVisibleClick(); });
    connect(BtnAllSelect, &QPushButton::clicked, this, [this] { BtnAllSelectClick(); });
    connect(SG, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { lastSelectedRow_ = row + 1; });
}

TfrmLayerControl::~TfrmLayerControl() = default;

void TfrmLayerControl::SetButton(QPushButton *button, const QString &caption, int glyph)
{
    button->setText(caption);
    button->setIcon(images_[glyph]);
}

int TfrmLayerControl::RowCount() const
{
    // Adds one for the header row, which the table itself does not count; a table with 5 rows
    // gives 6.
    return SG->rowCount() + 1;
}

QString TfrmLayerControl::RowLayerName(int Row) const
{
    // Out-of-range rows, row 0 included, give an empty name, and callers treat that as no layer.
    return Row >= 1 && Row <= rowLayerNames_.size() ? rowLayerNames_[Row - 1] : QString();
}

int TfrmLayerControl::VisibleState(int Row) const
{
    // -1 for rows outside the cached list, the same value a row without layer info keeps.
    return Row >= 1 && size_t(Row) <= visibleStates_.size() ? visibleStates_[size_t(Row - 1)] : -1;
}

int TfrmLayerControl::SelectableState(int Row) const
{
    return Row >= 1 && size_t(Row) <= selectableStates_.size() ? selectableStates_[size_t(Row - 1)]
                                                               : -1;
}

std::vector<int> TfrmLayerControl::SelectedRows() const
{
    std::vector<int> rows;
    // selectedRows is not guaranteed to be in order, so the rows are shifted to 1-based and
    // sorted.
    for (const QModelIndex &i : SG->selectionModel()->selectedRows()) rows.push_back(i.row() + 1);
    std::sort(rows.begin(), rows.end());
    return rows;
}

QRect TfrmLayerControl::CellRect(int Row, int Col) const
{
    // Row 0 maps to an invalid index, which gives an empty rectangle.
    return SG->visualRect(SG->model()->index(Row - 1, Col));
}

QRect TfrmLayerControl::SwatchRect(int Row) const
{
    const QRect cell = CellRect(Row, 0);
    // The same 22x14 box that SGDrawCell uses, 2 px in and 1 px down from the layer cell's corner.
    return QRect(cell.left() + 2, cell.top() + 1, 22, 14);
}

TVyBaseLayer *TfrmLayerControl::LayerOfRow(int Row) const
{
    // The layer is resolved by its stored name on each call; no layer pointers are cached.
    const QString name = RowLayerName(Row);
    if (name.isEmpty() || !mainView_ || !mainView_->GIS() || !mainView_->GIS()->Layers())
        return nullptr;
    return mainView_->GIS()->Layers()->LayerByName(name);
}

void TfrmLayerControl::WriteZoneClasses(TVyBaseLayer &layer)
{
    QStringList codes;
    // Reads F_CODE from every record, trimmed and upper-cased. A layer without a table gives no
    // codes, so the legend is empty and the file is written from an empty list.
    if (TVyBaseTable *table = layer.GetDBTable())
        for (table->First(); !table->Eof(); table->Next())
            codes << table->FieldGet(QStringLiteral("F_CODE")).trimmed().toUpper();
    // zoneClasses_ keeps each code once, in the order first seen, and its size sets both the
    // legend's line count and the row height. The file, by contrast, receives the full codes list.
    for (const QString &c : codes)
        if (!zoneClasses_.contains(c)) zoneClasses_ << c;
    // A read-only map writes nothing beside it; the painter reads the class
    // file that is there.
    const TVyBaseGIS *gis = mainView_ ? mainView_->GIS() : nullptr;
    // Nothing is written while no path has been set.
    if (!ZoneClassFile.isEmpty() && !(gis && gis->ReadOnly))
        WriteZoneClassFile(ZoneClassFile, TVyZoneClasses::FromClasses(codes));
}

void TfrmLayerControl::RefreshLayers()
{
    // All cached state is reset first, so a failure part way through leaves only the rows listed
    // so far filled.
    SG->clearContents();
    SG->setRowCount(1);
    rowLayerNames_.clear();
    visibleStates_.clear();
    selectableStates_.clear();
    zoneClasses_.clear();
    riverZoneRow_ = -1;
    TVyBaseGIS *gis = mainView_ ? mainView_->GIS() : nullptr;
    TVyBaseLayers *layers = gis ? gis->Layers() : nullptr;
    // With no view, map or layer list, n is 0 and the grid ends up empty.
    const int n = layers ? layers->Count() : 0;
    SG->setRowCount(n);
    // One row is made for every layer, skipped ones included; the rows left over at the end keep
    // an empty name and state -1 and are drawn blank.
    for (int i = 0; i < n; ++i) {
        rowLayerNames_ << QString();
        SG->setRowHeight(i, 19);
    }
    visibleStates_.assign(size_t(n), -1);
    selectableStates_.assign(size_t(n), -1);
    try {
        int r = 1;
        // Walks the list from its last item so the layer drawn last sits on top. r counts only
        // listed rows: four layers, one of them SELTEMP, fill rows 1 to 3.
        for (int i = n - 1; i >= 0; --i) {
            TVyBaseLayer *layer = layers->Items(i);
            if (!layer) continue;
            TVyBaseLayerInfo *info = layer->LayerInfo();
            // Locked against edits for the session only: the lock is not
            // stored with the layer, which keeps its own Locked flag.
            if (info) info->SetSessionLocked(true);
            const QString name = layer->Name().trimmed().toUpper();
            // The temporary selection layers are matched after trimming and upper-casing; they
            // have already been session-locked above, but they are not listed.
            if (name == QLatin1String("SELTEMP") || name == QLatin1String("SELTEMPLINE")) continue;
            const QString display = naming_.Name(layer->Name());
            // The leading spaces leave room for the swatch drawn at the cell's left edge.
            SG->setItem(r - 1, 0, new QTableWidgetItem(QStringLiteral("       ") + display));
            // The raw layer name is stored, not the display name, because LayerOfRow and
            // ShowLayerVisible look layers up by it.
            rowLayerNames_[r - 1] = layer->Name();
            if (display.trimmed() == kRiverZone) {
                // A class file that cannot be written is told, and the
                // rows after this one are listed all the same.
                try {
                    WriteZoneClasses(*layer);
                } catch (const std::exception &e) {
                    ShowErrorBox(e);
                }
                // Set even when the write failed, so the legend still draws whatever classes were
                // collected.
                riverZoneRow_ = r;
                // 17 px per class plus 36; for example, two classes give a 70 px row.
                SG->setRowHeight(r - 1, 17 * int(zoneClasses_.size()) + 36);
            }
            if (info) {
                // 0 means on and 1 off, which is the icon offset SGDrawCell uses; a layer without
                // info keeps -1 and draws no icon.
                visibleStates_[size_t(r - 1)] = info->GetVisible() ? 0 : 1;
                selectableStates_[size_t(r - 1)] = info->GetSelectable() ? 0 : 1;
            }
            ++r;
        }
    } catch (const std::exception &e) {
        // Any other failure stops the listing at that layer, and the rows already filled are still
        // repainted.
        ShowErrorBox(e);
    }
    SG->viewport()->update();
}

void TfrmLayerControl::SetRowVisible(int Row, bool Visible)
{
    TVyBaseLayer *layer = LayerOfRow(Row);
    // Rows without a layer, row 0 and out-of-range rows among them, return here before the state
    // vector is indexed.
    if (!layer || !layer->LayerInfo()) return;
    layer->LayerInfo()->SetVisible(Visible);
    visibleStates_[size_t(Row - 1)] = Visible ? 0 : 1;
    // Only this row's visible cell is redrawn, and the main view repaints to show the change.
    SG->viewport()->update(CellRect(Row, 1));
    if (mainView_) mainView_->Repaint();
}

void TfrmLayerControl::ShowLayerVisible(const QString &LayerName, bool Visible)
{
    for (int r = 1; r <= rowLayerNames_.size(); ++r) {
        // Only the given name is trimmed, and the comparison ignores case; the first matching row
        // wins. The layer info itself is not touched here.
        if (rowLayerNames_[r - 1].compare(LayerName.trimmed(), Qt::CaseInsensitive) != 0) continue;
        visibleStates_[size_t(r - 1)] = Visible ? 0 : 1;
        SG->viewport()->update(CellRect(r, 1));
        return;
    }
}

void TfrmLayerControl::SetRowSelectable(int Row, bool Selectable)
{
    TVyBaseLayer *layer = LayerOfRow(Row);
    if (!layer || !layer->LayerInfo()) return;
    layer->LayerInfo()->SetSelectable(Selectable);
    selectableStates_[size_t(Row - 1)] = Selectable ? 0 : 1;
    // Unlike SetRowVisible, no view is repainted.
    SG->viewport()->update(CellRect(Row, 2));
}

void TfrmLayerControl::RepaintViews()
{
    if (mainView_) mainView_->Repaint();
    // A QPointer becomes null when its view is destroyed, so a closed view is skipped.
    if (overview_) overview_->Repaint();
}

void TfrmLayerControl::SGClickCell(int Row, int Col)
{
    // Only the two state columns react, and only for rows that resolve to a layer.
    if ((Col != 1 && Col != 2) || !LayerOfRow(Row)) return;
    TVyBaseLayerInfo *info = LayerOfRow(Row)->LayerInfo();
    if (!info) return;
    if (Col == 1) {
        // The new value is taken from the layer info's current flag, not from the cached state,
        // and then written to both.
        const bool visible = !info->GetVisible();
        info->SetVisible(visible);
        visibleStates_[size_t(Row - 1)] = visible ? 0 : 1;
    } else {
        const bool selectable = !info->GetSelectable();
        info->SetSelectable(selectable);
        selectableStates_[size_t(Row - 1)] = selectable ? 0 : 1;
    }
    SG->viewport()->update(CellRect(Row, Col));
    // Both views repaint even for the selectable column.
    RepaintViews();
    SG->viewport()->unsetCursor();
}

void TfrmLayerControl::BtnAllVisibleClick()
{
    const std::vector<int> rows = SelectedRows();
    TVyBaseGIS *gis = mainView_ ? mainView_->GIS() : nullptr;
    // With zero or one selected row the button acts on every layer of the map; with more it acts
    // only on the selected rows. The caption sets the direction: "전체켜기" turns everything on and
    // switches to "전체끄기", and any other caption turns everything off.
    if (rows.size() <= 1) {
        const bool show = BtnAllVisible->text() == QStringLiteral("전체켜기");
        if (show)
            SetButton(BtnAllVisible, QStringLiteral("전체끄기"), 1);
        else
            SetButton(BtnAllVisible, QStringLiteral("전체켜기"), 0);
        // Every layer of the map changes, including the SELTEMP ones the grid does not list, and
        // then the grid is rebuilt instead of patched.
        if (gis && gis->Layers())
            for (int i = 0; i < gis->Layers()->Count(); ++i)
                if (TVyBaseLayerInfo *info = gis->Layers()->Items(i)->LayerInfo())
                    info->SetVisible(show);
        RefreshLayers();
    } else {
        // In the multi-row mode the captions are "켜기" and "끄기". For example, with three rows
        // selected and the caption "켜기", those three layers are shown and the caption becomes
        // "끄기".
        const bool show = BtnAllVisible->text() == QStringLiteral("켜기");
        if (show)
            SetButton(BtnAllVisible, QStringLiteral("끄기"), 1);
        else
            SetButton(BtnAllVisible, QStringLiteral("켜기"), 0);
        for (int row : rows)
            if (TVyBaseLayer *layer = LayerOfRow(row); layer && layer->LayerInfo()) {
                layer->LayerInfo()->SetVisible(show);
                visibleStates_[size_t(row - 1)] = show ? 0 : 1;
            }
        SG->viewport()->update();
    }
    if (mainView_) mainView_->Repaint();
}

void TfrmLayerControl::BtnAllSelectClick()
{
    const std::vector<int> rows = SelectedRows();
    TVyBaseGIS *gis = mainView_ ? mainView_->GIS() : nullptr;
    // The same two modes as the visible button, using the captions "전체선택"/"전체해제" and "선택"/"선택해제"
    // with glyphs 2 and 3.
    if (rows.size() <= 1) {
        const bool select = BtnAllSelect->text() == QStringLiteral("전체선택");
        if (select)
            SetButton(BtnAllSelect, QStringLiteral("전체해제"), 3);
        else
            SetButton(BtnAllSelect, QStringLiteral("전체선택"), 2);
        if (gis && gis->Layers())
            for (int i = 0; i < gis->Layers()->Count(); ++i)
                if (TVyBaseLayerInfo *info = gis->Layers()->Items(i)->LayerInfo())
                    info->SetSelectable(select);
        // The main view repaints only in the all-layers mode.
        if (mainView_) mainView_->Repaint();
        RefreshLayers();
    } else {
        const bool select = BtnAllSelect->text() == QStringLiteral("선택");
        if (select)
            SetButton(BtnAllSelect, QStringLiteral("선택해제"), 3);
        else
            SetButton(BtnAllSelect, QStringLiteral("선택"), 2);
        for (int row : rows)
            if (TVyBaseLayer *layer = LayerOfRow(row); layer && layer->LayerInfo()) {
                layer->LayerInfo()->SetSelectable(select);
                selectableStates_[size_t(row - 1)] = select ? 0 : 1;
            }
        SG->viewport()->update();
    }
}

void TfrmLayerControl::ShowSelected(bool show)
{
    for (int row : SelectedRows())
        if (TVyBaseLayer *layer = LayerOfRow(row); layer && layer->LayerInfo())
            layer->LayerInfo()->SetVisible(show);
    // Rebuilding re-reads every layer's flags, so the icons follow without patching the states row
    // by row.
    RefreshLayers();
    RepaintViews();
}

void TfrmLayerControl::GridMouseReleased()
{
    // After each release the captions go back to the on and select wording, so the next button
    // press turns layers on or makes them selectable in the current mode.
    if (SelectedRows().size() > 1) {
        SetButton(BtnAllVisible, QStringLiteral("켜기"), 0);
        SetButton(BtnAllSelect, QStringLiteral("선택"), 2);
    } else {
        SetButton(BtnAllVisible, QStringLiteral("전체켜기"), 0);
        SetButton(BtnAllSelect, QStringLiteral("전체선택"), 2);
    }
}

bool TfrmLayerControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SG->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *m = static_cast<QMouseEvent *>(event);
            const QModelIndex index = SG->indexAt(m->position().toPoint());
            // Only a click on the layer column moves the selection.
            if (m->button() == Qt::LeftButton && index.isValid() && index.column() > 0) {
                try {
                    // An exception from toggling is shown, and the click still counts as handled.
                    SGClickCell(index.row() + 1, index.column());
                } catch (const std::exception &e) {
                    ShowErrorBox(e);
                }
                // Returning true keeps the press from reaching the table.
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // The release passes on to the table; only the captions are refreshed here.
            GridMouseReleased();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmLayerControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (OnSaveDockLayout) OnSaveDockLayout();
}

// ---------------------------------------------------------------------------
// Drawing

void TfrmLayerControl::SGDrawCell(QPainter &canvas, int Row, int Col, const QRect &rect)
{
    // The delegate always passes a row of at least 1; this guard covers other callers.
    if (Row < 1) return;
    if (Col == 1 || Col == 2) {
        // The state cells always get a white background and never show the selection highlight.
        canvas.fillRect(rect, Qt::white);
        const int state = Col == 1 ? VisibleState(Row) : SelectableState(Row);
        if (state < 0) return;
        // Column 1 uses image 0 or 1 and column 2 uses image 2 or 3; for example, a non-selectable
        // row (state 1) draws image 3.
        const int image = Col == 1 ? state : 2 + state;
        images_[image].paint(&canvas, QRect(rect.left() + 7, rect.top() + 1, 16, 16));
        return;
    }
    // The layer column paints its own selection highlight because the delegate bypasses the base
    // painter.
    const bool selected = SG->selectionModel()->isRowSelected(Row - 1, QModelIndex());
    canvas.fillRect(rect, selected ? palette().highlight().color() : QColor(Qt::white));
    if (RowLayerName(Row).isEmpty()) return;
    QTableWidgetItem *item = SG->item(Row - 1, 0);
    canvas.setPen(selected ? palette().highlightedText().color() : QColor(Qt::black));
    canvas.setFont(font());
    // The text box is 19 px high, the normal row height, so on the taller river-zone row the name
    // stays at the top beside the swatch.
    if (item)
        canvas.drawText(QRect(rect.left() + 2, rect.top(), rect.width() - 2, 19),
                        Qt::AlignVCenter | Qt::AlignLeft, item->text());
    const QRect swatch(rect.left() + 2, rect.top() + 1, 22, 14);
    TVyBaseLayer *layer = LayerOfRow(Row);
    if (!layer) return;
    try {
        DrawSwatch(canvas, *layer, swatch);
    } catch (const std::exception &) {
        // A layer that cannot be read shows no swatch.
    }
    // The legend is drawn only for the row recorded by the last RefreshLayers.
    if (Row == riverZoneRow_) DrawZoneLegend(canvas, rect, swatch);
}

void TfrmLayerControl::DrawSwatch(QPainter &canvas, TVyBaseLayer &layer, const QRect &swatch)
{
    // Only the first record of an active, non-empty layer is sampled, and its style stands for the
    // whole layer.
    if (!layer.GetActive()) return;
    layer.First();
    if (layer.Eof()) return;
    std::unique_ptr<TVyEntity> entity = layer.RecLoadEntity();
    if (!entity) return;
    // Where the layer's draw switches override a style, the layer info's tool is copied onto the
    // loaded entity, so the swatch shows the layer's style and not the entity's.
    if (TVyBaseLayerInfo *info = layer.LayerInfo()) {
        const TVyLayerDrawSwitches sw = ReadLayerDrawSwitches(layer);
        if (sw.OverridePen && entity->PenTool() && info->GetPenTool())
            entity->PenTool()->Assign(*info->GetPenTool());
        if (sw.OverrideBrush && entity->BrushTool() && info->GetBrushTool())
            entity->BrushTool()->Assign(*info->GetBrushTool());
        if (sw.OverrideSymbol && entity->SymbolTool() && info->GetSymbolTool())
            entity->SymbolTool()->Assign(*info->GetSymbolTool());
        if (sw.OverrideFont && entity->FontTool() && info->GetFontTool())
            entity->FontTool()->Assign(*info->GetFontTool());
    }
    const TVyPenTool *pen = entity->PenTool();
    const TVyBrushTool *brush = entity->BrushTool();
    // Defaults when the entity has no pen or brush: black pen, white fill, and pattern 1, which
    // fills because only 0 means no fill.
    const QColor penColour = pen ? Colour(pen->Color) : QColor(Qt::black);
    const QColor brushColour = brush ? Colour(brush->ForeColor) : QColor(Qt::white);
    const int pattern = brush ? brush->Pattern : 1;
    QPen qpen(penColour, 1);
    // Pen style 0 means no outline.
    if (pen && pen->Style == 0) qpen.setStyle(Qt::NoPen);
    const QPoint centre(swatch.left() + swatch.width() / 2, swatch.top() + swatch.height() / 2);
    const TVyEntityID kind = entity->EntityID();
    canvas.save();
    // The clip keeps symbols and the letter from spilling onto the layer name.
    canvas.setClipRect(swatch.adjusted(0, 0, 1, 1));
    if (kind == idPoint || kind == idPlace) {
        TVySymbolTool *symbol = entity->SymbolTool();
        TVySymbols *symbols = GlobalSymbols();
        // A symbol is drawn only when the global table has entries and the symbol is at least 3
        // high; otherwise a 10 px circle is drawn in the pen and fill colours.
        if (symbol && symbols && symbols->Count() > 0 && symbol->GetHeight() >= 3) {
            int index = symbol->GetIndex();
            // An out-of-range symbol index falls back to the first symbol.
            if (index < 0 || index >= symbols->Count()) index = 0;
            TVyGrapher grapher;
            DrawSymbolItem(grapher, canvas, index, false, false, false, false, false, clWhite,
                           false, swatch);
        } else {
            canvas.setPen(qpen);
            canvas.setBrush(brushColour);
            canvas.drawEllipse(centre, 5, 5);
        }
    } else if (IsTextKind(kind)) {
        QColor colour = Qt::black;
        // Vector texts carry their own colour; the other text kinds take the font tool's colour,
        // or black when there is none.
        if (kind == idJustifVectText)
            colour = Colour(static_cast<TVyJustifVectorText &>(*entity).Color());
        else if (kind == idFittedVectText)
            colour = Colour(static_cast<TVyFittedVectorText &>(*entity).Color());
        else if (TVyFontTool *f = entity->FontTool())
            colour = Colour(f->Color);
        QFont f = font();
        f.setBold(true);
        f.setPointSize(11);
        canvas.setFont(f);
        canvas.setPen(colour);
        canvas.drawText(QRect(centre.x() - 5, centre.y() - 7, 16, 16), Qt::AlignLeft | Qt::AlignTop,
                        QStringLiteral("T"));
    } else if (kind == idPolygon || kind == idRectangle) {
        canvas.setPen(qpen);
        // Pattern 0 draws the outline only.
        canvas.setBrush(pattern == 0 ? QBrush(Qt::NoBrush) : QBrush(brushColour));
        // Shrunk by one so the right and bottom edges fall inside the swatch.
        canvas.drawRect(swatch.adjusted(0, 0, -1, -1));
    } else {
        canvas.setPen(qpen);
        // Every other kind is shown as a horizontal line through the middle.
        canvas.drawLine(swatch.left(), centre.y(), swatch.right(), centre.y());
    }
    canvas.restore();
}

void TfrmLayerControl::DrawZoneLegend(QPainter &canvas, const QRect &cell, const QRect &swatch)
{
    canvas.save();
    canvas.setFont(font());
    const int midX = swatch.left() + swatch.width() / 2;
    // One box per class, stepping 18 px down below the swatch line; for example, class index 1
    // gets a box from 37 to 48 px below the cell top.
    for (int k = 0; k < zoneClasses_.size(); ++k) {
        // Only "H01" gets ZoneColourH01 and the label "하천구역"; every other code shares
        // ZoneColourOther and the label "연안구역".
        const bool h01 = zoneClasses_[k] == QLatin1String("H01");
        const QRect box(QPoint(swatch.left() + 27, cell.top() + 1 + 18 * (k + 1)),
                        QPoint(swatch.left() + 45 - 1, cell.top() + 1 + 18 * (k + 1) + 12 - 1));
        canvas.setPen(Qt::black);
        canvas.setBrush(Colour(h01 ? ZoneColourH01 : ZoneColourOther));
        canvas.drawRect(box);
        canvas.drawText(QRect(box.right() + 3, box.top() - 2, cell.right() - box.right(), 16),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        h01 ? QStringLiteral("하천구역") : QStringLiteral("연안구역"));
        const int midY = box.top() + box.height() / 2;
        // A dotted connector runs from below the swatch's middle down to the box's vertical
        // middle, then across to the box's left edge.
        canvas.setPen(QPen(Qt::black, 0, Qt::DotLine));
        canvas.drawLine(midX, swatch.bottom() + 1, midX, midY);
        canvas.drawLine(midX, midY, box.left() - 1, midY);
    }
    canvas.restore();
}
