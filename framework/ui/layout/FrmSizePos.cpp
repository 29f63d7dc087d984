/*
 * Places one page-view entity by its distances from the paper's edges. Start loads the first
 * selected record of the box's selection, reduces its first two points to a box and fills six
 * edits in paper units. Edited keeps each direction's three values summing to the paper's length.
 * Apply converts the left, width, top and height edits back to inches and writes the two corners
 * into the record through its layer. Enter is Start followed by exec, and Apply does nothing
 * before a successful Start.
 */
#include "framework/ui/layout/FrmSizePos.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>

#include "framework/languages/gis/VyEntityClassNames.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VySelection.h"
#include "framework/ui/controls/VyNumEd.h"
#include "framework/view/layout/VyPreviewBox.h"

namespace {
const char *const kCaption = "Size and position for graphic entity";
}

TfrmSizePos::TfrmSizePos(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSizePos"));
    setWindowTitle(QString::fromLatin1(kCaption));
    auto *grid = new QGridLayout;
    // In the grid, i % 3 gives the row and (i / 3) * 3 the first column, so the horizontal values
    // fill columns 0 to 2 and the vertical ones columns 3 to 5; Height (i = 4) lands at row 1,
    // column 3.
    const char *captions[6] = {
        "From &left :", "&Width :", "From &right :", "From &top :", "&Height :", "From &bottom :"};
    TVyNumEd **edits[6] = {&EdLeft, &EdWidth, &EdRight, &EdTop, &EdHeight, &EdBottom};
    for (int i = 0; i < 6; ++i) {
        auto *edit = new TVyNumEd(this);
        edit->SetDigits(10);
        edit->SetDecimals(4);
        edit->setMinimumWidth(110);
        *edits[i] = edit;
        auto *label = new QLabel(QString::fromLatin1(captions[i]), this);
        label->setBuddy(edit);
        unitLabels_[i] = new QLabel(this);
        const int row = i % 3, col = (i / 3) * 3;
        grid->addWidget(label, row, col);
        grid->addWidget(edit, row, col + 1);
        grid->addWidget(unitLabels_[i], row, col + 2);
        // The edit is captured so Edited knows which value changed.
        edit->OnChange = [this, edit](QObject *) { Edited(edit); };
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    BtnApply = buttons->addButton(QStringLiteral("&Apply"), QDialogButtonBox::ApplyRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        Apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Apply keeps the dialog open and repaints; a later Cancel does not undo an applied change.
    connect(BtnApply, &QPushButton::clicked, this, [this] {
        Apply();
        if (box_) box_->Repaint();
    });
    auto *column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addWidget(buttons);
}

TfrmSizePos::~TfrmSizePos() = default;

bool TfrmSizePos::Start(TVyPreviewBox *box)
{
    box_ = box;
    entity_.reset();
    if (!box) return false;
    TVySelection &sel = box->Selection();
    // The first selection layer with a record that loads gives the entity; layers without records,
    // or whose record fails to load, are passed over.
    for (int i = 0; i < sel.Count() && !entity_; ++i) {
        TVySelectionLayer *item = sel.Items(i);
        if (!item || item->Recnos.Count() == 0) continue;
        layer_ = item->Layer;
        recno_ = item->Recnos[0];
        entity_ = layer_->LoadEntityWithRecno(recno_);
    }
    // Two points are needed because the entity is placed by its first two points as corners.
    if (!entity_ || entity_->Points().Count() < 2) {
        entity_.reset();
        return false;
    }
    setWindowTitle(QStringLiteral("%1 [%2]").arg(
        QString::fromLatin1(kCaption), EntityClassName(uint8_t(entity_->EntityID())).mid(3)));
    const TVyScaleUnits u = box->PaperUnits();
    const QString unit = u == suMms   ? QStringLiteral("mm")
                         : u == suCms ? QStringLiteral("cm")
                                      : QStringLiteral("in");
    for (QLabel *l : unitLabels_) l->setText(unit);
    const TVyPoint a = entity_->Points()[0], b = entity_->Points()[1];
    // Min and max make the order of the two corners irrelevant.
    const double minX = std::min(a.X, b.X), maxX = std::max(a.X, b.X);
    const double minY = std::min(a.Y, b.Y), maxY = std::max(a.Y, b.Y);
    const TVyRect paper = box->PaperRect();
    paperWidth_ = box->InchesToUnits(paper.X2 - paper.X1);
    paperHeight_ = box->InchesToUnits(paper.Y2 - paper.Y1);
    const QScopedValueRollback<bool> quiet(filling_, true);
    EdLeft->SetNumericValue(box->InchesToUnits(minX - paper.X1));
    EdWidth->SetNumericValue(box->InchesToUnits(maxX - minX));
    EdRight->SetNumericValue(box->InchesToUnits(paper.X2 - maxX));
    // Y grows upward here, so the top distance is measured down from paper.Y2. For example, a
    // paper from Y 0 to 11 and an entity from 7 to 9 give top 2, height 2 and bottom 7, before
    // unit conversion.
    EdTop->SetNumericValue(box->InchesToUnits(paper.Y2 - maxY));
    EdHeight->SetNumericValue(box->InchesToUnits(maxY - minY));
    EdBottom->SetNumericValue(box->InchesToUnits(minY - paper.Y1));
    return true;
}

int TfrmSizePos::Enter(TVyPreviewBox *box)
{
    if (!Start(box)) return QDialog::Rejected;
    return exec();
}

void TfrmSizePos::Edited(TVyNumEd *edit)
{
    if (filling_) return;
    const QScopedValueRollback<bool> quiet(filling_, true);
    // Editing left or width recomputes the right distance; for example, paper width 8.5, left 1
    // and width 3 give right 4.5. Editing right moves left instead and keeps the width.
    if (edit == EdLeft || edit == EdWidth)
        EdRight->SetNumericValue(paperWidth_ - EdLeft->NumericValue() - EdWidth->NumericValue());
    else if (edit == EdRight)
        EdLeft->SetNumericValue(paperWidth_ - EdRight->NumericValue() - EdWidth->NumericValue());
    else if (edit == EdTop || edit == EdHeight)
        EdBottom->SetNumericValue(paperHeight_ - EdTop->NumericValue() - EdHeight->NumericValue());
    else if (edit == EdBottom)
        EdTop->SetNumericValue(paperHeight_ - EdBottom->NumericValue() - EdHeight->NumericValue());
}

void TfrmSizePos::Apply()
{
    if (!entity_ || !box_ || !layer_) return;
    const TVyRect paper = box_->PaperRect();
    // Right and bottom are not read; they follow from the other values.
    const double left = box_->UnitsToInches(EdLeft->NumericValue());
    const double width = box_->UnitsToInches(EdWidth->NumericValue());
    const double top = box_->UnitsToInches(EdTop->NumericValue());
    const double height = box_->UnitsToInches(EdHeight->NumericValue());
    TVyVector &v = entity_->Points();
    // Point 0 becomes the lower-left corner and point 1 the upper-right, whatever their order was
    // before.
    v.PutPoint(0, {paper.X1 + left, paper.Y2 - top - height});
    v.PutPoint(1, {paper.X1 + left + width, paper.Y2 - top});
    entity_->UpdateExtension();
    layer_->UpdateEntity(recno_, entity_.get(), &box_->Grapher());
}
