/*
 * Shows the results of the position search in one tool window that stacks three query pages, whose
 * order matches TKind. Each Find call replaces the shared parameter table, re-opens one page's
 * query and reports whether it found rows. Each page reads its LIKE parameters from that table
 * through WindowParam, and a name missing from the table becomes "%". A double click on any grid
 * is passed on to OnLocate.
 */
#include "app/registers/searches/SearchResult.h"

#include <QCloseEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/shell/common/GridWheelHook.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/PageView.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WorkContext.h"

namespace {

// Lists the levees of the rivers matching VR_STREAM whose names match VNAME, with backslash as the
// LIKE escape, sorted by name.
TPageDecl BankResult()
{
    TPageDecl p;
    p.Name = QStringLiteral("qryBank");
    p.GridName = QStringLiteral("dgrdBank");
    p.Sql = QStringLiteral(
        "SELECT R_STREAM, F_CODE, S_CODE, NAME, BANK_DIST FROM BANK "
        "WHERE R_STREAM LIKE :VR_STREAM AND NAME LIKE :VNAME ESCAPE '\\' ORDER BY NAME");
    p.Params = {{QStringLiteral("VR_STREAM"), TParamSource::Window},
                {QStringLiteral("VNAME"), TParamSource::Window}};
    p.Columns = {{QStringLiteral("NAME"), QStringLiteral("제방명"), 140},
                 {QStringLiteral("BANK_DIST"), QStringLiteral("연장"), 70},
                 HiddenColumn(QStringLiteral("R_STREAM")),
                 HiddenColumn(QStringLiteral("F_CODE")),
                 HiddenColumn(QStringLiteral("S_CODE"))};
    return p;
}

// The IN list always holds twelve placeholders, so the SQL text is fixed and FindStructures must
// bind all twelve.
TPageDecl StructureResult()
{
    TPageDecl p;
    p.Name = QStringLiteral("qryStruct");
    p.GridName = QStringLiteral("dgrdStruct");
    QStringList in;
    for (int i = 1; i <= 12; ++i) in << QStringLiteral(":VF_CODE%1").arg(i);
    p.Sql =
        QStringLiteral("SELECT R_STREAM, F_CODE, S_CODE, NAME, STR_YEAR, STR_LAYER FROM STRUCTURE "
                       "WHERE R_STREAM LIKE :VR_STREAM AND NAME LIKE :VNAME ESCAPE '\\' "
                       "AND F_CODE IN (%1) ORDER BY NAME")
            .arg(in.join(QStringLiteral(", ")));
    p.Params = {{QStringLiteral("VR_STREAM"), TParamSource::Window},
                {QStringLiteral("VNAME"), TParamSource::Window}};
    for (int i = 1; i <= 12; ++i)
        p.Params.push_back({QStringLiteral("VF_CODE%1").arg(i), TParamSource::Window});
    p.Columns = {{QStringLiteral("NAME"), QStringLiteral("구조물명"), 140},
                 {QStringLiteral("STR_YEAR"), QStringLiteral("설치년도"), 70},
                 HiddenColumn(QStringLiteral("R_STREAM")),
                 HiddenColumn(QStringLiteral("F_CODE")),
                 HiddenColumn(QStringLiteral("S_CODE"))};
    return p;
}

// The self-join pairs each parcel with every row of the same river and S_CODE. Val(Nz(…)) sorts
// numerically, so main number 2 comes before 10.
TPageDecl LotResult()
{
    TPageDecl p;
    p.Name = QStringLiteral("qryJibun");
    p.GridName = QStringLiteral("dgrdJibun");
    // The owner of the same parcel, row by row, a missing owner read as "%".
    p.Sql = QStringLiteral(
        "SELECT J.R_STREAM, J.DCODE, J.BON, J.BN, J.SAN_CODE, J.OWNER, J.CLASS_CODE, J.S_CODE "
        "FROM JIBUN J INNER JOIN JIBUN O ON J.R_STREAM = O.R_STREAM AND J.S_CODE = O.S_CODE "
        "WHERE J.R_STREAM LIKE :VR_STREAM AND J.BON IS NOT NULL AND J.BN IS NOT NULL "
        "AND J.BON LIKE :VBON ESCAPE '\\' AND J.BN LIKE :VBN ESCAPE '\\' "
        "AND IIF(O.OWNER IS NULL, '%', O.OWNER) LIKE :VOWNER ESCAPE '\\' "
        "ORDER BY Val(Nz(J.BON, '0')), Val(Nz(J.BN, '0'))");
    p.Params = {{QStringLiteral("VR_STREAM"), TParamSource::Window},
                {QStringLiteral("VBON"), TParamSource::Window},
                {QStringLiteral("VBN"), TParamSource::Window},
                {QStringLiteral("VOWNER"), TParamSource::Window}};
    p.Columns = {{QStringLiteral("BON"), QStringLiteral("본번"), 60},
                 {QStringLiteral("BN"), QStringLiteral("부번"), 60},
                 {QStringLiteral("OWNER"), QStringLiteral("소유자"), 100},
                 HiddenColumn(QStringLiteral("R_STREAM")),
                 HiddenColumn(QStringLiteral("S_CODE"))};
    return p;
}

}  // namespace

