// The rivers of each regional river office, as the navigation window
// lists them: river systems (groups) with their rivers, by office code.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct TRiverGroup {
    QString Name;
    QStringList Rivers;
};

struct TOfficeTree {
    QString Name;  // the tree's object name, e.g. "tviewSeoul"
    std::vector<TRiverGroup> Groups;
};

// The five trees: offices 01, 02, 03, 04, then the one for every other code.
const std::vector<TOfficeTree> &OfficeTrees();
// The index of the tree shown for an office code.
int OfficeTreeIndex(const QString &OfficeCode);
