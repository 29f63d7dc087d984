/*
 * Shows the attributes of one map record in a read-only grid with two columns, one row per name
 * and value. The window is built empty. ShowObject clears the grid and refills it from the layer
 * list of the work context's map. The registered factory calls ShowObject once, for the first
 * record of the first selection layer of the view. The window does not follow later selections;
 * showing another record needs another ShowObject call.
 */
#include "app/registers/navigation/FrmSelObjectList.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/tables/VyBaseTable.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/view/views/VyDrawBox.h"

// Qt::Tool with WindowStaysOnTopHint keeps the window above the main window. CustomizeWindowHint,
// combined with only the title, system menu and close hints, leaves out the minimise and maximise
// buttons.
TfrmSelObjectList::TfrmSelObjectList(TWorkContext &Context)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      context_(Context)
{
    setObjectName(QStringLiteral("frmSelObjectList"));
    setWindowTitle(QStringLiteral("객체속성보기"));
    // The widget deletes itself when closed, so a pointer returned by the factory is dangling once
    // the user closes the window.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grid_ = new QTableWidget(0, 2, this);
    grid_->setObjectName(QStringLiteral("StringGrid1"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("항목"), QStringLiteral("값")});
    grid_->horizontalHeader()->setDefaultSectionSize(70);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setDefaultSectionSize(20);
    grid_->verticalHeader()->hide();
    // With NoEditTriggers the grid only displays values; the user cannot type into the cells.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_);
    resize(364, 149);
    // The window is centred in the primary screen's available area. With no primary screen it
    // stays where Qt places it.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TfrmSelObjectList::ShowObject(int LayerIndex, int RecNo)
{
    // Clearing first means every call starts without the previous record's rows. This holds even
    // when the call returns early below.
    grid_->setRowCount(0);
    TVyBaseLayers *layers = context_.Map ? context_.Map->Layers() : nullptr;
    // With no map, or an index outside 0 to Count()-1, the grid is left empty.
    if (!layers || LayerIndex < 0 || LayerIndex >= layers->Count()) return;
    TVyBaseLayer *layer = layers->Items(LayerIndex);
    auto add = [this](const QString &name, const QString &value) {
        const int row = grid_->rowCount();
        grid_->insertRow(row);
        grid_->setItem(row, 0, new QTableWidgetItem(name));
        grid_->setItem(row, 1, new QTableWidgetItem(value));
    };
    // The layer and record rows are added before the record is checked. For example, RecNo 0 shows
    // these two rows and no fields.
    add(QStringLiteral("레이어"), layer->Name());
    add(QStringLiteral("레코드"), QString::number(RecNo));
    TVyBaseTable *table = layer->GetDBTable();
    // Record numbers run from 1 to the layer's record count; any other value stops after the two
    // header rows.
    if (!table || RecNo <= 0 || RecNo > layer->GetRecordCount()) return;
    table->SetRecNo(RecNo);
    // Fields are numbered from 1 to FieldCount. Each field adds one row with its name and its
    // value trimmed of surrounding spaces.
    for (int f = 1; f <= table->FieldCount(); ++f)
        add(table->Field(f), table->FieldGetN(f).trimmed());
}

namespace {

QWidget *MakeObjectList(TWorkContext &c)
{
    auto *w = new TfrmSelObjectList(c);
    // Only the first record number of the first selection layer is shown, and any further selected
    // records are ignored. With nothing selected, the window opens with no rows.
    TVySelectionLayer *first =
        c.View && c.View->Selection().Count() > 0 ? c.View->Selection().Items(0) : nullptr;
    if (first && first->Recnos.Count() > 0 && c.Map && c.Map->Layers())
        w->ShowObject(c.Map->Layers()->IndexOf(first->Layer), first->Recnos[0]);
    return w;
}

}  // namespace

// Registers the factory under the window name "frmSelObjectList".
USTRAVI_REGISTER_WINDOW("frmSelObjectList", MakeObjectList)