// The window is a tool window that stays on top and frees itself when closed.
TfrmSearchResult::TfrmSearchResult(TWorkContext &Context, QWidget *Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      context_(Context)
{
    setObjectName(QStringLiteral("frmSearchResult"));
    setWindowTitle(QStringLiteral("찾기 결과"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    stack_ = new QStackedWidget(this);
    layout->addWidget(stack_);
    const TPageDecl decls[] = {BankResult(), StructureResult(), LotResult()};
    for (int i = 0; i < 3; ++i) {
        // The index i of each page equals the TKind value, so Banks is page 0, Structures page 1
        // and Lots page 2.
        pages_[i] = new TPageView(decls[i], Context.Data, true, stack_);
        // All three pages share params_, and a parameter the last Find did not set binds "%".
        pages_[i]->WindowParam = [this](const QString &Name) {
            return params_.value(Name, QStringLiteral("%"));
        };
        // The row index is ignored, so OnLocate works on the current row of whichever page it
        // inspects.
        pages_[i]->Grid()->OnRowDoubleClick = [this](int) {
            if (OnLocate) OnLocate();
        };
        stack_->addWidget(pages_[i]);
    }
    // The wheel hook is removed both in closeEvent and in the destructor.
    InstallGridWheelHook(this);
}

TfrmSearchResult::~TfrmSearchResult()
{
    RemoveGridWheelHook(this);
}

TQueryTableModel *TfrmSearchResult::Model(TKind Kind) const
{
    return pages_[Kind]->Model();
}

TPageView *TfrmSearchResult::Page(TKind Kind) const
{
    return pages_[Kind];
}

// Each call replaces params_ as a whole, so only the latest search's values stay for any later
// re-open.
bool TfrmSearchResult::Find(TKind Kind, QHash<QString, QString> Params)
{
    params_ = std::move(Params);
    pages_[Kind]->Open(QStringLiteral("%"), QStringLiteral("%"), QStringLiteral("%"));
    return pages_[Kind]->Model()->RowCount() > 0;
}

bool TfrmSearchResult::FindBanks(const QString &River, const QString &Name)
{
    return Find(Banks, {{QStringLiteral("VR_STREAM"), River}, {QStringLiteral("VNAME"), Name}});
}

bool TfrmSearchResult::FindStructures(const QString &River, const QString &Name,
                                      const QStringList &Kinds)
{
    QHash<QString, QString> p{{QStringLiteral("VR_STREAM"), River},
                              {QStringLiteral("VNAME"), Name}};
    for (int i = 0; i < 12; ++i)
        p.insert(QStringLiteral("VF_CODE%1").arg(i + 1), Kinds.value(i, QStringLiteral("%")));
    return Find(Structures, std::move(p));
}

bool TfrmSearchResult::FindLots(const QString &River, const QString &Main, const QString &Sub,
                                const QString &Owner)
{
    const bool found = Find(Lots, {{QStringLiteral("VR_STREAM"), River},
                                   {QStringLiteral("VBON"), Main},
                                   {QStringLiteral("VBN"), Sub},
                                   {QStringLiteral("VOWNER"), Owner}});
    // The row count reaches the status bar only when the context supplies SetStatusText.
    if (context_.SetStatusText) context_.SetStatusText(QString::number(Model(Lots)->RowCount()));
    return found;
}

void TfrmSearchResult::ShowKind(TKind Kind)
{
    // Each call resets the size to 264 by 400, even if the user has resized the window.
    resize(264, 400);
    stack_->setCurrentIndex(Kind);
    show();
    raise();
}

void TfrmSearchResult::closeEvent(QCloseEvent *Event)
{
    // Each page's query is closed before the base class handles the close, which deletes the
    // window.
    for (TPageView *p : pages_) p->Close();
    RemoveGridWheelHook(this);
    QWidget::closeEvent(Event);
}
