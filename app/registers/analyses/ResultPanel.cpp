/*
 * Builds the result area of an analysis window in a QGridLayout: column 0 holds captions, columns
 * 1 and 2 the sunken, right-aligned value labels, one per bank or one spanning both.
 */
#include "app/registers/analyses/ResultPanel.h"

#include <QGridLayout>
#include <QLabel>

QLabel *ResultPanel(QGridLayout &Grid, int Row, int Column, const QString &Name)
{
    // Labels take the grid's parent widget, so the grid should already belong to a widget.
    auto *l = new QLabel(Grid.parentWidget());
    l->setObjectName(Name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    Grid.addWidget(l, Row, Column);
    return l;
}

QLabel *AddResultRow(QGridLayout &Grid, int Row, const QString &Caption, const QString &Name)
{
    Grid.addWidget(new QLabel(Caption, Grid.parentWidget()), Row, 0);
    auto *l = ResultPanel(Grid, Row, 1, Name);
    // The panel, first placed at column 1, is added again spanning columns 1 and 2.
    Grid.addWidget(l, Row, 1, 1, 2);
    return l;
}

void AddResultPair(QGridLayout &Grid, int Row, const QString &Caption, const QString &LeftName,
                   const QString &RightName, QLabel *&Left, QLabel *&Right)
{
    Grid.addWidget(new QLabel(Caption, Grid.parentWidget()), Row, 0);
    Left = ResultPanel(Grid, Row, 1, LeftName);
    Right = ResultPanel(Grid, Row, 2, RightName);
}

void AddColumnTitles(QGridLayout &Grid, int Row, const QStringList &Titles)
{
    for (int i = 0; i < Titles.size(); ++i) {
        auto *l = new QLabel(Titles[i], Grid.parentWidget());
        l->setAlignment(Qt::AlignCenter);
        // Titles start at column 1, over the panels, leaving column 0 for captions.
        Grid.addWidget(l, Row, i + 1);
    }
}
