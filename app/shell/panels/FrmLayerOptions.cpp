/*
 * A modal dialog that edits a layer's display scale range and label scale range. Prepare fills the
 * list with the display names of the view's layers and loads the requested layer. Choosing another
 * entry maps its display name back to a code and loads that layer's options, creating an entry
 * when it has none. Apply writes the six controls into the current layer's options, saves them for
 * the map file when the map has a name, stops the painter and repaints the view.
 */
#include "app/shell/panels/FrmLayerOptions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/shell/panels/LayerPaintHooks.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/system/VyDialogs.h"
#include "framework/ui/controls/VyNumEd.h"
#include "framework/view/views/VyDrawBox.h"

namespace {

TVyNumEd *ScaleEdit(QWidget *parent)
{
    auto *e = new TVyNumEd(parent);
    e->SetDigits(12);
    e->SetDecimals(4);
    return e;
}

// One tab: the switch and the two bounds.
QWidget *RangePage(QCheckBox *&check, TVyNumEd *&minEdit, TVyNumEd *&maxEdit)
{
    // The check box and the two edits are handed back through the reference parameters so the
    // constructor can store them in its members; the page has no parent until addTab takes it.
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    check = new QCheckBox(QStringLiteral("스케일적용"), page);
    minEdit = ScaleEdit(page);
    maxEdit = ScaleEdit(page);
    grid->addWidget(check, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("최소스케일"), page), 1, 0);
    grid->addWidget(minEdit, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("최대스케일"), page), 2, 0);
    grid->addWidget(maxEdit, 2, 1);
    return page;
}

}  // namespace

