/*
 * Runs the permit use status register: a declared one-page register lists the APPROVAL rows of the
 * chosen river, and the constructor adds two record tabs bound to that page's model, sketch and
 * picture buttons, and a print handler. The print handler fills the permit register form from its
 * own query, with two lookup fields added for the code columns. PrintSketch fills the sketch
 * form's labels from the current row. OpenPictures reuses or creates the picture window of a kind
 * and lists the current permit's pictures. The last two read the current row of page 0's model and
 * pass empty texts when there is none.
 */
#include "app/registers/permits/PermitUseStatus.h"

#include <QAction>
#include <QGroupBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/registers/common/RecordPanel.h"
#include "app/registers/common/ReportPreview.h"
#include "app/registers/permits/PermitUseStatusForms.h"
#include "app/registers/permits/PermitUseStatusPictures.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/PageView.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/locationprints/LocationPrint.h"
#include "framework/model/core/VyErrors.h"

namespace {

// Declares the single page "tabApp". It shows APPROVAL rows whose R_STREAM matches the river
// parameter, with the river-name lookups, the map locate on STV021 and the row-or-river report.
TRegisterDecl PermitRegister()
{
    TPageDecl p;
    p.Name = QStringLiteral("tabApp");
    p.Caption = QStringLiteral("인허가");
    p.GridName = QStringLiteral("dgrdApp");
    // Int(S_CODE) sorts the serials as numbers, so "10" comes after "9" rather than after "1".
    p.Sql = QStringLiteral(
        "SELECT * FROM APPROVAL WHERE R_STREAM LIKE :VR_STREAM ORDER BY Int(S_CODE)");
    p.Params = {{QStringLiteral("VR_STREAM"), TParamSource::River}};
    p.LookUps = RiverNameLookUps();
    // The operations read the row by these positions.
    p.Columns = {{QStringLiteral("S_CODE"), QStringLiteral("ID"), 40},
                 {QStringLiteral("WORK_CODE"), QStringLiteral("공사명"), 150},
                 HiddenColumn(QStringLiteral("R_STREAM")),
                 HiddenColumn(QStringLiteral("F_CODE")),
                 HiddenColumn(QStringLiteral("S_CODE")),
                 HiddenColumn(QStringLiteral("수계명")),
                 HiddenColumn(QStringLiteral("하천명"))};
    p.Locate = TLocateDecl(QStringLiteral("STV021"), TLocateMethod::SelectByThreeKeys,
                           QStringLiteral("해당 인허가 지역이 없습니다!"));
    // The report name matches the form built by PermitRegisterForm, which the Print handler below
    // previews.
    p.Report = RowOrRiverReport(QStringLiteral("frmQR_CA2_1"));

    TRegisterDecl r;
    r.Name = QStringLiteral("frmCA2");
    r.Caption = QStringLiteral("인허가 사용현황");
    r.Banner = QStringLiteral("인허가 사용현황");
    r.Pages = {p};
    return r;
}

}  // namespace

