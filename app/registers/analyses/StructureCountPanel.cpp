/*
 * Shows a count grid, one row per structure kind in StructureKinds order, and a result choice
 * below it. The counts_ and codes_ vectors grow in step with that order, so Show can write row i
 * from kinds[i] with no lookup. Show fills the cells from a tally and lists only the kinds that
 * tally found. Clear empties the cells but keeps the choice. The "확인" button reports the chosen
 * kind name through OnResult.
 */
#include "app/registers/analyses/StructureCountPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/registers/analyses/AnalysisWindow.h"
#include "app/registers/analyses/StructureTally.h"

namespace {

// The row captions as the form spaces them.
QString RowCaption(const TStructureKind &Kind)
{
    // Only S01 and S02 get hand-spaced captions; every other kind shows its plain name.
    if (Kind.Code == QStringLiteral("S01")) return QStringLiteral("교            량");
    if (Kind.Code == QStringLiteral("S02")) return QStringLiteral("계 획  교 량");
    return Kind.Name;
}

}  // namespace

TStructureCountPanel::TStructureCountPanel(QWidget *Parent) : QWidget(Parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(QStringLiteral("구  분"), this), 0, 0, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("개  수"), this), 0, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("코  드"), this), 0, 2, Qt::AlignCenter);
    int row = 1;
    // Rows start at 1 because row 0 holds the column headings.
    for (const TStructureKind &k : StructureKinds()) {
        auto *caption = new QLabel(RowCaption(k), this);
        caption->setFrameShape(QFrame::Panel);
        caption->setFrameShadow(QFrame::Raised);
        grid->addWidget(caption, row, 0);
        // Object names join the prefix and the row number: row 1 gives "pan11" and row 12 gives
        // "pan112".
        counts_.push_back(PanelLabel(this, QStringLiteral("pan1%1").arg(row), 60));
        codes_.push_back(PanelLabel(this, QStringLiteral("pan2%1").arg(row), 50));
        codes_.back()->setAlignment(Qt::AlignCenter);
        grid->addWidget(counts_.back(), row, 1);
        grid->addWidget(codes_.back(), row, 2);
        ++row;
    }
    auto *result = new QHBoxLayout;
    result->addWidget(new QLabel(QStringLiteral("결과항목"), this));
    choice_ = new QComboBox(this);
    choice_->setObjectName(QStringLiteral("cbxResult"));
    result->addWidget(choice_, 1);
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("btnResult"));
    button->setText(QStringLiteral("확인"));
    button->setToolTip(QStringLiteral("확인"));
    result->addWidget(button);
    layout->addLayout(result);
    connect(button, &QToolButton::clicked, this, [this] {
        // Show leaves the index at -1, so pressing the button before picking a kind sends an empty
        // name rather than the first listed kind.
        if (OnResult) OnResult(choice_->currentIndex() < 0 ? QString() : choice_->currentText());
    });
}

void TStructureCountPanel::Show(const TStructureTally &Tally)
{
    const auto &kinds = StructureKinds();
    // Assumes the constructor built one label pair per kind; index i is both the row and the kind.
    for (size_t i = 0; i < kinds.size(); ++i) {
        counts_[i]->setText(QString::number(Tally.Count(kinds[i].Code)));
        codes_[i]->setText(kinds[i].Code);
    }
    // Clearing, then adding the found names, then setting the index to -1 leaves no kind
    // preselected after each new tally.
    choice_->clear();
    choice_->addItems(Tally.FoundKindNames());
    choice_->setCurrentIndex(-1);
}

void TStructureCountPanel::Clear()
{
    // The result choice keeps its items; only the grid cells are emptied.
    for (QLabel *l : counts_) l->clear();
    for (QLabel *l : codes_) l->clear();
}
