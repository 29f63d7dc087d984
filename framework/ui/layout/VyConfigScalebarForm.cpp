/*
 * Builds the fixed-size scale bar dialog and moves a TVyPreviewScalebar's settings into its
 * controls and back again. Enter calls Fill, runs the dialog modally and calls WriteTo only when
 * the result is Accepted, so a cancelled dialog leaves the bar as it was. Pen and brush styles
 * travel as combo indices through the PenStyles and BrushStyles tables, so the order of each table
 * must match the item list the constructor builds. The font is held in font_ rather than in a
 * control: btnFont edits it through the ChooseFont hook, and ShowFont shows its family in Label16.
 */
#include "framework/ui/layout/VyConfigScalebarForm.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "framework/model/core/VyTypes.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/ui/controls/VyColorBox.h"
#include "framework/ui/controls/VyFlatComboBox.h"
#include "framework/ui/controls/VyNumEd.h"
#include "framework/ui/dialogs/VyStyleDialogSupport.h"
#include "framework/view/layout/VyPreviewScalebar.h"

namespace {

// Pen styles by item index (the last, "InsideFrame", draws as solid).
const Qt::PenStyle PenStyles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine,  Qt::DashDotLine,
                                  Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
// Brush styles by item index, in the order of the brushes list the constructor builds; index 1
// ("Clear") is Qt::NoBrush.
const Qt::BrushStyle BrushStyles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                      Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                      Qt::CrossPattern, Qt::DiagCrossPattern};

// Searches only the first six entries, so a solid pen maps to item 0 ("Solid") rather than to item
// 6. Any style not in the table, such as Qt::CustomDashLine, also falls back to 0.
int PenIndex(Qt::PenStyle s)
{
    for (int i = 0; i < 6; ++i)
        if (PenStyles[i] == s) return i;
    return 0;
}

// Styles outside the table, such as gradients, textures or the dense patterns, fall back to 0
// ("Solid").
int BrushIndex(Qt::BrushStyle s)
{
    for (int i = 0; i < 8; ++i)
        if (BrushStyles[i] == s) return i;
    return 0;
}

// A 64 x 22 colour box at (x, y) in parent coordinates; its custom entry reads "&More Color...".
TVyColorBox *ColourBox(QWidget *parent, int x, int y)
{
    auto *c = new TVyColorBox(parent);
    c->setGeometry(x, y, 64, 22);
    c->SetCustomText(QStringLiteral("&More Color..."));
    c->Flat = true;
    return c;
}

// A combo 21 pixels high whose items keep the given order; those positions are the indices that
// Fill and WriteTo exchange with the bar.
TVyFlatComboBox *Combo(QWidget *parent, int x, int y, int w, const QStringList &items)
{
    auto *c = new TVyFlatComboBox(parent);
    c->setGeometry(x, y, w, 21);
    c->addItems(items);
    return c;
}

// An 80 x 22 numeric editor that rejects negatives; digits and decimals go unchanged to SetDigits
// and SetDecimals.
TVyNumEd *Number(QWidget *parent, int x, int y, int digits, int decimals)
{
    auto *n = new TVyNumEd(parent);
    n->setGeometry(x, y, 80, 22);
    n->SetDigits(digits);
    n->SetDecimals(decimals);
    n->SetAcceptNegatives(false);
    return n;
}

}  // namespace