TfrmCA2::TfrmCA2(TWorkContext &Context) : TRegisterWindow(Context, PermitRegister())
{
    SelectedAction()->setText(QStringLiteral("선택부분"));
    LocateButton()->setToolTip(QStringLiteral(" 위치검색"));
    LocateButton()->setText(QStringLiteral("위치검색"));
    // pictures_ slots 0 to 2 hold kinds 1 to 3. PictureButton(Kind) and the connect loop below
    // both subtract one, so the button order here must match TPermitPictureWindow's kind
    // numbering.
    sketch_ = AddToolButton(QStringLiteral("btnMapPrint"), QStringLiteral("약도생성"));
    pictures_[0] = AddToolButton(QStringLiteral("btnYoung"), QStringLiteral("영구점용"));
    pictures_[1] = AddToolButton(QStringLiteral("btnTemp"), QStringLiteral("일시점용"));
    pictures_[2] = AddToolButton(QStringLiteral("btnUse"), QStringLiteral("용지도"));
    CloseButton()->setObjectName(QStringLiteral("btnExit"));

    TPageView *page = Page(0);
    TQueryTableModel *m = page->Model();
    recordTabs_ = new QTabWidget(page);
    recordTabs_->setObjectName(QStringLiteral("pgcApp"));
    // One date format object is shared by every date field on both tabs.
    const TDisplayFormat d = DateFormat();
    AddRecordTab(
        recordTabs_, QStringLiteral("점용및위치"),
        {RecordGroup(m, {},
                     {{QStringLiteral("허가일"), {QStringLiteral("PER_DATE")}, {}, false, d},
                      {QStringLiteral("허가번호"), {QStringLiteral("PER_NO")}},
                      {QStringLiteral("피허가자명"), {QStringLiteral("APP_PERSON")}},
                      {QStringLiteral("피허가자주소"), {QStringLiteral("APP_ADDRESS")}},
                      {QStringLiteral("착공일"), {QStringLiteral("START_DATE")}, {}, false, d},
                      {QStringLiteral("준공일"), {QStringLiteral("END_DATE")}, {}, false, d},
                      {QStringLiteral("점용목적"), {QStringLiteral("PER_OBJECT")}},
                      {QStringLiteral("점용내역"), {QStringLiteral("PER_DETAIL")}},
                      {QStringLiteral("점용면적"),
                       {QStringLiteral("PER_AREA")},
                       {},
                       false,
                       NumberFormat(2, true)},
                      {QStringLiteral("영구점용여부"), {QStringLiteral("ENDLESS_OX")}}},
                     page),
         RecordGroup(m, QStringLiteral("주요공정,공작물내역"),
                     {{{}, {QStringLiteral("DETAIL")}, {}, true}}, page)});
    AddRecordTab(
        recordTabs_, QStringLiteral("일자및기간"),
        {RecordGroup(
             m, {},
             {{QStringLiteral("비관리청유무"), {QStringLiteral("OFFICE_OX")}},
              {QStringLiteral("신청번호"), {QStringLiteral("APP_NO")}},
              {QStringLiteral("허가시작일"), {QStringLiteral("PER_START")}, {}, false, d},
              {QStringLiteral("허가만료일"), {QStringLiteral("PER_END")}, {}, false, d},
              {QStringLiteral("인수량(초)"), {QStringLiteral("IN_Q")}, {}, false, NumberFormat(2)},
              {QStringLiteral("주수량(초)"), {QStringLiteral("OUT_Q")}, {}, false, NumberFormat(2)},
              {QStringLiteral("관리청"), {QStringLiteral("OFFICE")}},
              {QStringLiteral("신청일자"), {QStringLiteral("APP_DATE")}, {}, false, d},
              {QStringLiteral("허가송부일자"), {QStringLiteral("PERMIT_SEND_DATE")}, {}, false, d},
              {QStringLiteral("고시번호"), {QStringLiteral("GOSI_NUM")}},
              {QStringLiteral("고시일"), {QStringLiteral("GOSI_DATE")}, {}, false, d}},
             page),
         RecordGroup(m, QStringLiteral(" 공사기간 "),
                     {{QStringLiteral("시  작"), {QStringLiteral("WORK_STAR")}, {}, false, d},
                      {QStringLiteral("완  공"), {QStringLiteral("WORK_FINI")}, {}, false, d}},
                     page),
         RecordGroup(m, QStringLiteral("비  고"), {{{}, {QStringLiteral("REMARK")}, {}, true}},
                     page)});
    // The grid keeps a fixed width, and the tabs take the rest through stretch factor 1. The cast
    // requires the page's layout to be a QHBoxLayout.
    page->Grid()->setFixedWidth(230);
    static_cast<QHBoxLayout *>(page->layout())->addWidget(recordTabs_, 1);

    // The handler builds a fresh form and a query on the data module's database, or on no database
    // when the context has none. ApplyPrintRequest narrows both to the row or the river. The local
    // model then maps ENDLESS_OX and OFFICE_OX through qryEnd_Code and qryOffice_Code into the
    // lookup fields "점용유무Code" and "관리청유무Code".
    Print = [this](const TPrintRequest &r) {
        TVyReportForm form = PermitRegisterForm();
        TVyQuery q(this->Context().Data ? &this->Context().Data->dBase : nullptr);
        q.SetSQL(PermitRegisterSql());
        ApplyPrintRequest(r, form, q);
        TQueryTableModel rows;
        rows.SetDataModule(this->Context().Data);
        rows.SetLookUps({{QStringLiteral("점용유무Code"), QStringLiteral("ENDLESS_OX"),
                          QStringLiteral("qryEnd_Code")},
                         {QStringLiteral("관리청유무Code"), QStringLiteral("OFFICE_OX"),
                          QStringLiteral("qryOffice_Code")}});
        rows.SetQuery(&q);
        rows.Open();
        QStringList fields = rows.FieldNames();
        // The lookup fields are appended to the field list so that the form's cells of the same
        // names receive values.
        fields << QStringLiteral("점용유무Code") << QStringLiteral("관리청유무Code");
        PreviewModelReport(form, rows, fields, this);
        // The model points at the local query q, so it is closed here, before both go out of
        // scope.
        rows.Close();
    };
    connect(sketch_, &QToolButton::clicked, this, &TfrmCA2::PrintSketch);
    // k is captured by value, so each button opens its own kind (1, 2 or 3).
    for (int k = 1; k <= 3; ++k)
        connect(pictures_[k - 1], &QToolButton::clicked, this, [this, k] { OpenPictures(k); });
    resize(860, 600);
}

