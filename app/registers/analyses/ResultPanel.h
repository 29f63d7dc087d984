// The result panels of the analysis windows: sunken, right-aligned labels
// in a grid, with a caption on the left.
#pragma once

#include <QString>
#include <QStringList>

class QGridLayout;
class QLabel;

// A caption and one panel spanning the row; answers the panel.
QLabel *AddResultRow(QGridLayout &Grid, int Row, const QString &Caption, const QString &Name);
// A caption and two panels (left and right bank).
void AddResultPair(QGridLayout &Grid, int Row, const QString &Caption, const QString &LeftName,
                   const QString &RightName, QLabel *&Left, QLabel *&Right);
// Column titles over the panel columns.
void AddColumnTitles(QGridLayout &Grid, int Row, const QStringList &Titles);
// A panel alone at (Row, Column).
QLabel *ResultPanel(QGridLayout &Grid, int Row, int Column, const QString &Name);
