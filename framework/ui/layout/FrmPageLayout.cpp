/*
 * Edits a page view's paper and grid in place: every user change goes straight to the box with no
 * OK step, and ShowPaper rereads the box to set the size edits, the unit suffixes, the radio
 * buttons and the list row. The filling_ flag is raised during each programmatic fill, and every
 * change handler tests it first, so those values are not written back. rowChosen_ records that a
 * list row really names the paper, so the Pre-defined button does not apply a row that is only
 * displayed. Without a page view every handler returns at once.
 */
#include "framework/ui/layout/FrmPageLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "framework/ui/controls/VyNumEd.h"
#include "framework/ui/layout/FrmDemoPreview.h"
#include "framework/view/layout/VyPreviewBox.h"

namespace {

TVyNumEd *NumberEdit(QWidget *parent, int digits, int decimals)
{
    auto *e = new TVyNumEd(parent);
    e->SetDigits(digits);
    e->SetDecimals(decimals);
    e->setMinimumWidth(110);
    return e;
}

// Compares case-insensitively, so a paper named "printer" also counts as the printer's paper.
bool IsPrinterPaper(const QString &name)
{
    return name.compare(QLatin1String("Printer"), Qt::CaseInsensitive) == 0;
}

}  // namespace

TfrmPageLayout::TfrmPageLayout(TVyPreviewBox *box, QWidget *parent)
    : QDialog(parent), box_(box ? box : CurrentEditorBox())
{
    setObjectName(QStringLiteral("frmPageLayout"));
    setWindowTitle(QStringLiteral("Page Layout & Rulers"));
    auto *pageGroup = new QGroupBox(QStringLiteral("Page Size"), this);
    RadioButton1 = new QRadioButton(QStringLiteral("&Same as printer paper size"), pageGroup);
    RadioButton2 = new QRadioButton(QStringLiteral("&Pre-defined size :"), pageGroup);
    RadioButton3 = new QRadioButton(QStringLiteral("&Custom Size :"), pageGroup);
    cboPaperList = new QComboBox(pageGroup);
    NumEdit1 = NumberEdit(pageGroup, 10, 4);
    NumEdit2 = NumberEdit(pageGroup, 10, 4);
    auto *pageGrid = new QGridLayout(pageGroup);
    pageGrid->addWidget(RadioButton1, 0, 0, 1, 4);
    pageGrid->addWidget(RadioButton2, 1, 0);
    pageGrid->addWidget(cboPaperList, 1, 1, 1, 3);
    pageGrid->addWidget(RadioButton3, 2, 0);
    pageGrid->addWidget(NumEdit1, 2, 1);
    pageGrid->addWidget(new QLabel(QStringLiteral("x"), pageGroup), 2, 2);
    pageGrid->addWidget(NumEdit2, 2, 3);

    auto *rulerGroup = new QGroupBox(QStringLiteral("Ruler && Grid"), this);
    cboMeas = new QComboBox(rulerGroup);
    cboMeas->addItems(
        {QStringLiteral("Inches"), QStringLiteral("Millimeters"), QStringLiteral("Centimeters")});
    chkSnap = new QCheckBox(QStringLiteral("&Snap to grid"), rulerGroup);
    auto *snapGroup = new QGroupBox(QStringLiteral("Grid snap"), rulerGroup);
    NumEdit3 = NumberEdit(snapGroup, 10, 5);
    NumEdit4 = NumberEdit(snapGroup, 10, 5);
    auto *snapGrid = new QGridLayout(snapGroup);
    auto *xLabel = new QLabel(QStringLiteral("&X :"), snapGroup);
    auto *yLabel = new QLabel(QStringLiteral("&Y :"), snapGroup);
    xLabel->setBuddy(NumEdit3);
    yLabel->setBuddy(NumEdit4);
    snapGrid->addWidget(xLabel, 0, 0);
    snapGrid->addWidget(NumEdit3, 0, 1);
    snapGrid->addWidget(yLabel, 1, 0);
    snapGrid->addWidget(NumEdit4, 1, 1);
    auto *rulerGrid = new QGridLayout(rulerGroup);
    auto *measLabel = new QLabel(QStringLiteral("&Measurement units :"), rulerGroup);
    measLabel->setBuddy(cboMeas);
    rulerGrid->addWidget(measLabel, 0, 0);
    rulerGrid->addWidget(cboMeas, 0, 1);
    rulerGrid->addWidget(chkSnap, 1, 0, 1, 2);
    rulerGrid->addWidget(snapGroup, 2, 0, 1, 2);

    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto *column = new QVBoxLayout(this);
    column->addWidget(pageGroup);
    column->addWidget(rulerGroup);
    column->addLayout(buttons);

    if (box_) {
        const QScopedValueRollback<bool> quiet(filling_, true);
        for (int i = 0; i < box_->CustomPaperList().Count(); ++i)
            cboPaperList->addItem(box_->CustomPaperList().GetItem(i)->Name);
        // No row is selected while filling; ShowPaper below picks the row that names the paper, or
        // else the first row.
        cboPaperList->setCurrentIndex(-1);
        // The measurement list's index is the units value itself, so its item order must match the
        // units enum.
        cboMeas->setCurrentIndex(int(box_->PaperUnits()));
        chkSnap->setChecked(box_->GridInfo.SnapToGrid);
        // The grid snap is kept in inches and shown in the paper units.
        NumEdit3->SetNumericValue(box_->InchesToUnits(box_->GridInfo.GridSnap().X));
        NumEdit4->SetNumericValue(box_->InchesToUnits(box_->GridInfo.GridSnap().Y));
    }
    ShowPaper();

    connect(RadioButton1, &QRadioButton::clicked, this, [this] {
        if (filling_ || !box_) return;
        box_->SetPaperSize(QStringLiteral("Printer"));
        ShowPaper();
    });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] {
        if (filling_ || !box_) return;
        cboPaperList->setEnabled(true);
        // Without a chosen row the paper stays as it is.
        if (!rowChosen_ || cboPaperList->currentIndex() < 0) return;
        box_->SetPaperSize(cboPaperList->currentText());
        ShowPaper();
    });
    // activated fires only on a user choice, unlike the setCurrentIndex calls in ShowPaper, so
    // only a real pick marks the row as chosen.
    connect(cboPaperList, &QComboBox::activated, this, [this](int index) {
        if (filling_ || !box_ || index < 0) return;
        const TVyCustomPaperItem *row = box_->CustomPaperList().GetItem(index);
        if (!row) return;
        rowChosen_ = true;
        box_->SetPaperSize(row->Name);
        // The dimensions follow the chosen row.
        if (!IsPrinterPaper(row->Name)) {
            box_->SetPaperWidth(double(row->WidthInches));
            box_->SetPaperHeight(double(row->HeightInches));
        }
        ShowPaper();
    });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] {
        if (filling_ || !box_) return;
        // The custom size is taken from the two size edits as they stand, converted from paper
        // units to inches.
        UseCustomSize();
        ShowPaper();
    });
    NumEdit1->OnChange = [this](QObject *) { SizeEdited(true); };
    NumEdit2->OnChange = [this](QObject *) { SizeEdited(false); };
    NumEdit3->OnChange = [this](QObject *) { SnapEdited(true); };
    NumEdit4->OnChange = [this](QObject *) { SnapEdited(false); };
    connect(cboMeas, &QComboBox::activated, this, &TfrmPageLayout::UnitsChosen);
    // toggled also fires on setChecked, as during the fill above, hence the filling_ test.
    connect(chkSnap, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_ && box_) box_->GridInfo.SnapToGrid = on;
    });
}

