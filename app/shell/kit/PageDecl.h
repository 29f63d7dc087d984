// Work windows declared as data. A register is a table of pages, a search a
// single page: each names its query text (Jet SQL with ":PARAM" parameters,
// never values), where each parameter's value comes from, the grid's
// columns with captions, widths, formats and look-ups, the read-only edits
// beside the grid, the filters, the layer and key fields that find a row's
// map object, and the report form that prints it.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/shell/kit/FilterBox.h"
#include "app/shell/kit/GridColumn.h"

class TQueryTableModel;

// Where a query parameter's value comes from (filters set their own).
enum class TParamSource {
    River,      // the river of the window's combo ("%" for "전체"), or a preset river
    FirstKey,   // the first preset key ("%" when none)
    SecondKey,  // the second preset key ("%" when none)
    Fixed,      // the declared value
    Window,     // asked of the window by name (TPageView::WindowParam; "%" when it has none)
};

struct TParamDecl {
    TParamDecl() = default;
    TParamDecl(QString Name_, TParamSource Source_, QString Value_ = {})
        : Name(std::move(Name_)), Source(Source_), Value(std::move(Value_))
    {}
    QString Name;  // without the colon, e.g. "VR_STREAM"
    TParamSource Source = TParamSource::Fixed;
    QString Value;  // Fixed
};

// A labelled data-aware edit beside the grid.
struct TEditDecl {
    TEditDecl() = default;
    TEditDecl(QString Caption_, QString Field_, TDisplayFormat Format_ = {}, bool Memo_ = false,
              QString Suffix_ = {})
        : Caption(std::move(Caption_)), Field(std::move(Field_)), Format(Format_), Memo(Memo_),
          Suffix(std::move(Suffix_))
    {}
    QString Caption;
    QString Field;
    TDisplayFormat Format;
    bool Memo = false;
    QString Suffix;  // unit shown after the edit, e.g. "(Km)"
    // Edits that name the same group stand together in a group box of that
    // caption; edits (and details) that name a sub-page stand on that tab of
    // the page's inner tab control (none: above it).
    QString Group;
    QString SubPage;
    TEditDecl &InGroup(const QString &G)
    {
        Group = G;
        return *this;
    }
    TEditDecl &OnSubPage(const QString &T)
    {
        SubPage = T;
        return *this;
    }
};

// The map operations a row is found with.
enum class TLocateMethod {
    FlashEntityByKeys,
    SelectByThreeKeys,
    FlashEntityByTwoKeys,
    SelectByTwoKeys,
    LocateLot  // keys R_STREAM, D_CODE, BON_BUN, BU_BUN, SAN_CODE, compared as stored
};

struct TLocateDecl {
    TLocateDecl() = default;
    TLocateDecl(QString Layer_, TLocateMethod Method_, QString NotFound_)
        : Layer(std::move(Layer_)), Method(Method_), NotFound(std::move(NotFound_))
    {}
    QString Layer;  // layer code, e.g. "STV012"
    // The layer when it depends on the row (e.g. STV014 or STV016 by kind).
    std::function<QString(const TQueryTableModel &, int Row)> LayerOf;
    TLocateMethod Method = TLocateMethod::SelectByThreeKeys;
    QStringList KeyFields = {QStringLiteral("R_STREAM"), QStringLiteral("F_CODE"),
                             QStringLiteral("S_CODE")};
    QHash<QString, QString>
        FixedKeys;  // key field -> value instead of the row's ("F_CODE" -> "H01")
    // key field -> the row's field holding its value, where the names
    // differ ("F_CODE" -> "CF_CODE" of a linked row)
    QHash<QString, QString> RowFieldOf;
    QString NotFound;  // the message when nothing is found
};

