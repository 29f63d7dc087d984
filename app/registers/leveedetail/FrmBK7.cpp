/*
 * Builds the levee-detail register window. One page lists a levee's BANK_DETAIL rows in a narrow
 * grid, and a tab widget beside the grid shows the fields of the model's current row in labelled
 * groups. Keys arrive through OpenWithKeys, which sets the levee and the river combo and then
 * searches the page. Tool buttons locate the levee on the map, preview the works report, print a
 * location sketch, and open the standard-section or site-plan drawing window for the current row.
 * The window is registered through a factory under the name frmBK7.
 */
#include "app/registers/leveedetail/FrmBK7.h"

#include <QAction>
#include <QGroupBox>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/registers/common/RecordPanel.h"
#include "app/registers/common/ReportPreview.h"
#include "app/registers/leveedetail/LeveeDrawingWindow.h"
#include "app/registers/leveedetail/LeveeWorksForms.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/PageView.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/locationprints/LocationPrint.h"
#include "framework/model/core/VyErrors.h"

namespace {

TRegisterDecl LeveeDetailRegister()
{
    TPageDecl p;
    p.Name = QStringLiteral("tabBankDetail");
    p.Caption = QStringLiteral("제방상세");
    p.GridName = QStringLiteral("dgrdBankDetail");
    // The BANK subquery is filtered by river through its own parameter VR_STREAM1, bound to the
    // same river source, so levee names are joined from that river only. ORDER BY Int(A.S_CODE)
    // sorts the text IDs as numbers, putting 10 after 9.
    p.Sql = QStringLiteral(
        "SELECT A.*, B.NAME AS 제방명 FROM BANK_DETAIL A LEFT JOIN (SELECT S_CODE, F_CODE, NAME "
        "FROM BANK WHERE R_STREAM LIKE :VR_STREAM1) B ON A.BANK_CODE = B.S_CODE AND A.F_CODE = "
        "B.F_CODE "
        "WHERE A.R_STREAM LIKE :VR_STREAM AND A.BANK_CODE LIKE :VBANK_CODE ORDER BY Int(A.S_CODE)");
    // VBANK_CODE takes the first record key, which SetLeveeKeys sets to the levee.
    p.Params = {{QStringLiteral("VR_STREAM"), TParamSource::River},
                {QStringLiteral("VR_STREAM1"), TParamSource::River},
                {QStringLiteral("VBANK_CODE"), TParamSource::FirstKey}};
    p.LookUps = RiverNameLookUps();
    // Adds the look-up field 산구분Code on D_CODE_SAN, which the 산지유무 row binds.
    p.LookUps.push_back({QStringLiteral("산구분Code"), QStringLiteral("D_CODE_SAN"),
                         QStringLiteral("qrySan_Code")});
    // The operations read the row by these positions.
    p.Columns = {{QStringLiteral("S_CODE"), QStringLiteral("ID"), 40},
                 {QStringLiteral("WORK_NAME"), QStringLiteral("공사명"), 170},
                 HiddenColumn(QStringLiteral("F_CODE")),
                 HiddenColumn(QStringLiteral("BANK_CODE")),
                 HiddenColumn(QStringLiteral("R_STREAM")),
                 HiddenColumn(QStringLiteral("수계명")),
                 HiddenColumn(QStringLiteral("하천명"))};
    // Finds the entity on layer STV012 by key fields and flashes it; the message is the text for a
    // levee that is not found.
    TLocateDecl locate(QStringLiteral("STV012"), TLocateMethod::FlashEntityByKeys,
                       QStringLiteral("해당 제방이 없습니다!"));
    locate.KeyFields = {QStringLiteral("R_STREAM"), QStringLiteral("F_CODE"),
                        QStringLiteral("BANK_CODE")};
    p.Locate = locate;
    p.Report = RowOrRiverReport(QStringLiteral("frmQR_BK7"));

    TRegisterDecl r;
    r.Name = QStringLiteral("frmBK7");
    r.Caption = QStringLiteral("제방상세 조회");
    r.Banner = QStringLiteral("제방 상세 내역 대장 조서");
    r.Pages = {p};
    r.KeysOnce = false;  // the levee filters every listing until the window closes
    return r;
}

std::vector<TRecordRow> PlanRows(int Plan)
{
    // Seven rows per plan; the last one, 비고, gets no unit word or number format.
    const char *const names[7] = {"공사비",     "관급자재비", "관대여증기료", "보상비",
                                  "부가가치세", "합계",       "비고"};
    std::vector<TRecordRow> rows;
    for (int i = 0; i < 7; ++i) {
        // The fields run PLAN<Plan>_NO1 to _NO7; e.g. Plan 2 binds PLAN2_NO1 to PLAN2_NO7.
        TRecordRow r{QString::fromUtf8(names[i]),
                     {QStringLiteral("PLAN%1_NO%2").arg(Plan).arg(i + 1)}};
        // Only the first six rows, the amounts, get the 원 unit and the number format.
        if (i < 6) {
            r.Words = {QStringLiteral("원")};
            r.Format = NumberFormat(0, true);
        }
        rows.push_back(r);
    }
    return rows;
}

}  // namespace