// Every control is placed by absolute geometry inside the 500 x 372 fixed size. The left column
// holds the colours, the appearance and the pen and brush groups; the right column puts captions
// at x 256 and their editors at x 410.
TfrmConfigSB::TfrmConfigSB(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConfigSB"));
    setWindowTitle(QStringLiteral("Configure Scalebar"));
    setFixedSize(500, 372);
    // Default chooser: the standard font dialog, started from the current font. It overwrites font
    // only when the user confirms, so a cancel leaves the argument unchanged.
    ChooseFont = [this](QFont &font) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, this);
        if (ok) font = chosen;
        return ok;
    };

    ClrColor = ColourBox(this, 130, 10);
    AddLabel(this, QStringLiteral("&Color :"), 10, 14, ClrColor);
    // The three items stand for Appearance values 0 to 2; Fill shows any larger value as 2
    // ("Ruler").
    cboApp = Combo(this, 130, 40, 110, {"Block Alternate", "Block", "Ruler"});
    AddLabel(this, QStringLiteral("&Appearance :"), 10, 43, cboApp);

    auto *pen = new QGroupBox(QStringLiteral("&Lines Pen"), this);
    pen->setGeometry(10, 70, 230, 80);
    cboPenColor = ColourBox(pen, 10, 20);
    // Seven items for the seven PenStyles entries; "Clear" (index 5) is Qt::NoPen.
    cboPenStyle = Combo(pen, 82, 20, 138,
                        {"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear", "InsideFrame"});
    // Integer-only (no decimals); WriteTo truncates the value to an int pen width.
    EdWidth = Number(pen, 82, 48, 2, 0);
    AddLabel(pen, QStringLiteral("Width :"), 10, 52, EdWidth);

    // A single list shared by the minor and major brush combos, in BrushStyles order.
    const QStringList brushes{"Solid",     "Clear",     "Horizontal", "Vertical",
                              "FDiagonal", "BDiagonal", "Cross",      "DiagCross"};
    auto *minor = new QGroupBox(QStringLiteral("&Minor Brush"), this);
    minor->setGeometry(10, 156, 230, 54);
    clrMBColor = ColourBox(minor, 10, 22);
    cboMBStyle = Combo(minor, 82, 22, 138, brushes);
    auto *major = new QGroupBox(QStringLiteral("M&ayor Brush"), this);
    major->setGeometry(10, 216, 230, 54);
    ClrMaBColor = ColourBox(major, 10, 22);
    cboMaBStyle = Combo(major, 82, 22, 138, brushes);

    const int x = 410;
    VyNumEd1 = Number(this, x, 10, 4, 0);
    AddLabel(this, QStringLiteral("&Interval Number :"), 256, 14, VyNumEd1);
    VyNumEd2 = Number(this, x, 40, 4, 4);
    AddLabel(this, QStringLiteral("&Interval Length :"), 256, 44, VyNumEd2);
    // Indices 0 to 2 (Inches, Mms, Cms) are stored as IntervalLengthUnits; Fill shows any larger
    // value as 2.
    cboScaleUnits = Combo(this, x, 70, 80, {"Inches", "Mms", "Cms"});
    AddLabel(this, QStringLiteral("Inter&val Length Units :"), 256, 73, cboScaleUnits);
    VyNumEd3 = Number(this, x, 100, 4, 4);
    AddLabel(this, QStringLiteral("&Bar Height (inches) :"), 256, 104, VyNumEd3);
    VyNumEd4 = Number(this, x, 130, 2, 0);
    AddLabel(this, QStringLiteral("&Num Decimals :"), 256, 134, VyNumEd4);
    // Items follow the row order of CoordsUnitsTable, so a combo index is the value Fill reads
    // from and WriteTo stores in bar.Units.
    QStringList units;
    for (const TVyCoordsUnitsRow &row : CoordsUnitsTable)
        units << QString::fromLatin1(row.LongName);
    cboUnits = Combo(this, 340, 160, 150, units);
    AddLabel(this, QStringLiteral("U&nits :"), 256, 163, cboUnits);
    CheckBox1 = new QCheckBox(QStringLiteral("&Show Trailing Zeros"), this);
    CheckBox1->setGeometry(256, 190, 200, 22);

    // No buddy is given here because the button does not exist yet; setBuddy below ties the
    // mnemonic to btnFont.
    auto *fontCaption = AddLabel(this, QStringLiteral("For &Font Click Here -> :"), 10, 284);
    btnFont = new QPushButton(QStringLiteral("..."), this);
    btnFont->setObjectName(QStringLiteral("btnFont"));
    btnFont->setGeometry(160, 280, 28, 22);
    fontCaption->setBuddy(btnFont);
    Label16 = new QLabel(this);
    Label16->setObjectName(QStringLiteral("Label16"));
    Label16->setGeometry(196, 276, 294, 30);
    VyNumEd5 = Number(this, x, 220, 4, 4);
    AddLabel(this, QStringLiteral("&Font Height (inches) :"), 256, 224, VyNumEd5);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(330, 336, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(414, 336, 75, 25);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Edits a copy, so a cancelled chooser leaves font_ as it was; a null ChooseFont makes the
    // button do nothing.
    connect(btnFont, &QPushButton::clicked, this, [this] {
        QFont f = font_;
        if (ChooseFont && ChooseFont(f)) {
            font_ = f;
            ShowFont();
        }
    });
}