// A report parameter: a fixed value, or the selected row's field. When the
// user prints "전체", a parameter marked AllGivesAny is "%" and the river
// parameter (AllGivesRiver) is the river the window lists ("%" when it
// lists every river), so the print holds every row the window can list.
struct TReportParam {
    TReportParam() = default;
    TReportParam(QString Name_, QString Field_, QString Fixed_ = {}, bool AllGivesAny_ = true)
        : Name(std::move(Name_)), Field(std::move(Field_)), Fixed(std::move(Fixed_)),
          AllGivesAny(AllGivesAny_)
    {}
    // The river parameter: the selected row's river, with "전체" the
    // window's river.
    static TReportParam River(QString Name_, QString Field_)
    {
        TReportParam p(std::move(Name_), std::move(Field_), {}, false);
        p.AllGivesRiver = true;
        return p;
    }
    QString Name;
    QString Field;
    QString Fixed;
    bool AllGivesAny = true;
    bool AllGivesRiver = false;
};

struct TReportDecl {
    TReportDecl() = default;
    TReportDecl(QString Form_, std::vector<TReportParam> Params_)
        : Form(std::move(Form_)), Params(std::move(Params_))
    {}
    QString Form;  // the report form, e.g. "TfrmQR_Bank"
    std::vector<TReportParam> Params;
};

// A detail query of a page, reopened with the keys of the page's current
// row (each parameter from the master field of its name, or as mapped).
struct TDetailDecl {
    QString Name;  // e.g. "qryS_Bank_Revet"
    QString Caption;
    QString Sql;
    QHash<QString, QString> FieldOfParam;
    std::vector<TLookUpField> LookUps;
    std::vector<TGridColumn> Columns;  // none: the detail has no grid
    std::vector<TEditDecl> Edits;
    QString SubPage;  // the tab of the page's inner tab control (none: below the edits)
};

struct TPageDecl {
    QString Name;  // e.g. "tabshtReman"
    QString Caption;
    QString GridName;  // e.g. "dgrdBank"
    QString Sql;
    std::vector<TParamDecl> Params;
    std::vector<TLookUpField> LookUps;
    std::vector<TGridColumn> Columns;
    std::vector<TEditDecl> Edits;
    std::vector<TFilterDecl> Filters;  // shown in the "조  회" group with "재조회"
    std::optional<TLocateDecl> Locate;
    std::optional<TReportDecl> Report;
    std::vector<TDetailDecl> Details;
    int GridWidth = 0;  // 0: the visible columns' widths
};

struct TRegisterDecl {
    QString Name;     // the window's name, e.g. "frmBK1_1"
    QString Caption;  // e.g. "하천현황대장조서"
    QString Banner;   // e.g. "하천 현황 대장 조서(신대장)"
    std::vector<TPageDecl> Pages;
    // The preset kind and serial keys apply to one search only (else they
    // stay in force until the window closes).
    bool KeysOnce = true;
    // Windows that stop being stay-on-top while a report is previewed.
    QStringList YieldOnPrint = {QStringLiteral("frmOB2_1"), QStringLiteral("frmOB2_7")};
};

struct TSearchDecl {
    QString Name;     // e.g. "frmOB2_1"
    QString Caption;  // e.g. "제방 정보 검색"
    QString Header;   // e.g. "제방에 대한 정보를 보여줍니다.."
    QString SearchButton = QStringLiteral("검색");
    TPageDecl Page;  // the query, grid, criteria (Filters) and locate
    bool FocusGridOnShow = true;
    bool SearchOnShow = true;
};

// A locate through the map links: the layer, the map operation and the
// key fields with the row's values.
struct TLocateRequest {
    QString Layer;
    TLocateMethod Method = TLocateMethod::SelectByThreeKeys;
    QStringList Fields;
    QStringList Values;
};

// A print of a page on its report form.
struct TPrintRequest {
    QString Window;  // the window's name
    QString Page;    // the page's name
    QString Form;
    bool All = false;  // "전체" (else "선택부문")
    QList<QPair<QString, QString>> Params;
};
