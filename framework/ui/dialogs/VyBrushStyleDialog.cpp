/*
 * Builds the brush style dialog around one working TVyBrushTool, tool_. Each control's handler
 * updates one field of tool_ and sets a matching changed flag. DoStart fills tool_ and the
 * controls from the selected closed entity or from the preferences' default brush. Apply copies
 * only the flagged fields into eligible selected entities, or into the default brush when nothing
 * is selected. PaintPreview redraws a sample shape after every change.
 */
#include "framework/ui/dialogs/VyBrushStyleDialog.h"

#include <QCheckBox>
#include <QPainter>

#include <algorithm>

#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyGradient.h"
#include "framework/model/drawing/VyHatches.h"
#include "framework/model/drawing/VyPolygonFills.h"
#include "framework/model/entities/VyClosedEntity.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/ui/controls/VyColorBox.h"
#include "framework/ui/controls/VyFlatComboBox.h"
#include "framework/ui/controls/VyNumEd.h"
#include "framework/ui/dialogs/VyStylePreviewBox.h"
#include "framework/ui/styles/VyStyleGridBoxes.h"

namespace {

// Both direction boxes share this list, and a row's index is the value written into the tool.
const QStringList Directions{"Top to bottom", "Bottom to top", "Left to right", "Right to left",
                             "From Center"};

}  // namespace

TfrmBrushStyle::TfrmBrushStyle(QWidget *parent)
    : TVyStyleDialog(parent, QStringLiteral("Brush Style"), 394, 224)
{
    BrushList1 = new TVyBrushPatternGridBox(this);
    BrushList1->setGeometry(106, 8, 154, 21);
    BrushList1->SetColor(ColorToRGB(clWindow));
    BrushList1->SetItemHeight(35);
    AddLabel(this, QStringLiteral("&Style :"), 8, 12, BrushList1);

    cboForeColor = new TVyColorBox(this);
    cboForeColor->setGeometry(106, 38, 64, 22);  // the gradient check box follows
    cboForeColor->SetCustomText(QStringLiteral("&More Color..."));
    cboForeColor->Flat = true;
    cboForeColor->SetPopupSpacing(8);
    AddLabel(this, QStringLiteral("ForeColor :"), 8, 42, cboForeColor);

    cboBackColor = new TVyColorBox(this);
    cboBackColor->setGeometry(106, 68, 64, 22);
    cboBackColor->SetCustomText(QStringLiteral("&More Color..."));
    cboBackColor->SetNoneColorText(QStringLiteral("Transparent"));
    cboBackColor->Flat = true;
    cboBackColor->SetPopupSpacing(8);
    AddLabel(this, QStringLiteral("BackColor :"), 8, 72, cboBackColor);

    // Fill factors lie between 0 and 1: two decimals show them.
    NumEd1 = new TVyNumEd(this);
    NumEd1->setGeometry(106, 98, 64, 22);
    // One integer digit and two decimals give the mask 0.00, so the field takes 0.00 to 9.99.
    NumEd1->SetDigits(1);
    NumEd1->SetDecimals(2);
    NumEd1->WidthPad = -5;
    NumEd1->SetAcceptNegatives(false);
    AddLabel(this, QStringLiteral("Fill Factor :"), 8, 102, NumEd1);

    cboFillDir = new TVyFlatComboBox(this);
    cboFillDir->setGeometry(106, 128, 154, 21);
    cboFillDir->addItems(Directions);
    AddLabel(this, QStringLiteral("Fill Direction :"), 8, 132, cboFillDir);

    chkGradient = new QCheckBox(QStringLiteral("&Gradient fill"), this);
    chkGradient->move(178, 40);

    cboGradientDir = new TVyFlatComboBox(this);
    cboGradientDir->setGeometry(106, 158, 154, 21);
    cboGradientDir->addItems(Directions);
    AddLabel(this, QStringLiteral("Grad. Direction :"), 8, 162, cboGradientDir);

    Paintbox1 =
        new TVyStylePreviewBox(this, [this](QPainter &c, const QRect &r) { PaintPreview(c, r); });
    Paintbox1->setGeometry(270, 8, 116, 172);

    OKBtn->setGeometry(228, 192, 75, 25);
    CancelBtn->setGeometry(311, 192, 75, 25);

    // Each handler writes one field of tool_ and marks it through Changed, which also repaints the
    // preview.
    connect(BrushList1, &QComboBox::activated, this, [this](int row) {
        tool_.Pattern = static_cast<int8_t>(row);
        Changed(patternChanged_);
    });
    cboForeColor->OnChange = [this](QObject *) {
        tool_.ForeColor = cboForeColor->SelectionColor();
        Changed(foreChanged_);
    };
    cboBackColor->OnChange = [this](QObject *) {
        tool_.BackColor = cboBackColor->SelectionColor();
        Changed(backChanged_);
    };
    NumEd1->OnChange = [this](QObject *) {
        // The edit can reach 9.99, so the value is clamped to 0..1 before narrowing to float.
        tool_.FillFactor = static_cast<float>(std::clamp(NumEd1->NumericValue(), 0.0, 1.0));
        Changed(fillFactorChanged_);
    };
    connect(cboFillDir, &QComboBox::activated, this, [this](int row) {
        tool_.FillDirection = static_cast<uint8_t>(row);
        Changed(fillDirChanged_);
    });
    connect(chkGradient, &QCheckBox::clicked, this, [this](bool checked) {
        tool_.SetGradientFill(checked);
        Changed(gradientChanged_);
    });
    connect(cboGradientDir, &QComboBox::activated, this, [this](int row) {
        tool_.GradientDirection = static_cast<uint8_t>(row);
        Changed(gradientDirChanged_);
    });
}