TfrmBK7::TfrmBK7(TWorkContext &Context) : TRegisterWindow(Context, LeveeDetailRegister())
{
    PrintButton()->setToolTip(QStringLiteral("대장출력"));
    SelectedAction()->setText(QStringLiteral("선택부분"));
    LocateButton()->setToolTip(QStringLiteral("위치확인"));
    // Three extra tool buttons, connected at the end of the constructor to the sketch print and
    // the two drawing windows.
    sketch_ = AddToolButton(QStringLiteral("btnMapPrint"), QStringLiteral("약도출력"));
    section_ = AddToolButton(QStringLiteral("btnImage"), QStringLiteral("표준단면도"));
    sitePlan_ = AddToolButton(QStringLiteral("btnPicture"), QStringLiteral("용지도"));
    CloseButton()->setObjectName(QStringLiteral("btnClose"));

    // Every record group below binds the page's model m by field name, so each name must be a
    // column of the page query or one of its look-up fields.
    TPageView *page = Page(0);
    TQueryTableModel *m = page->Model();
    detailTabs_ = new QTabWidget(page);
    detailTabs_->setObjectName(QStringLiteral("pgcDetail"));
    // One number format and unit word shared by the money rows of every tab.
    const TDisplayFormat won = NumberFormat(0, true);
    const QStringList wonWord = {QStringLiteral("원")};
    // The first tab groups the levee's name and place, the contractor, the overview dates and the
    // budget with plan 1.
    AddRecordTab(
        detailTabs_, QStringLiteral("공사개요"),
        {RecordGroup(m, {},
                     {{QStringLiteral("제 방 명"), {QStringLiteral("제방명")}},
                      {QStringLiteral("산지유무"), {QStringLiteral("산구분Code")}},
                      {QStringLiteral("공사위치"), {QStringLiteral("D_CODE_S")}},
                      {QStringLiteral("위치설명"), {QStringLiteral("LOCATION_DE")}}},
                     page),
         RecordGroup(m, QStringLiteral("시행자"),
                     {{QStringLiteral("상     호"), {QStringLiteral("WORKER")}},
                      {QStringLiteral("대     표"), {QStringLiteral("WORKER_PRE")}},
                      {QStringLiteral("주민등록번호"), {QStringLiteral("WORKER_ID")}},
                      {QStringLiteral("연 락 처"), {QStringLiteral("WORKER_NUM")}},
                      {QStringLiteral("주     소"), {QStringLiteral("WORKER_ADD")}}},
                     page),
         RecordGroup(
             m, QStringLiteral("개   요"),
             {{QStringLiteral("당     초"), {QStringLiteral("PLAN_INI")}},
              {QStringLiteral("변     경"), {QStringLiteral("PLAN_CHA")}},
              {QStringLiteral("설계완료일"), {QStringLiteral("DES_FINI")}, {}, false, DateFormat()},
              {QStringLiteral("승인요청일"), {QStringLiteral("DES_APP")}, {}, false, DateFormat()},
              {QStringLiteral("승인시행일"), {QStringLiteral("DES_DO")}, {}, false, DateFormat()},
              {QStringLiteral("승인조건"), {QStringLiteral("DES_CONDI")}},
              {QStringLiteral("승    인"), {QStringLiteral("DES_DEFI")}},
              {QStringLiteral("계  약  일"),
               {QStringLiteral("WORK_CONT")},
               {},
               false,
               DateFormat()},
              {QStringLiteral("착  공  일"),
               {QStringLiteral("WORK_STAR")},
               {},
               false,
               DateFormat()},
              {QStringLiteral("준  공  일"),
               {QStringLiteral("WORK_FINI")},
               {},
               false,
               DateFormat()},
              {QStringLiteral("준공예정일"),
               {QStringLiteral("CONT_PLAN")},
               {},
               false,
               DateFormat()},
              {QStringLiteral("준공검사일"), {QStringLiteral("CON_SEEK")}, {}, false, DateFormat()},
              {QStringLiteral("설계상공기"), {QStringLiteral("CON_PERI")}, {QStringLiteral("일")}}},
             page),
         [&] {
             // Built in a lambda so plan 1's seven rows can follow the four budget rows before the
             // group is made; the pointer cast gives the lambda's result the element type the list
             // of groups expects.
             std::vector<TRecordRow> rows = {
                 {QStringLiteral("내시금액일"),
                  {QStringLiteral("ESTI_DATE1")},
                  {},
                  false,
                  DateFormat()},
                 {QStringLiteral("내시금액"), {QStringLiteral("ESTI_WON1")}, wonWord, false, won},
                 {QStringLiteral("배정액일"),
                  {QStringLiteral("ESTI_DATE2")},
                  {},
                  false,
                  DateFormat()},
                 {QStringLiteral("배정액"), {QStringLiteral("ESTI_WON2")}, wonWord, false, won}};
             for (const TRecordRow &r : PlanRows(1)) rows.push_back(r);
             return static_cast<QWidget *>(RecordGroup(m, QStringLiteral("예산/설계"), rows, page));
         }()});
    // Plans 2 to 4 are the three changes, each with the same seven rows as plan 1.
    AddRecordTab(detailTabs_, QStringLiteral("변경사항"),
                 {RecordGroup(m, QStringLiteral("1차 변경"), PlanRows(2), page),
                  RecordGroup(m, QStringLiteral("2차 변경"), PlanRows(3), page),
                  RecordGroup(m, QStringLiteral("3차 변경"), PlanRows(4), page)});
    // Rows with two fields, such as 하자기간, bind a pair of fields with one word each, in the same
    // order.
    AddRecordTab(
        detailTabs_, QStringLiteral("회계/계획/계약"),
        {RecordGroup(m, QStringLiteral("회계"),
                     {{QStringLiteral("회 계 별"), {QStringLiteral("AC_TYPE")}},
                      {QStringLiteral("장"), {QStringLiteral("AC_JANG")}},
                      {QStringLiteral("관"), {QStringLiteral("AC_GUAN")}},
                      {QStringLiteral("항"), {QStringLiteral("AC_HANG")}},
                      {QStringLiteral("세항"), {QStringLiteral("AC_SHANG")}},
                      {QStringLiteral("목"), {QStringLiteral("AC_MOK")}}},
                     page),
         RecordGroup(m, QStringLiteral("계획"),
                     {{QStringLiteral("공고  방법"), {QStringLiteral("CONT_METH")}},
                      {QStringLiteral("동  승  일"), {QStringLiteral("CONT_FRIE")}},
                      {QStringLiteral("현장설명일"), {QStringLiteral("CONT_EXPL1")}}},
                     page),
         RecordGroup(
             m, QStringLiteral("계약"),
             {{QStringLiteral("종      류"), {QStringLiteral("CONT_TYPE")}},
              {QStringLiteral("예정가격"), {QStringLiteral("CONT_WON1")}, wonWord, false, won},
              {QStringLiteral("낙찰가격"), {QStringLiteral("CONT_WON2")}, wonWord, false, won},
              {QStringLiteral("비     율"),
               {QStringLiteral("CONT_RAT")},
               {QStringLiteral("%")},
               false,
               NumberFormat(2)},
              {QStringLiteral("보      증"), {QStringLiteral("CONT_INSUR1")}},
              {QStringLiteral("금     액"), {QStringLiteral("CONT_WON3")}, wonWord, false, won},
              {QStringLiteral("보증인  1"), {QStringLiteral("CONT_CO1")}},
              {QStringLiteral("보증인  2"), {QStringLiteral("CONT_CO2")}},
              {QStringLiteral("요      청"), {QStringLiteral("CONT_REQU")}},
              {QStringLiteral("설 명 자"), {QStringLiteral("CONT_EXPL2")}},
              {QStringLiteral("견 적 일"), {QStringLiteral("CONT_ESTI")}},
              {QStringLiteral("하자보증금"), {QStringLiteral("CONT_HAJA")}},
              {QStringLiteral("하자기간"),
               {QStringLiteral("CONT_HAJA1"), QStringLiteral("CONT_HAJA2")},
               {QStringLiteral("시작"), QStringLiteral("종료")}},
              {QStringLiteral("하자보증기간"),
               {QStringLiteral("CONT_PRI1"), QStringLiteral("CONT_PRI2")},
               {QStringLiteral("부터"), QStringLiteral("까지")}},
              {QStringLiteral("수 수 료"), {QStringLiteral("CONT_COMM")}}},
             page)});
    AddRecordTab(
        detailTabs_, QStringLiteral("보고및기타"),
        {RecordGroup(m, QStringLiteral("시행자"),
                     {{QStringLiteral("건설부착수보고"), {QStringLiteral("REPORT_1")}},
                      {QStringLiteral("건설부착수설명"), {QStringLiteral("REPORT_DE1")}},
                      {QStringLiteral("건설부준공보고"), {QStringLiteral("REPORT_2")}},
                      {QStringLiteral("건설부준공셜명"), {QStringLiteral("REPORT_DE2")}},
                      {QStringLiteral("해당도공사인계"), {QStringLiteral("REPORT_3")}},
                      {QStringLiteral("해당도공사설명"), {QStringLiteral("REPORT_DE3")}},
                      {QStringLiteral("조달청착공보고"), {QStringLiteral("REPORT_4")}},
                      {QStringLiteral("조달청착공설명"), {QStringLiteral("REPORT_DE4")}},
                      {QStringLiteral("조달청준공보고"), {QStringLiteral("REPORT_5")}},
                      {QStringLiteral("조달청준공설명"), {QStringLiteral("REPORT_DE5")}},
                      {QStringLiteral("계약   번호"), {QStringLiteral("CONT_NUM")}},
                      {QStringLiteral("권유   번호"), {QStringLiteral("CAN_NUM")}},
                      {QStringLiteral("기성   회수"), {QStringLiteral("GISUNG_NUM")}},
                      {QStringLiteral("영업자납세번호"), {QStringLiteral("TAX_NUM")}},
                      {QStringLiteral("비         고"), {QStringLiteral("REMARK2")}}},
                     page),
         RecordGroup(m, QStringLiteral("시행자"),
                     {{QStringLiteral("관  리  청"), {QStringLiteral("OFFICE")}},
                      {QStringLiteral("담당   부서"), {QStringLiteral("DEPARTMENT")}},
                      {QStringLiteral("현장감독 직위(정)"), {QStringLiteral("P_POSITION")}},
                      {QStringLiteral("성명(정)"), {QStringLiteral("P_NAME")}},
                      {QStringLiteral("직위(부)"), {QStringLiteral("BP_POSITION")}},
                      {QStringLiteral("성명(부)"), {QStringLiteral("BP_NAME")}},
                      {QStringLiteral("설계회사"), {QStringLiteral("DESIGN_CO")}},
                      {QStringLiteral("설계담당자"), {QStringLiteral("DESIGN_NAME")}},
                      {QStringLiteral("현장대리인 종      별"), {QStringLiteral("AGENT_ITEM")}},
                      {QStringLiteral("면허  번호"), {QStringLiteral("AGENT_NUM")}},
                      {QStringLiteral("성       명"), {QStringLiteral("AGENT_NAME")}},
                      {QStringLiteral("비      고"), {QStringLiteral("REMARK")}}},
                     page)});
    // The grid gets a fixed width and the tabs take the stretch; the cast relies on the page's
    // layout being a QHBoxLayout.
    page->Grid()->setFixedWidth(250);
    static_cast<QHBoxLayout *>(page->layout())->addWidget(detailTabs_, 1);

    // The levee on STV012 by the row's river, kind and levee serial.
    Locate = [this](const TLocateRequest &r) {
        // The map entity is matched on R_STREAM, F_CODE and S_CODE, so the request's field names
        // are replaced before it goes through the context.
        TLocateRequest onMap = r;
        onMap.Fields = {QStringLiteral("R_STREAM"), QStringLiteral("F_CODE"),
                        QStringLiteral("S_CODE")};
        return LocateThroughContext(this->Context(), onMap);
    };
    Print = [this](const TPrintRequest &r) {
        // Form and query are built fresh for each print; without a data module the query gets no
        // database.
        TVyReportForm form = LeveeWorksForm();
        TVyQuery q(this->Context().Data ? &this->Context().Data->dBase : nullptr);
        q.SetSQL(LeveeWorksSql());
        // The request is applied to the form and the query before the preview runs them.
        ApplyPrintRequest(r, form, q);
        PreviewQueryReport(form, &q, this);
    };
    connect(sketch_, &QToolButton::clicked, this, &TfrmBK7::PrintSketch);
    connect(section_, &QToolButton::clicked, this, [this] { OpenDrawings(false); });
    connect(sitePlan_, &QToolButton::clicked, this, [this] { OpenDrawings(true); });
    resize(980, 640);
}

