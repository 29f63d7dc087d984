// The count grid of the structure analyses: one row per structure kind
// with its count (pan11 … pan112) and its code (pan21 … pan212), and the
// result choice filled with the kinds found.
#pragma once

#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class TStructureTally;

class TStructureCountPanel : public QWidget {
public:
    explicit TStructureCountPanel(QWidget *Parent);
    // Shows the tally's counts and codes and fills the choice (it may be none).
    void Show(const TStructureTally &Tally, QComboBox *Choice);
    // Empties every cell.
    void Clear();

private:
    std::vector<QLabel *> counts_;
    std::vector<QLabel *> codes_;
};