void TfrmPageLayout::ShowPaper()
{
    if (!box_) return;
    // The flag is raised for the whole method so the SetNumericValue calls below do not reach
    // SizeEdited.
    const QScopedValueRollback<bool> quiet(filling_, true);
    NumEdit1->SetNumericValue(box_->InchesToUnits(box_->GetPaperWidth()));
    NumEdit2->SetNumericValue(box_->InchesToUnits(box_->GetPaperHeight()));
    const TVyScaleUnits u = box_->PaperUnits();
    // Any units other than millimetres and centimetres are shown as inches.
    const QString suffix = u == suMms   ? QStringLiteral(" mm")
                           : u == suCms ? QStringLiteral(" cm")
                                        : QStringLiteral(" in");
    for (TVyNumEd *e : {NumEdit1, NumEdit2, NumEdit3, NumEdit4}) {
        e->DisplayFormat().SetRightInfo(suffix);
        e->EditFormat().SetRightInfo(suffix);
    }
    const QString name = box_->PaperSize();
    // The paper name picks the radio button: Printer, then a list row matched case-insensitively,
    // else custom.
    if (IsPrinterPaper(name)) {
        RadioButton1->setChecked(true);
    } else {
        int row = -1;
        for (int i = 0; i < box_->CustomPaperList().Count(); ++i)
            if (box_->CustomPaperList().GetItem(i)->Name.compare(name, Qt::CaseInsensitive) == 0) {
                row = i;
                break;
            }
        if (row >= 0) {
            rowChosen_ = true;
            RadioButton2->setChecked(true);
            cboPaperList->setCurrentIndex(row);
        } else {
            RadioButton3->setChecked(true);
        }
    }
    cboPaperList->setEnabled(RadioButton2->isChecked());
    // With no matching row the first row is still shown, for example for a custom paper. Unless a
    // row was named or picked before, rowChosen_ stays false, so clicking Pre-defined leaves the
    // paper as it is until a row is picked.
    if (cboPaperList->currentIndex() < 0 && cboPaperList->count() > 0)
        cboPaperList->setCurrentIndex(0);
}