void TfrmBK7::SetLeveeKeys(const QString &Levee, const QString &River)
{
    // The levee is kept in levee_ and becomes the first record key, the one VBANK_CODE reads.
    levee_ = Levee;
    SetRecordKeys(Levee, {}, {});
    const int at = RiverCodes().indexOf(River);
    // When the combo holds one more entry than there are river codes, its first entry is an extra
    // item and every index shifts by one: codes A, B, C in a four-entry combo put river B at index
    // 2.
    const bool hasAll = RiverCombo()->count() > RiverCodes().size();
    if (at >= 0) {
        // Blocking signals selects the river without the combo emitting its change signals;
        // OpenWithKeys runs the search itself afterwards.
        const QSignalBlocker block(RiverCombo());
        RiverCombo()->setCurrentIndex(hasAll ? at + 1 : at);
    } else if (!River.isEmpty()) {
        SetRecordKeys(Levee, {}, River);  // a river the combo does not list
    }
}

bool TfrmBK7::OpenWithKeys(const QStringList &Keys)
{
    // An empty key list opens nothing and reports no row.
    if (Keys.isEmpty()) return false;
    // The first key is the river; with two or more keys the last one is the levee, and a single
    // key leaves the levee empty.
    SetLeveeKeys(Keys.size() > 1 ? Keys.last() : QString(), Keys.first());
    SearchPage(0, true);
    // True when the search found at least one detail row.
    return Page(0)->Model()->RowCount() > 0;
}

