#include "app/registers/analyses/StructureCountPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "app/registers/analyses/AnalysisWindow.h"
#include "app/registers/analyses/StructureTally.h"

namespace {

// The row captions as the form spaces them.
QString RowCaption(const TStructureKind &Kind)
{
    if (Kind.Code == QStringLiteral("S01")) return QStringLiteral("교            량");
    if (Kind.Code == QStringLiteral("S02")) return QStringLiteral("계 획  교 량");
    return Kind.Name;
}

}  // namespace

TStructureCountPanel::TStructureCountPanel(QWidget *Parent) : QWidget(Parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(QStringLiteral("구  분"), this), 0, 0, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("개  수"), this), 0, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("코  드"), this), 0, 2, Qt::AlignCenter);
    int row = 1;
    for (const TStructureKind &k : StructureKinds()) {
        auto *caption = new QLabel(RowCaption(k), this);
        caption->setFrameShape(QFrame::Panel);
        caption->setFrameShadow(QFrame::Raised);
        grid->addWidget(caption, row, 0);
        counts_.push_back(PanelLabel(this, QStringLiteral("pan1%1").arg(row), 60));
        codes_.push_back(PanelLabel(this, QStringLiteral("pan2%1").arg(row), 50));
        codes_.back()->setAlignment(Qt::AlignCenter);
        grid->addWidget(counts_.back(), row, 1);
        grid->addWidget(codes_.back(), row, 2);
        ++row;
    }
}

void TStructureCountPanel::Show(const TStructureTally &Tally, QComboBox *Choice)
{
    const auto &kinds = StructureKinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        counts_[i]->setText(QString::number(Tally.Count(kinds[i].Code)));
        codes_[i]->setText(kinds[i].Code);
    }
    if (Choice) {
        Choice->clear();
        Choice->addItems(Tally.FoundKindNames());
        Choice->setCurrentIndex(-1);
    }
}

void TStructureCountPanel::Clear()
{
    for (QLabel *l : counts_) l->clear();
    for (QLabel *l : codes_) l->clear();
}
