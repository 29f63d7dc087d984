// The result list of the structure analyses (frmAL9_Result): the STRUCTURE
// rows of one kind whose shapes meet the analysed area held on SELTEMP.
// Both analysis windows share it; it is made when none is open.
#pragma once

#include "app/registers/analyses/AnalysisWindow.h"
#include "framework/storage/database/VyDatabase.h"

class QLabel;
class TDataGrid;
class TQueryTableModel;

class TfrmAL9_Result : public TAnalysisWindow {
public:
    explicit TfrmAL9_Result(TWorkContext &Context);

    // Fills the list with the structures of the kind named that meet a
    // shape of SELTEMP; a kind without a structure layer leaves it as it was.
    void ShowStructures(const QString &KindName);
    void SetTitle(const QString &Text);
    TQueryTableModel *Model() const { return model_; }

protected:
    void CloseQueries() override;

private:
    void RowDoubleClick(int Row);

    TVyQuery qryBuffer;
    QLabel *txtTitle = nullptr;
    TDataGrid *DBGrid1 = nullptr;
    TQueryTableModel *model_ = nullptr;
    QString code_;
};

// The open result window, or none.
TfrmAL9_Result *StructureResultWindow();
// Opens the result window for the kind (making it when none is open, else
// restoring it), titles it, fills it and shows it; a caption that is not
// empty becomes the window's.
TfrmAL9_Result *ShowStructureResult(TWorkContext &Context, const QString &KindName,
                                    const QString &Caption = QString());