void TfrmBK7::PrintSketch()
{
    const TQueryTableModel &m = *Page(0)->Model();
    // With no current row or no data module, the sketch prints with an empty value set.
    const int row = m.CurrentRow();
    TLocationRow values;
    if (row >= 0 && Context().Data) {
        try {
            TVyQuery q(&Context().Data->dBase);
            q.SetSQL(LeveeSketchSql());
            // The sketch query takes the levee by the row's river and BANK_CODE, not by the detail
            // row's own S_CODE.
            q.SetParam(QStringLiteral("VR_STREAM"), m.StoredValue(row, QStringLiteral("R_STREAM")));
            q.SetParam(QStringLiteral("VS_CODE"), m.StoredValue(row, QStringLiteral("BANK_CODE")));
            q.Open();
            values = LocationRowOf(q);
        } catch (const EVyError &e) {
            ReportError(QString::fromUtf8(e.what()));
            // A failing sketch query reports its error, and nothing is printed.
            return;
        }
        // The water-system and river names come from the hidden grid columns and are added to the
        // values the sketch query gave.
        values.insert(QStringLiteral("수계명"), m.Value(row, QStringLiteral("수계명")).toString());
        values.insert(QStringLiteral("하천명"), m.Value(row, QStringLiteral("하천명")).toString());
    }
    PrintLocationMap(TLocationKind::Bank, this, sketching_, values);
}

