// The count grid of the structure analyses: one row per structure kind
// with its count (pan11 … pan112) and its code (pan21 … pan212), and below
// it the result choice (cbxResult, filled with the kinds found) and its
// button (btnResult, "확인").
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class TStructureTally;

class TStructureCountPanel : public QWidget {
public:
    explicit TStructureCountPanel(QWidget *Parent);
    // Shows the tally's counts and codes and fills the choice.
    void Show(const TStructureTally &Tally);
    // Empties every cell.
    void Clear();
    // "확인": the kind chosen, empty when none is.
    std::function<void(const QString &Kind)> OnResult;

private:
    QComboBox *choice_ = nullptr;
    std::vector<QLabel *> counts_;
    std::vector<QLabel *> codes_;
};