// Draws the family name in the font itself but at a fixed 14 pixels, so very large or small fonts
// still fit the 30-pixel-high label; font_ keeps its own size.
void TfrmConfigSB::ShowFont()
{
    QFont shown = font_;
    shown.setPixelSize(14);
    Label16->setFont(shown);
    Label16->setText(font_.family());
}

// Copies each bar setting into its control and pulls out-of-range values back into the list. For
// example, Appearance 5 selects "Ruler", an invalid Units value selects 0, and an unlisted pen or
// brush style selects "Solid".
void TfrmConfigSB::Fill(const TVyPreviewScalebar &bar)
{
    ClrColor->SetSelectionColor(VyFromQColor(bar.Color));
    cboApp->setCurrentIndex(std::min<int>(bar.Appearance, 2));
    cboPenColor->SetSelectionColor(VyFromQColor(bar.LinesPen.color()));
    cboPenStyle->setCurrentIndex(PenIndex(bar.LinesPen.style()));
    EdWidth->SetNumericValue(bar.LinesPen.width());
    clrMBColor->SetSelectionColor(VyFromQColor(bar.MinorBrush.color()));
    cboMBStyle->setCurrentIndex(BrushIndex(bar.MinorBrush.style()));
    ClrMaBColor->SetSelectionColor(VyFromQColor(bar.MajorBrush.color()));
    cboMaBStyle->setCurrentIndex(BrushIndex(bar.MajorBrush.style()));
    VyNumEd1->SetNumericValue(bar.IntervalNumber);
    VyNumEd2->SetNumericValue(bar.IntervalLength);
    cboScaleUnits->setCurrentIndex(std::min<int>(bar.IntervalLengthUnits, 2));
    VyNumEd3->SetNumericValue(bar.BarHeight);
    VyNumEd4->SetNumericValue(bar.NumDecimals);
    cboUnits->setCurrentIndex(IsValidCoordsUnits(bar.Units) ? bar.Units : 0);
    CheckBox1->setChecked(bar.ShowTrailingZeros);
    // font_ must be set before ShowFont so the label shows the bar's font; ChosenFont returns this
    // value from then on.
    font_ = bar.Font;
    ShowFont();
    VyNumEd5->SetNumericValue(bar.FontHeight);
}

// The reverse of Fill. currentIndex is -1 for an empty combo, so max(0, ...) and clamp keep every
// index inside its range or table. Integer fields truncate toward zero: for example, 3.9 in
// Interval Number is stored as 3.
void TfrmConfigSB::WriteTo(TVyPreviewScalebar &bar) const
{
    bar.Color = VyToQColor(ClrColor->SelectionColor());
    bar.Appearance = uint8_t(std::max(0, cboApp->currentIndex()));
    bar.LinesPen.setColor(VyToQColor(cboPenColor->SelectionColor()));
    // The clamp to 0..6 covers all seven entries, so "InsideFrame" (6) writes Qt::SolidLine and
    // shows as "Solid" the next time Fill runs.
    bar.LinesPen.setStyle(PenStyles[std::clamp(cboPenStyle->currentIndex(), 0, 6)]);
    bar.LinesPen.setWidth(int(std::trunc(EdWidth->NumericValue())));
    bar.MinorBrush = QBrush(VyToQColor(clrMBColor->SelectionColor()),
                            BrushStyles[std::clamp(cboMBStyle->currentIndex(), 0, 7)]);
    bar.MajorBrush = QBrush(VyToQColor(ClrMaBColor->SelectionColor()),
                            BrushStyles[std::clamp(cboMaBStyle->currentIndex(), 0, 7)]);
    bar.IntervalNumber = int32_t(std::trunc(VyNumEd1->NumericValue()));
    bar.IntervalLength = VyNumEd2->NumericValue();
    bar.IntervalLengthUnits = uint8_t(std::max(0, cboScaleUnits->currentIndex()));
    bar.BarHeight = VyNumEd3->NumericValue();
    bar.NumDecimals = int32_t(std::trunc(VyNumEd4->NumericValue()));
    bar.Units = uint8_t(std::max(0, cboUnits->currentIndex()));
    bar.ShowTrailingZeros = CheckBox1->isChecked();
    bar.Font = font_;
    bar.FontHeight = VyNumEd5->NumericValue();
}

// Returns the exec result, QDialog::Accepted or Rejected; the bar is written only on Accepted.
int TfrmConfigSB::Enter(TVyPreviewScalebar &bar)
{
    Fill(bar);
    const int result = exec();
    if (result == QDialog::Accepted) WriteTo(bar);
    return result;
}
