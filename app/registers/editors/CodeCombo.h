// A data-aware look-up combo: the names of one of the data module's code
// lists, showing the current row's code as its name and handing the code of
// the name the user picks to the model as a pending edit.
#pragma once

#include <QComboBox>

class TDModule;
class TQueryTableModel;

class TDbCodeCombo : public QComboBox {
public:
    // Raises EVyDatabaseError when the code list cannot be read.
    TDbCodeCombo(TQueryTableModel *Model, const QString &Field, TDModule *Data,
                 const QString &CodeList, QWidget *Parent = nullptr);
    const QString &Field() const { return field_; }
    void ShowValue();

private:
    TQueryTableModel *model_;
    QString field_;
    bool showing_ = false;
};