void TfrmCA2::PrintSketch()
{
    const TQueryTableModel &m = *Page(0)->Model();
    const int row = m.CurrentRow();
    // With no current row, every label gets an empty text. Values use the default display format,
    // not the date format of the record tabs.
    const auto text = [&m, row](const char *field) {
        return row < 0 ? QString() : m.Text(row, QString::fromUtf8(field), TDisplayFormat{});
    };
    // Each pair maps a label of PermitSketchForm to the column whose text fills it.
    const QList<QPair<const char *, const char *>> labels = {
        {"lblLicenseNum", "APP_NO"}, {"lblStreamName", "수계명"},  {"lblRiverName", "하천명"},
        {"lblObject", "PER_OBJECT"}, {"lblContent", "PER_DETAIL"}, {"lblStart", "PER_START"},
        {"lblLast", "PER_END"},      {"lblName", "WORK_CODE"}};
    PrintLocationForm(this, sketching_, [&](const QString &image) {
        TVyReportForm form = PermitSketchForm();
        for (const auto &[label, field] : labels)
            form.SetText(QString::fromLatin1(label), text(field));
        // "imgApp" is the image element that PermitSketchForm places under its label blocks.
        form.SetText(QStringLiteral("imgApp"), image);
        return form;
    });
}

// Scans the top-level widgets for a TPermitPictureWindow carrying the kind's name; if several
// match, the last one found is used. Otherwise a new window is created on the context's host. The
// current permit's R_STREAM and S_CODE are listed, or empty strings when there is no current row.
// A listing error is reported, but the window is still shown and raised.
TPermitPictureWindow *TfrmCA2::OpenPictures(int Kind)
{
    const TQueryTableModel &m = *Page(0)->Model();
    const int row = m.CurrentRow();
    const QString name = TPermitPictureWindow::NameOf(Kind);
    TPermitPictureWindow *w = nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t->objectName() == name)
            if (auto *p = dynamic_cast<TPermitPictureWindow *>(t)) w = p;
    if (!w) w = new TPermitPictureWindow(Context(), Kind, Context().Host);
    try {
        w->List(row >= 0 ? m.StoredValue(row, QStringLiteral("R_STREAM")).toString() : QString(),
                row >= 0 ? m.StoredValue(row, QStringLiteral("S_CODE")).toString() : QString());
    } catch (const EVyError &e) {
        ReportError(QString::fromUtf8(e.what()));
    }
    w->show();
    w->raise();
    return w;
}

// Makes the register openable under the name "frmCA2".
USTRAVI_REGISTER_WINDOW("frmCA2", [](TWorkContext &c) -> QWidget * { return new TfrmCA2(c); })
