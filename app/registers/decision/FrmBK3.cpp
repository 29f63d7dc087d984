// The river-district decision statement register "구역결정조서 조회": the
// decision statements of the districts of a river, the statement of the
// chosen district, its district on the map (layer STV017 for river and
// coastal zones, STV018 for planned river sites), and the statements of
// the chosen district's river printed two to an A3 sheet.
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/registers/common/RecordPanel.h"
#include "app/registers/common/ReportPreview.h"
#include "app/registers/decision/DecisionStatementForm.h"
#include "app/shell/database/DM.h"
#include "app/shell/database/DbFunctions.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/PageView.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/RegisterWindow.h"
#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"

namespace {

// Picks the map layer from the row's F_CODE, compared in upper case: "h02" gives STV017, and H03
// gives STV018. Any other kind gives an empty layer, and the Locate wrapper in the window reports
// that kind by name instead of locating it.
QString Layer(const TQueryTableModel &Model, int Row)
{
    const QString kind = Model.StoredValue(Row, QStringLiteral("F_CODE")).toString().toUpper();
    if (kind == QStringLiteral("H01") || kind == QStringLiteral("H02"))
        return QStringLiteral("STV017");
    if (kind == QStringLiteral("H03")) return QStringLiteral("STV018");
    return {};
}

// Only the place names go into the grid query's "시점" and "종점". The parcel and station numbers are
// shown as separate fields in the record panel.
QString Point(const QString &Dong, const QString &Sub)
{
    return QStringLiteral("Trim(%1.SD_NAME & %1.SGG_NAME & %1.UMD_NAME & %1.D_NAME & D.%2)")
        .arg(Dong, Sub);
}

TRegisterDecl DecisionRegister()
{
    TPageDecl p;
    p.Name = QStringLiteral("tabDecision");
    p.Caption = QStringLiteral("구역결정조서");
    p.GridName = QStringLiteral("dgrdDecision");
    // ORDER BY Int(S_CODE) sorts the district numbers as numbers, so 2 comes before 10, which text
    // order would not give.
    p.Sql =
        QStringLiteral(
            "SELECT D.R_STREAM, D.F_CODE, D.S_CODE, D.NAME, D.NAME_NO, D.MAP_NO, D.DIST_PHO_NO, "
            "D.BANK_NAME, %1 AS 시점, D.DCODE_S, D.DCODE_S_S, D.JIBUN_S1, D.JIBUN_S2, D.ST_S1, "
            "D.ST_S2, %2 AS 종점, D.DCODE_E, D.DCODE_E_S, D.JIBUN_E1, D.JIBUN_E2, D.ST_E1, "
            "D.ST_E2, D.BANK_STATUS, D.RIVER_BOTTOM_MAP, D.CURRENT_STATUS, D.CONTROL_EDGE, "
            "D.DECISIONS, D.LR_CODE, D.BANK_CODE, D.DISTR_CODE "
            "FROM (DECISION D LEFT JOIN DONG A ON D.DCODE_S = A.D_CODE) "
            "LEFT JOIN DONG B ON D.DCODE_E = B.D_CODE "
            "WHERE D.R_STREAM LIKE :VR_STREAM ORDER BY Int(D.S_CODE)")
            .arg(Point(QStringLiteral("A"), QStringLiteral("DCODE_S_S")),
                 Point(QStringLiteral("B"), QStringLiteral("DCODE_E_S")));
    p.Params = {{QStringLiteral("VR_STREAM"), TParamSource::River}};
    // The first look-up maps LR_CODE through qryLR_CODE to "좌우안Code", which the record panel
    // shows. The second gives "하천명" from qryHa_Basic, and the print's lblRiverName is taken from
    // it.
    p.LookUps = {
        {QStringLiteral("좌우안Code"), QStringLiteral("LR_CODE"), QStringLiteral("qryLR_CODE")},
        {QStringLiteral("하천명"), QStringLiteral("R_STREAM"), QStringLiteral("qryHa_Basic"),
         QStringLiteral("R_STREAM"), QStringLiteral("HANAME")}};
    // Locate and print read the row by these positions.
    p.Columns = {{QStringLiteral("S_CODE"), QStringLiteral("ID"), 40},
                 {QStringLiteral("NAME"), QStringLiteral("구역명"), 160},
                 HiddenColumn(QStringLiteral("F_CODE")),
                 HiddenColumn(QStringLiteral("S_CODE")),
                 HiddenColumn(QStringLiteral("R_STREAM")),
                 HiddenColumn(QStringLiteral("하천명"))};
    // The wrapper set up in the window reads the kind as the locate request's second value.
    TLocateDecl locate(QString(), TLocateMethod::SelectByThreeKeys,
                       QStringLiteral("해당 구역이 없습니다!"));
    locate.LayerOf = Layer;
    p.Locate = locate;
    // VR_STREAM takes the row's R_STREAM, so the print covers every district of that row's river,
    // not only the selected one.
    p.Report = TReportDecl(
        QStringLiteral("frmQR_BK3"),
        {TReportParam(QStringLiteral("VR_STREAM"), QStringLiteral("R_STREAM"), {}, false),
         TReportParam(QStringLiteral("lblRiverName"), QStringLiteral("하천명"), {}, false)});

    TRegisterDecl r;
    r.Name = QStringLiteral("frmBK3");
    r.Caption = QStringLiteral("구역결정조서 조회");
    r.Banner = QStringLiteral("하천구역 결정조서");
    r.Pages = {p};
    return r;
}

class TfrmBK3 : public TRegisterWindow {
public:
    explicit TfrmBK3(TWorkContext &Context) : TRegisterWindow(Context, DecisionRegister())
    {
        PrintButton()->setToolTip(QStringLiteral("대장출력"));
        // With the menu removed, DelayedPopup leaves a plain click to print.
        PrintButton()->setMenu(nullptr);  // the statements of one river, no scope
        PrintButton()->setPopupMode(QToolButton::DelayedPopup);
        LocateButton()->setToolTip(QStringLiteral(" 위치확인"));
        CloseButton()->setObjectName(QStringLiteral("SBtn_Exit"));

        TPageView *page = Page(0);
        TQueryTableModel *m = page->Model();
        auto *panel = new QWidget(page);
        auto *v = new QVBoxLayout(panel);
        v->setContentsMargins(0, 0, 0, 0);
        // The panel beside the grid is bound to the page's model, so it shows whichever row the
        // grid selects.
        v->addWidget(RecordGroup(m, {},
                                 {{QStringLiteral("하천구역NO"), {QStringLiteral("NAME_NO")}},
                                  {QStringLiteral("도면번호"), {QStringLiteral("MAP_NO")}},
                                  {QStringLiteral("좌우안"), {QStringLiteral("좌우안Code")}},
                                  {QStringLiteral("사진번호"), {QStringLiteral("DIST_PHO_NO")}}},
                                 panel));
        const QStringList dash = {QStringLiteral("-")};
        const QStringList plus = {QStringLiteral("+")};
        // The dash and plus lists are placed between a field's two parts, giving for example
        // "12-3" for a parcel and "3+40" for a station.
        v->addWidget(RecordGroup(
            m, QStringLiteral("구역의 위치"),
            {{QStringLiteral("시점"), {QStringLiteral("시점")}},
             {QStringLiteral("지번"),
              {QStringLiteral("JIBUN_S1"), QStringLiteral("JIBUN_S2")},
              dash},
             {QStringLiteral("측점"), {QStringLiteral("ST_S1"), QStringLiteral("ST_S2")}, plus},
             {QStringLiteral("종점"), {QStringLiteral("종점")}},
             {QStringLiteral("지번"),
              {QStringLiteral("JIBUN_E1"), QStringLiteral("JIBUN_E2")},
              dash},
             {QStringLiteral("측점"), {QStringLiteral("ST_E1"), QStringLiteral("ST_E2")}, plus}},
            panel));
        v->addWidget(RecordGroup(
            m, QStringLiteral("현      황"),
            {{QStringLiteral("제  방 명"), {QStringLiteral("BANK_NAME")}},
             {QStringLiteral("초목생장의 상황"), {QStringLiteral("BANK_STATUS")}, {}, true},
             {QStringLiteral("토질상태"), {QStringLiteral("RIVER_BOTTOM_MAP")}},
             {QStringLiteral("토지이용 상황"), {QStringLiteral("CURRENT_STATUS")}, {}, true}},
            panel));
        v->addWidget(RecordGroup(
            m, {},
            {{QStringLiteral("토지변동 및 행적조사"), {QStringLiteral("CONTROL_EDGE")}, {}, true},
             {QStringLiteral("결    론"), {QStringLiteral("DECISIONS")}, {}, true}},
            panel));
        v->addStretch(1);
        auto *scroll = new QScrollArea(page);
        scroll->setWidget(panel);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        // The grid keeps 240 px. The scroll area gets stretch 1 and so takes the rest of the
        // width. The cast assumes the page is laid out by a QHBoxLayout.
        page->Grid()->setFixedWidth(240);
        static_cast<QHBoxLayout *>(page->layout())->addWidget(scroll, 1);

        // A kind outside the river and planned districts is said by name.
        Locate = [this, base = Locate](const TLocateRequest &r) {
            if (!r.Layer.isEmpty()) return base(r);
            const QString kind = r.Values.value(1).toUpper();
            ShowWindowInfo(&this->Context(), GetCodeName(QStringLiteral("04"), kind) +
                                                 QStringLiteral("는 포함되지 않습니다.!"));
            showNormal();
            return true;
        };
        // A fresh form is built on each print. The parameters and labels are applied before
        // PreviewQueryReport opens the query, and that call returns only once the preview is
        // closed.
        Print = [this](const TPrintRequest &r) {
            TVyReportForm form = DecisionStatementForm();
            // When the context has no Data, the query gets a null database.
            report_.SetDatabase(this->Context().Data ? &this->Context().Data->dBase : nullptr);
            report_.SetSQL(DecisionStatementSql());
            ApplyPrintRequest(r, form, report_);
            PreviewQueryReport(form, &report_, this);
        };
        resize(760, 600);
    }

private:
    // This query is reused by every print. PreviewQueryReport closes it again each time it
    // returns.
    TVyQuery report_;
};

}  // namespace

// This registers the window under "frmBK3" with a factory that builds it on the given work
// context.
USTRAVI_REGISTER_WINDOW("frmBK3", [](TWorkContext &c) -> QWidget * { return new TfrmBK3(c); })