void TfrmBrushStyle::Changed(bool &flag)
{
    // While starting_ is set, handlers still update tool_ and the preview but mark no field
    // changed.
    if (!starting_) flag = true;
    Paintbox1->update();
}

void TfrmBrushStyle::DoStart()
{
    std::unique_ptr<TVyEntity> entity = LoadSingleSelected(Selection());
    auto *closed = dynamic_cast<TVyClosedEntity *>(entity.get());
    // Only a closed, non-text entity with a brush tool supplies the start; otherwise the default
    // brush is used.
    if (closed && !IsTextEntity(*closed) && closed->BrushTool())
        tool_.Assign(*closed->BrushTool());
    else
        tool_.Assign(GlobalPreferences().DefaultBrush);
    const TVyBrushTool start = tool_;
    BrushList1->PopulateList();
    BrushList1->setCurrentIndex(start.Pattern);
    cboForeColor->SetSelectionColor(start.ForeColor);
    cboBackColor->SetSelectionColor(start.BackColor);
    NumEd1->SetNumericValue(start.FillFactor);
    cboFillDir->setCurrentIndex(start.FillDirection);
    chkGradient->setChecked(start.GradientFill != 0);
    cboGradientDir->setCurrentIndex(start.GradientDirection);
    tool_ = start;  // the controls' change events must not alter the start
}

void TfrmBrushStyle::Apply()
{
    // Nothing is written unless at least one field was changed.
    if (!(patternChanged_ || foreChanged_ || backChanged_ || gradientChanged_ ||
          gradientDirChanged_ || fillFactorChanged_ || fillDirChanged_))
        return;
    // The back colour is reread from its box, so its current choice is what gets copied.
    tool_.BackColor = cboBackColor->SelectionColor();
    // Only flagged fields are copied, so entities with differing styles keep every field the user
    // did not touch.
    auto copy = [this](TVyBrushTool &target) {
        if (patternChanged_) target.Pattern = tool_.Pattern;
        if (foreChanged_) target.ForeColor = tool_.ForeColor;
        if (backChanged_) target.BackColor = tool_.BackColor;
        if (gradientChanged_) target.GradientFill = tool_.GradientFill;
        if (gradientDirChanged_) target.GradientDirection = tool_.GradientDirection;
        if (fillFactorChanged_) target.FillFactor = tool_.FillFactor;
        if (fillDirChanged_) target.FillDirection = tool_.FillDirection;
    };
    if (Selection().Count() == 0) {
        copy(GlobalPreferences().DefaultBrush);
        return;
    }
    ApplyToSelected(Selection(), DrawBoxGrapher(), [&](TVyEntity &entity) {
        auto *closed = dynamic_cast<TVyClosedEntity *>(&entity);
        // Entities that are not closed, are text, or lack a brush tool return false and receive
        // nothing.
        if (!closed || IsTextEntity(entity) || !closed->BrushTool()) return false;
        copy(*closed->BrushTool());
        return true;
    });
}

void TfrmBrushStyle::PaintPreview(QPainter &canvas, const QRect &area)
{
    // With no pattern selected, nothing is drawn, not even the frame.
    if (BrushList1->currentIndex() < 0) return;
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(VyToQColor(0x8396A0));
    canvas.drawRect(area.adjusted(0, 0, -1, -1));
    canvas.setPen(palette().color(QPalette::Window));
    canvas.drawRect(area.adjusted(1, 1, -2, -2));
    canvas.drawRect(area.adjusted(2, 2, -3, -3));
    const QRect r = area.adjusted(10, 10, -10, -10);
    const int L = r.left(), T = r.top(), R = r.right() + 1, B = r.bottom() + 1;
    // The shape is the inner rectangle with a notched top edge. For a 116x172 area at the origin,
    // L=10, T=10, R=106, B=162, and the top edge dips to a point at (58, 43).
    const TPoint shape[6] = {{L, T}, {L, B}, {R, B}, {R, T}, {(L + R) / 2, (T + B) / 4}, {L, T}};
    // One polygon of six points, the last repeating the first.
    const int32_t parts[1] = {6};
    QPolygon outline;
    for (const TPoint &p : shape) outline << QPoint(p.X, p.Y);
    const int pattern = BrushList1->currentIndex();
    // Pattern 1 fills solid, or as a gradient from back to fore colour when checked. The gradient
    // reads its colours and direction from the controls, with an unselected direction clamped to
    // 0.
    if (pattern == 1 && chkGradient->isChecked()) {
        GradientFillPolygon(canvas, nullptr, shape, parts, cboBackColor->SelectionColor(),
                            cboForeColor->SelectionColor(),
                            TVyFillDirection(std::max(0, cboGradientDir->currentIndex())));
    } else if (pattern == 1) {
        canvas.setPen(Qt::NoPen);
        canvas.setBrush(VyToQColor(tool_.ForeColor));
        canvas.drawPolygon(outline);
    } else if (pattern >= 2 && pattern <= 89) {
        const QImage bitmap = VyHatchBitmap(pattern + 98);
        if (!bitmap.isNull())
            PatternFillPolygon(canvas, nullptr, shape, parts, bitmap, tool_.ForeColor,
                               tool_.BackColor);
    }
    // The outline is drawn last so it stays on top of any fill.
    canvas.setPen(Qt::black);
    canvas.setBrush(Qt::NoBrush);
    canvas.drawPolygon(outline);
}