void TfrmBK7::OpenDrawings(bool SitePlan)
{
    const TQueryTableModel &m = *Page(0)->Model();
    const int row = m.CurrentRow();
    const QString name = TLeveeDrawingWindow::NameOf(SitePlan);
    TLeveeDrawingWindow *w = nullptr;
    // An open drawing window of the same kind is looked up among the top-level widgets by object
    // name and reused instead of making another.
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t->objectName() == name)
            if (auto *d = dynamic_cast<TLeveeDrawingWindow *>(t)) w = d;
    // created marks a window made by this call, so only such a window is deleted when nothing is
    // listed.
    const bool created = w == nullptr;
    if (created) w = new TLeveeDrawingWindow(Context(), SitePlan, Context().Host);
    bool any = false;
    try {
        // Lists the drawings for the current row's river and the detail's S_CODE; with no current
        // row both keys are empty.
        any = w->List(
            row >= 0 ? m.StoredValue(row, QStringLiteral("R_STREAM")).toString() : QString(),
            row >= 0 ? m.StoredValue(row, QStringLiteral("S_CODE")).toString() : QString());
    } catch (const EVyError &e) {
        // After an error any stays false, so the no-drawings message follows and a new window is
        // dropped.
        ReportError(QString::fromUtf8(e.what()));
    }
    if (!any) {
        ShowWindowInfo(&Context(), QStringLiteral("해당 도면이 없습니다!"));
        if (created) w->deleteLater();
        return;
    }
    // A window that is already visible only has ShowSelected called; a new or hidden one is shown,
    // and either way it is raised.
    if (w->isVisible()) {
        w->ShowSelected();
    } else {
        w->show();
    }
    w->raise();
}

// Registers the factory under frmBK7, the same name the register declaration gives the window,
// with the entry marked Hidden.
USTRAVI_REGISTER_WINDOW_ENTRY([] {
    TWindowEntry e;
    e.Name = QStringLiteral("frmBK7");
    e.Hidden = true;
    e.Factory = [](TWorkContext &c) -> QWidget * { return new TfrmBK7(c); };
    return e;
}())