// Callers check box_ before calling; this method does not.
void TfrmPageLayout::UseCustomSize()
{
    box_->SetPaperSize(QStringLiteral("Custom"));
    box_->SetPaperWidth(box_->UnitsToInches(NumEdit1->NumericValue()));
    box_->SetPaperHeight(box_->UnitsToInches(NumEdit2->NumericValue()));
}

void TfrmPageLayout::SizeEdited(bool width)
{
    if (filling_ || !box_) return;
    // The other side keeps its present size.
    const double w = box_->GetPaperWidth(), h = box_->GetPaperHeight();
    box_->SetPaperSize(QStringLiteral("Custom"));
    box_->SetPaperWidth(width ? box_->UnitsToInches(NumEdit1->NumericValue()) : w);
    box_->SetPaperHeight(width ? h : box_->UnitsToInches(NumEdit2->NumericValue()));
    // Editing a size turns the paper into a custom one, so the Custom button is checked and the
    // list disabled.
    const QScopedValueRollback<bool> quiet(filling_, true);
    RadioButton3->setChecked(true);
    cboPaperList->setEnabled(false);
}

void TfrmPageLayout::SnapEdited(bool x)
{
    if (filling_ || !box_) return;
    // Only the edited axis changes; the other keeps its present snap.
    TVyPointTool snap = box_->GridInfo.GridSnap();
    if (x)
        snap.X = box_->UnitsToInches(NumEdit3->NumericValue());
    else
        snap.Y = box_->UnitsToInches(NumEdit4->NumericValue());
    box_->GridInfo.SetGridSnap(snap);
}

void TfrmPageLayout::UnitsChosen(int index)
{
    if (filling_ || !box_ || index < 0) return;
    box_->SetPaperUnits(TVyScaleUnits(index));
    // Each unit gets its own default snap: 0.0625 for inches, 1 for millimetres and 0.1 for any
    // other index, the same number on both axes.
    const double snap = index == suInches ? 0.0625 : index == suMms ? 1 : 0.1;
    {
        // Both edits set the grid snap through their change handlers.
        NumEdit3->SetNumericValue(snap);
        NumEdit4->SetNumericValue(snap);
        SnapEdited(true);
        SnapEdited(false);
    }
    // ShowPaper then redisplays the paper size and the four suffixes in the new units.
    ShowPaper();
}
