// The hydrology views: a read-only list of one hydrology table's rows (the
// current river's, every river's while that is "%") with the current row's
// values beside the grid, on pages where a view has them, a print button
// that previews the view's landscape report form, and in the station views
// a button that finds the station on the map. Each view is a declaration
// (THydrologyDecl); the report form is built from the declaration too.
#pragma once

#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/shell/kit/GridColumn.h"
#include "app/shell/kit/WorkWindowBase.h"
#include "framework/storage/database/VyDatabase.h"

class QTabWidget;
class QToolButton;
class TDataGrid;
class TQueryTableModel;
class TVyReportDocument;
struct TVyReportForm;

struct THydrologyField {
    THydrologyField(QString Caption_, QString Field_, int Page_ = -1)
        : Caption(std::move(Caption_)), Field(std::move(Field_)), Page(Page_)
    {}
    QString Caption;
    QString Field;
    int Page = -1;  // -1: beside the grid, else the page's index
};

// A column of the report's detail band under its heading; a group heading
// stands over the columns that follow it until the next group.
struct THydrologyReportColumn {
    THydrologyReportColumn(QString Heading_, QString Field_, double WidthMm_ = 14,
                           QString Group_ = {})
        : Heading(std::move(Heading_)), Field(std::move(Field_)), WidthMm(WidthMm_),
          Group(std::move(Group_))
    {}
    QString Heading;
    QString Field;
    double WidthMm = 14;
    QString Group;
};

struct THydrologyDecl {
    QString Name;     // "frmVN1"
    QString Caption;  // "유역정보"
    QString Sql;      // with the parameter :VR_STREAM
    std::vector<TGridColumn> Columns;
    std::vector<THydrologyField> Fields;
    QStringList PageNames;  // tab sheet object names, the first shown first
    QStringList Pages;      // their captions
    bool Stations = false;  // "위치검색" finds the row's station on STV029
    QString ReportName;     // "frmQR_VN1"
    QString ReportTitle;
    std::vector<THydrologyReportColumn> ReportColumns;
};

// The report form of a declaration; lblRiverNo and lblRiverName are filled
// when printing.
TVyReportForm HydrologyReportForm(const THydrologyDecl &Decl);

class THydrologyView : public TWorkWindowBase {
public:
    THydrologyView(TWorkContext &Context, THydrologyDecl Decl, QWidget *Parent = nullptr);
    ~THydrologyView() override;

    const THydrologyDecl &Decl() const { return decl_; }
    TQueryTableModel *Model() const { return model_; }
    TDataGrid *Grid() const { return grid_; }
    QTabWidget *Pages() const { return pages_; }
    QToolButton *PrintButton() const { return print_; }
    QToolButton *LocateButton() const { return locate_; }

    // Opens the query for the program's current river.
    void OpenQuery();
    void btnPrintClick();
    void spbLocationClick();

    // Shows the laid-out report (default: the modal preview).
    std::function<void(std::shared_ptr<const TVyReportDocument>)> ShowReport;

protected:
    void showEvent(QShowEvent *Event) override;
    void CloseQueries() override;

private:
    THydrologyDecl decl_;
    TVyQuery query_;
    TQueryTableModel *model_ = nullptr;
    TDataGrid *grid_ = nullptr;
    QTabWidget *pages_ = nullptr;
    QToolButton *print_ = nullptr;
    QToolButton *locate_ = nullptr;
    bool shown_ = false;
};