TfrmLayerOptions::TfrmLayerOptions(TVyDrawBox *view, TLayerPaintHooks *hooks, TLayerNaming naming,
                                   QWidget *owner)
    : QDialog(owner), view_(view), hooks_(hooks), naming_(std::move(naming))
{
    setWindowTitle(QStringLiteral("레이어 옵션"));
    setModal(true);
    resize(320, 420);
    auto *top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("레이어명 :"), this));
    GridBox1 = new QListWidget(this);
    GridBox1->setObjectName(QStringLiteral("GridBox1"));
    top->addWidget(GridBox1, 1);
    Tabs = new QTabWidget(this);
    Tabs->addTab(RangePage(ChkScale, EdMinScale, EdMaxScale), QStringLiteral("레이어 표출 범위"));
    Tabs->addTab(RangePage(ChkLabelScale, EdLabelMinScale, EdLabelMaxScale),
                 QStringLiteral("라벨 표출 범위"));
    top->addWidget(Tabs);
    auto *buttons = new QHBoxLayout;
    BtnApply = new QPushButton(QStringLiteral("적용"), this);
    BtnCancel = new QPushButton(QStringLiteral("취소"), this);
    buttons->addStretch(1);
    buttons->addWidget(BtnApply);
    buttons->addWidget(BtnCancel);
    top->addLayout(buttons);
    // With auto-default off, Enter in a number edit does not press Apply or Cancel.
    BtnApply->setAutoDefault(false);
    BtnCancel->setAutoDefault(false);

    connect(GridBox1, &QListWidget::currentRowChanged, this,
            [this](int row) { GridBoxChanged(row); });
    connect(BtnApply, &QPushButton::clicked, this, [this] { ApplyOptions(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

TfrmLayerOptions::~TfrmLayerOptions() = default;

TVyLayerOptions *TfrmLayerOptions::Options() const
{
    // Null before any layer has been loaded, or when the hooks hold no options.
    if (layerName_.isEmpty() || !hooks_ || !hooks_->LayersOptions()) return nullptr;
    return hooks_->LayersOptions()->OptionsOfLayer(layerName_);
}

int TfrmLayerOptions::Edit(const QString &LayerName)
{
    Prepare(LayerName);
    // Blocks until Cancel or a close; Apply does not close the dialog.
    return exec();
}

void TfrmLayerOptions::Prepare(const QString &LayerName)
{
    // The options set is created on first use so the lookups that follow have a container.
    if (hooks_ && !hooks_->LayersOptions())
        hooks_->LayersOptions() = std::make_unique<TVyLayersOptions>();
    // filling_ mutes GridBoxChanged while the list is rebuilt and its current row set, so only the
    // LoadLayer call below loads a layer.
    filling_ = true;
    GridBox1->clear();
    TVyBaseGIS *gis = view_ ? view_->GIS() : nullptr;
    TVyBaseLayers *layers = gis ? gis->Layers() : nullptr;
    if (layers)
        for (int i = 0; i < layers->Count(); ++i)
            GridBox1->addItem(naming_.Name(layers->Items(i)->Name()));
    filling_ = false;
    LoadLayer(LayerName);
    const QString shown = naming_.Name(LayerName);
    filling_ = true;
    for (int i = 0; i < GridBox1->count(); ++i)
        if (GridBox1->item(i)->text() == shown && !LayerName.isEmpty()) {
            GridBox1->setCurrentRow(i);
            break;
        }
    filling_ = false;
}

void TfrmLayerOptions::LoadLayer(const QString &Name)
{
    TVyBaseGIS *gis = view_ ? view_->GIS() : nullptr;
    TVyBaseLayer *layer =
        gis && gis->Layers() && !Name.isEmpty() ? gis->Layers()->LayerByName(Name) : nullptr;
    // An unknown name leaves the controls and the current layer as they were.
    if (!layer || !hooks_) return;
    if (!hooks_->LayersOptions()) hooks_->LayersOptions() = std::make_unique<TVyLayersOptions>();
    TVyLayerOptions *o = hooks_->LayersOptions()->OptionsOfLayer(layer->Name());
    if (!o) {
        // A layer met for the first time gets a fresh entry, with Add's defaults, named after it.
        o = hooks_->LayersOptions()->Add();
        o->LayerName = layer->Name();
    }
    layerName_ = layer->Name();
    // The flags are stored as integers, and any nonzero value counts as on.
    ChkScale->setChecked(o->UseDisplayRange != 0);
    EdMinScale->SetNumericValue(o->DisplayMinScale);
    EdMaxScale->SetNumericValue(o->DisplayMaxScale);
    ChkLabelScale->setChecked(o->UseLabelRange != 0);
    EdLabelMinScale->SetNumericValue(o->LabelMinScale);
    EdLabelMaxScale->SetNumericValue(o->LabelMaxScale);
}

void TfrmLayerOptions::GridBoxChanged(int row)
{
    if (filling_ || row < 0 || row >= GridBox1->count()) return;
    // The list shows display names, so the name is turned back into a code before the lookup.
    LoadLayer(naming_.Code(GridBox1->item(row)->text()));
}

void TfrmLayerOptions::ApplyOptions()
{
    try {
        TVyLayerOptions *o = Options();
        // Nothing happens until a layer has been loaded.
        if (!o) return;
        o->UseDisplayRange = ChkScale->isChecked() ? 1 : 0;
        o->DisplayMinScale = EdMinScale->NumericValue();
        o->DisplayMaxScale = EdMaxScale->NumericValue();
        o->UseLabelRange = ChkLabelScale->isChecked() ? 1 : 0;
        o->LabelMinScale = EdLabelMinScale->NumericValue();
        o->LabelMaxScale = EdLabelMaxScale->NumericValue();
        TVyBaseGIS *gis = view_ ? view_->GIS() : nullptr;
        // Options are saved only for a map with a file name; for an unnamed map they stay in
        // memory.
        if (gis && !gis->FileName().isEmpty()) hooks_->SaveForMap(gis->FileName());
        StopPainter();
        if (view_) view_->Repaint();
    } catch (const std::exception &e) {
        // Any failure, saving included, is shown, and the dialog stays open.
        ShowErrorBox(e);
    }
}

void TfrmLayerOptions::StopPainter()
{
    if (view_) view_->StopPainter();
}
