/*
 * Builds the symbol style dialog: a symbol list, a size in points and a keep-same-size check box.
 * DoStart fills these from the symbol tool of the one selected place, or from the default symbol.
 * The list and size handlers set symbolChanged_ and sizeChanged_ except while starting_ is true.
 * Apply copies only the flagged attributes into each selected place, or into the default symbol
 * when the selection has no layers.
 */
#include "framework/ui/dialogs/VySymbolStyleDialog.h"

#include <QCheckBox>

#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/symbols/VySymbols.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/ui/controls/VyNumEd.h"
#include "framework/ui/styles/VyStyleListBoxes.h"

TfrmSymbolStyle::TfrmSymbolStyle(QWidget *parent)
    : TVyStyleDialog(parent, QStringLiteral("Symbol Style"), 244, 237)
{
    symList1 = new TVySymbolsListBox(this);
    symList1->setGeometry(8, 24, 228, 120);
    symList1->SetItemHeight(50);
    symList1->ColorBorder = 0x99A8AC;
    symList1->FlatScrollBar = true;
    AddLabel(this, QStringLiteral("&Style :"), 8, 6, symList1);

    Edit1 = new TVyNumEd(this);
    Edit1->setGeometry(64, 152, 90, 22);
    Edit1->SetDecimals(0);
    Edit1->SetAcceptNegatives(false);
    Edit1->EditFormat().SetRightInfo(QStringLiteral(" Pts."));
    Edit1->DisplayFormat().SetRightInfo(QStringLiteral(" Pts."));
    AddLabel(this, QStringLiteral("&Size :"), 8, 156, Edit1);

    chkSameSize = new QCheckBox(QStringLiteral("&Keep same size on every zoom"), this);
    chkSameSize->move(8, 180);

    OKBtn->setGeometry(78, 206, 75, 25);
    CancelBtn->setGeometry(161, 206, 75, 25);

    symList1->OnClick = [this](QObject *) {
        if (!starting_) symbolChanged_ = true;
    };
    Edit1->OnChange = [this](QObject *) {
        if (!starting_) sizeChanged_ = true;
    };
    // Switching between world units and points changes the stored height,
    // so the check box counts as a size change.
    connect(chkSameSize, &QCheckBox::clicked, this, [this] { sizeChanged_ = true; });
}

void TfrmSymbolStyle::DoStart()
{
    std::unique_ptr<TVyEntity> entity = LoadSingleSelected(Selection());
    if (entity && entity->EntityID() == idPlace && entity->SymbolTool())
        tool_.Assign(*entity->SymbolTool());
    else
        tool_.Assign(GlobalPreferences().DefaultSymbol);
    const TVySymbols *symbols = GlobalSymbols();
    const int count = symbols ? symbols->Count() : 0;
    // An index past the end of the library is clamped to the last symbol, so index 12 with 10
    // symbols becomes 9. With no symbols the index is left as it is.
    if (tool_.Index > count - 1 && count > 0) tool_.Index = static_cast<int16_t>(count - 1);
    symList1->PopulateList();
    symList1->SetItemIndex(tool_.Index);
    // The stored height is converted to points through the draw box's grapher for display.
    Edit1->SetNumericValue(DrawBoxGrapher().SizeToPoints(tool_.Height));
    // A negative height marks a size that stays the same in points at every zoom.
    chkSameSize->setChecked(tool_.Height < 0);
}

void TfrmSymbolStyle::Apply()
{
    // When nothing changed, nothing is written, not even the default.
    if (!symbolChanged_ && !sizeChanged_) return;
    tool_.Index = static_cast<int16_t>(symList1->ItemIndex());
    // When checked, the points are stored as a negative number, so 12 pts gives -12. When
    // unchecked, the points are converted to world units through the draw box's grapher.
    tool_.Height = chkSameSize->isChecked() ? -Edit1->NumericValue()
                                            : DrawBoxGrapher().PointsToWorld(Edit1->NumericValue());
    auto copy = [this](TVySymbolTool &target) {
        if (symbolChanged_) target.Index = tool_.Index;
        if (sizeChanged_) target.Height = tool_.Height;
    };
    // A selection with no layers edits the preferences' default symbol instead of any entity.
    if (Selection().Count() == 0) {
        copy(GlobalPreferences().DefaultSymbol);
        return;
    }
    ApplyToSelected(Selection(), DrawBoxGrapher(), [&](TVyEntity &entity) {
        // Only places that have a symbol tool are written back; all other entities are skipped.
        if (entity.EntityID() != idPlace || !entity.SymbolTool()) return false;
        copy(*entity.SymbolTool());
        return true;
    });
}
