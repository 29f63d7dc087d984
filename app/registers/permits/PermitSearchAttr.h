// The permit attribute search (frmCA1_1, "인허가 속성검색"): the permits of
// one river in the permit table or its extension table by period, by
// coming expiry, or by the permanent-occupation or office flag; the
// selected permit's area is found on the map (layer STV021) and the page's
// result can be sent to a spreadsheet.
#pragma once

#include "app/registers/analyses/AnalysisWindow.h"
#include "framework/storage/database/VyDatabase.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class TDataGrid;
class TQueryTableModel;

class TfrmCA1_1 : public TAnalysisWindow {
public:
    explicit TfrmCA1_1(TWorkContext &Context);

    // Runs the search of the page shown ("검색").
    void SearchClick();
    // Sends the shown page's result to a new workbook ("Excel"): headers in
    // row 1, one row per result row from row 2, no title.
    void ExcelClick();
    // Finds the selected permit's area on the map ("위치검색").
    void LocateClick();
    TQueryTableModel *PageModel(int Page) const;
    QTabWidget *Pages() const { return PageCtrl; }
    const QString &RiverCode() const { return river_; }

protected:
    void CloseQueries() override;

private:
    void PeriodSearch();
    void ExpirySearch();
    void ItemSearch();
    void OpenPage(int Page, const struct TPermitSql &Sql);
    void FillDays(QComboBox *MonthBox, QComboBox *DayBox);
    void SearchItemChange();

    QTabWidget *PageCtrl = nullptr;
    QComboBox *cbxTable = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QRadioButton *rbtnPer = nullptr;
    QRadioButton *rbtnCon = nullptr;
    QLineEdit *edtYearSP = nullptr;
    QComboBox *cbxMonthSP = nullptr;
    QComboBox *cbxDaySP = nullptr;
    QLineEdit *edtYearEP = nullptr;
    QComboBox *cbxMonthEP = nullptr;
    QComboBox *cbxDayEP = nullptr;
    QRadioButton *rbtnPerE = nullptr;
    QRadioButton *rbtnConE = nullptr;
    QLineEdit *edtYearC = nullptr;
    QComboBox *cbxMonthC = nullptr;
    QComboBox *cbxDayC = nullptr;
    QComboBox *cbxMonthCP = nullptr;
    QComboBox *cbxSearch = nullptr;
    QComboBox *cbxCondition = nullptr;
    QComboBox *cbxSort = nullptr;
    TVyQuery queries_[3];
    TQueryTableModel *models_[3] = {};
    TDataGrid *grids_[3] = {};
    QStringList riverCodes_;
    QString river_;
};
