/*
 * Searches permit records three ways, one per tab. The first searches by a period of permit or
 * construction dates, the second by expiry within a horizon from a reference date, and the third
 * by a flag item with a condition and a sort. Each tab owns a query, a model and a grid at the
 * same index, and SearchClick picks the search by the current tab index. So tab order, queries_,
 * models_ and grids_ must stay aligned. The PermitSearchSql functions build the SQL from widget
 * indexes and river_, which the river combo and a locate both set.
 */
#include "app/registers/permits/PermitSearchAttr.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/registers/permits/PermitSearchSql.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/SpreadsheetExport.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/maplinks/MapLinks.h"
#include "framework/model/core/VyErrors.h"

namespace {

// Shown whenever applying or opening a page's query throws.
const char *const kWrongInput = "데이터 입력이 잘못되었습니다!";

// Only the item-search page (Flags true) adds the two flag columns. R_STREAM is always last and
// hidden: LocateClick uses it, and exports leave it out.
std::vector<TGridColumn> ResultColumns(bool Flags)
{
    std::vector<TGridColumn> c = {{QStringLiteral("일련번호"), QStringLiteral("일련번호"), 60},
                                  {QStringLiteral("하천명"), QStringLiteral("하천명"), 70},
                                  {QStringLiteral("신청번호"), QStringLiteral("신청번호"), 80},
                                  {QStringLiteral("허가일"), QStringLiteral("허가일"), 80},
                                  {QStringLiteral("허가번호"), QStringLiteral("허가번호"), 80},
                                  {QStringLiteral("공사명"), QStringLiteral("공사명"), 90},
                                  {QStringLiteral("피허가자명"), QStringLiteral("피허가자명"), 80},
                                  {QStringLiteral("허가시작일"), QStringLiteral("허가시작일"), 80},
                                  {QStringLiteral("허가만료일"), QStringLiteral("허가만료일"), 80},
                                  {QStringLiteral("착공일"), QStringLiteral("착공일"), 80},
                                  {QStringLiteral("준공일"), QStringLiteral("준공일"), 80}};
    if (Flags) {
        c.push_back({QStringLiteral("영구점용"), QStringLiteral("영구점용"), 60});
        c.push_back({QStringLiteral("비관리청"), QStringLiteral("비관리청"), 60});
    }
    c.push_back(HiddenColumn(QStringLiteral("R_STREAM")));
    return c;
}

QComboBox *NumberBox(QWidget *Parent, const QString &Name, int Count)
{
    auto *b = new QComboBox(Parent);
    b->setObjectName(Name);
    for (int i = 1; i <= Count; ++i) b->addItem(QString::number(i));
    // No item is selected at first, so the searches can tell an unchosen month or day by index -1.
    b->setCurrentIndex(-1);
    return b;
}

QLineEdit *YearEdit(QWidget *Parent, const QString &Name)
{
    auto *e = new QLineEdit(Parent);
    e->setObjectName(Name);
    e->setMaxLength(4);
    e->setFixedWidth(50);
    return e;
}

// A row of year, month and day boxes with their captions.
QHBoxLayout *DateRow(QLineEdit *Year, QComboBox *Month, QComboBox *Day, const QString &DayCaption)
{
    auto *row = new QHBoxLayout;
    // The labels are parented to the year edit's parent, so the edit must already have one, and
    // all three boxes belong on that same page.
    QWidget *parent = Year->parentWidget();
    row->addWidget(Year);
    row->addWidget(new QLabel(QStringLiteral("년"), parent));
    row->addWidget(Month);
    row->addWidget(new QLabel(QStringLiteral("월"), parent));
    row->addWidget(Day);
    row->addWidget(new QLabel(DayCaption, parent));
    row->addStretch(1);
    return row;
}

}  // namespace

TfrmCA1_1::TfrmCA1_1(TWorkContext &Context)
    : TAnalysisWindow(Context, QStringLiteral("frmCA1_1"), QStringLiteral("인허가 속성검색"))
{
    HideRiverChoice();
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("검색할 내용의 테이블을 선택하세요!"), body));
    cbxTable = new QComboBox(body);
    cbxTable->setObjectName(QStringLiteral("cbxTable"));
    cbxTable->addItems({QStringLiteral("인허가"), QStringLiteral("인허가연장")});
    top->addWidget(cbxTable);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("하 천 선 택"), body));
    ComboBox1 = new QComboBox(body);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(120);
    top->addWidget(ComboBox1);
    top->addStretch(1);
    layout->addLayout(top);

    PageCtrl = new QTabWidget(body);
    PageCtrl->setObjectName(QStringLiteral("PageCtrl"));
    const QStringList pageNames = {QStringLiteral("tshtPerior"), QStringLiteral("tshtPerEnd"),
                                   QStringLiteral("tshtSearch")};
    const QStringList gridNames = {QStringLiteral("dgrdPer"), QStringLiteral("dgrdAppE"),
                                   QStringLiteral("dgrdSearch")};
    QWidget *pages[3];
    QVBoxLayout *pageLayouts[3];
    // Three pages whose index matches the tab index and the index into queries_, models_ and
    // grids_.
    for (int p = 0; p < 3; ++p) {
        pages[p] = new QWidget(PageCtrl);
        pages[p]->setObjectName(pageNames[p]);
        pageLayouts[p] = new QVBoxLayout(pages[p]);
    }

    // 기간별 검색
    {
        QWidget *pg = pages[0];
        auto *group = new QGroupBox(QStringLiteral("기간 선택"), pg);
        auto *gl = new QHBoxLayout(group);
        rbtnPer = new QRadioButton(QStringLiteral("허가기간"), group);
        rbtnPer->setObjectName(QStringLiteral("rbtnPer"));
        rbtnPer->setChecked(true);
        rbtnCon = new QRadioButton(QStringLiteral("공사기간"), group);
        rbtnCon->setObjectName(QStringLiteral("rbtnCon"));
        gl->addWidget(rbtnPer);
        gl->addWidget(rbtnCon);
        auto *dates = new QVBoxLayout;
        edtYearSP = YearEdit(pg, QStringLiteral("edtYearSP"));
        cbxMonthSP = NumberBox(pg, QStringLiteral("cbxMonthSP"), 12);
        cbxDaySP = NumberBox(pg, QStringLiteral("cbxDaySP"), 31);
        edtYearEP = YearEdit(pg, QStringLiteral("edtYearEP"));
        cbxMonthEP = NumberBox(pg, QStringLiteral("cbxMonthEP"), 12);
        cbxDayEP = NumberBox(pg, QStringLiteral("cbxDayEP"), 31);
        dates->addLayout(DateRow(edtYearSP, cbxMonthSP, cbxDaySP, QStringLiteral("일 부터")));
        dates->addLayout(DateRow(edtYearEP, cbxMonthEP, cbxDayEP, QStringLiteral("일 까지")));
        auto *row = new QHBoxLayout;
        row->addWidget(group);
        row->addLayout(dates, 1);
        pageLayouts[0]->addLayout(row);
    }
    // 만료 검토
    {
        QWidget *pg = pages[1];
        auto *group = new QGroupBox(QStringLiteral("기간 선택"), pg);
        auto *gl = new QHBoxLayout(group);
        rbtnPerE = new QRadioButton(QStringLiteral("허가기간"), group);
        rbtnPerE->setObjectName(QStringLiteral("rbtnPerE"));
        rbtnPerE->setChecked(true);
        rbtnConE = new QRadioButton(QStringLiteral("공사기간"), group);
        rbtnConE->setObjectName(QStringLiteral("rbtnConE"));
        gl->addWidget(rbtnPerE);
        gl->addWidget(rbtnConE);
        edtYearC = YearEdit(pg, QStringLiteral("edtYearC"));
        cbxMonthC = NumberBox(pg, QStringLiteral("cbxMonthC"), 12);
        cbxDayC = NumberBox(pg, QStringLiteral("cbxDayC"), 31);
        auto *dates = new QVBoxLayout;
        auto *ref = new QHBoxLayout;
        ref->addWidget(new QLabel(QStringLiteral("기준일"), pg));
        ref->addLayout(DateRow(edtYearC, cbxMonthC, cbxDayC, QStringLiteral("일 부터")));
        dates->addLayout(ref);
        auto *horizon = new QHBoxLayout;
        horizon->addWidget(new QLabel(QStringLiteral("만료종료기간"), pg));
        cbxMonthCP = new QComboBox(pg);
        cbxMonthCP->setObjectName(QStringLiteral("cbxMonthCP"));
        cbxMonthCP->addItems({QStringLiteral("1개월"), QStringLiteral("2개월"),
                              QStringLiteral("3개월"), QStringLiteral("6개월"),
                              QStringLiteral("12개월")});
        // Starts unselected so that ExpirySearch asks for a horizon; its index goes to
        // ExpiryHorizonDays.
        cbxMonthCP->setCurrentIndex(-1);
        horizon->addWidget(cbxMonthCP);
        horizon->addStretch(1);
        dates->addLayout(horizon);
        auto *row = new QHBoxLayout;
        row->addWidget(group);
        row->addLayout(dates, 1);
        pageLayouts[1]->addLayout(row);
    }
    // 항목별 조회
    {
        QWidget *pg = pages[2];
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("찾을 항목"), pg));
        cbxSearch = new QComboBox(pg);
        cbxSearch->setObjectName(QStringLiteral("cbxSearch"));
        // Index 1 picks the management flag and any other index the permanent-use flag;
        // SearchItemChange fills the conditions to match.
        cbxSearch->addItems({QStringLiteral("영구점용유무"), QStringLiteral("비관리청유무")});
        row->addWidget(cbxSearch);
        row->addWidget(new QLabel(QStringLiteral("찾을 조건"), pg));
        cbxCondition = new QComboBox(pg);
        cbxCondition->setObjectName(QStringLiteral("cbxCondition"));
        row->addWidget(cbxCondition);
        row->addWidget(new QLabel(QStringLiteral("정렬 조건"), pg));
        cbxSort = new QComboBox(pg);
        cbxSort->setObjectName(QStringLiteral("cbxSort"));
        cbxSort->addItems({QStringLiteral("허가일"), QStringLiteral("착공일"),
                           QStringLiteral("준공일"), QStringLiteral("허가시작일"),
                           QStringLiteral("허가만료일")});
        row->addWidget(cbxSort);
        row->addStretch(1);
        pageLayouts[2]->addLayout(row);
    }
    for (int p = 0; p < 3; ++p) {
        // Queries get a database only when the context has data; each model reads its own query,
        // and only page 2's columns include the flags.
        if (Context.Data) queries_[p].SetDatabase(&Context.Data->dBase);
        models_[p] = new TQueryTableModel(this);
        models_[p]->SetDataModule(Context.Data);
        models_[p]->SetQuery(&queries_[p]);
        models_[p]->SetColumns(ResultColumns(p == 2));
        grids_[p] = new TDataGrid(pages[p]);
        grids_[p]->setObjectName(gridNames[p]);
        grids_[p]->SetQueryModel(models_[p]);
        grids_[p]->ApplyColumns();
        grids_[p]->OnError = [this](const QString &t) { Error(t); };
        // Double-clicking a row locates the current row of the current tab's model.
        grids_[p]->OnRowDoubleClick = [this](int) { LocateClick(); };
        pageLayouts[p]->addWidget(grids_[p], 1);
    }
    PageCtrl->addTab(pages[0], QStringLiteral("기간별 검색"));
    PageCtrl->addTab(pages[1], QStringLiteral("만료 검토"));
    PageCtrl->addTab(pages[2], QStringLiteral("항목별 조회"));
    layout->addWidget(PageCtrl, 1);
    SetBody(body);

    QToolButton *btnSearch = AddToolButton(QStringLiteral("btnSearch"), QStringLiteral("검색"));
    QToolButton *btnExcel = AddToolButton(QStringLiteral("btnExcel"), QStringLiteral("Excel"));
    QToolButton *btnObjSearch =
        AddToolButton(QStringLiteral("btnObjSearch"), QStringLiteral(" 위치검색"));
    AddCloseButton(QStringLiteral("btnClose"), QStringLiteral("종료"));
    connect(btnSearch, &QToolButton::clicked, this, [this] { SearchClick(); });
    connect(btnExcel, &QToolButton::clicked, this, [this] { ExcelClick(); });
    connect(btnObjSearch, &QToolButton::clicked, this, [this] { LocateClick(); });
    // activated fires only on a user's choice; the day box is then rebuilt for that month.
    connect(cbxMonthSP, &QComboBox::activated, this, [this] { FillDays(cbxMonthSP, cbxDaySP); });
    connect(cbxMonthEP, &QComboBox::activated, this, [this] { FillDays(cbxMonthEP, cbxDayEP); });
    connect(cbxMonthC, &QComboBox::activated, this, [this] { FillDays(cbxMonthC, cbxDayC); });
    connect(cbxSearch, &QComboBox::currentIndexChanged, this, [this] { SearchItemChange(); });
    // riverCodes_ and the combo's names are parallel lists, so index i gives the code; an index
    // outside them clears river_.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) {
        river_ = i >= 0 && i < riverCodes_.size() ? riverCodes_[i] : QString();
    });

    // The rivers of the open map, the first chosen.
    QStringList names;
    // Rivers are loaded only with a connected database; on error the message is shown and the
    // combo gets whatever names were loaded.
    if (Context.Data && Context.Data->dBase.Connected()) {
        try {
            Context.Data->LoadRiverLists(riverCodes_, names);
        } catch (const EVyError &e) {
            Error(QString::fromUtf8(e.what()));
        }
    }
    ComboBox1->addItems(names);
    ComboBox1->setCurrentIndex(names.isEmpty() ? -1 : 0);
    // river_ starts as the first code, or empty when no river was loaded.
    river_ = riverCodes_.value(0);
    // Called once by hand, since cbxSearch received its items before its signal was connected.
    SearchItemChange();
    cbxSort->setCurrentIndex(0);
    PageCtrl->setCurrentIndex(0);
    resize(760, 460);
}

TQueryTableModel *TfrmCA1_1::PageModel(int Page) const
{
    // An out-of-range page gives null, which ExcelClick treats as nothing to export.
    return Page >= 0 && Page < 3 ? models_[Page] : nullptr;
}

void TfrmCA1_1::CloseQueries()
{
    for (TQueryTableModel *m : models_) m->Close();
}

void TfrmCA1_1::FillDays(QComboBox *MonthBox, QComboBox *DayBox)
{
    // The day box is rebuilt to the month's day count and left unselected, so the day must be
    // chosen again after every month change.
    const int days = DaysOfMonth(MonthBox->currentText().toInt());
    DayBox->clear();
    for (int d = 1; d <= days; ++d) DayBox->addItem(QString::number(d));
    DayBox->setCurrentIndex(-1);
}

void TfrmCA1_1::SearchItemChange()
{
    cbxCondition->clear();
    // ItemSearchSql receives condition indexes as they are: 0 is always 전체, and 1 and 2 are the
    // two values of the chosen item.
    if (cbxSearch->currentIndex() == 1)
        cbxCondition->addItems(
            {QStringLiteral("전체"), QStringLiteral("관리"), QStringLiteral("비관리")});
    else
        cbxCondition->addItems(
            {QStringLiteral("전체"), QStringLiteral("영구"), QStringLiteral("비영구")});
    cbxCondition->setCurrentIndex(0);
}

void TfrmCA1_1::SearchClick()
{
    // Tab 0 runs the period search, tab 1 the expiry search, and any other index the item search.
    switch (PageCtrl->currentIndex()) {
    case 0: PeriodSearch(); break;
    case 1: ExpirySearch(); break;
    default: ItemSearch(); break;
    }
}

void TfrmCA1_1::OpenPage(int Page, const TPermitSql &Sql)
{
    try {
        // The model is closed before the SQL changes and closed again on failure, so a bad query
        // leaves the page closed rather than showing the previous result.
        models_[Page]->Close();
        Sql.ApplyTo(queries_[Page]);
        models_[Page]->Open();
    } catch (const EVyError &) {
        models_[Page]->Close();
        Info(QString::fromUtf8(kWrongInput));
    }
}

void TfrmCA1_1::PeriodSearch()
{
    // Checks run in order and only the first missing value is reported, so an empty start year is
    // reported before a missing end month. A year of '99' passes the empty test but fails the
    // four-digit one.
    const struct {
        bool Missing;
        const char *Message;
    } checks[] = {
        {edtYearSP->text().isEmpty(), "시작년도를 입력하세요!"},
        {cbxMonthSP->currentIndex() < 0, "시작월을 입력하세요!"},
        {cbxDaySP->currentIndex() < 0, "시작일자를 입력하세요!"},
        {edtYearEP->text().isEmpty(), "만료년도를 입력하세요!"},
        {cbxMonthEP->currentIndex() < 0, "만료월을 입력하세요!"},
        {cbxDayEP->currentIndex() < 0, "만료일자를 입력하세요!"},
        {edtYearSP->text().trimmed().size() != 4 || edtYearEP->text().trimmed().size() != 4,
         "년도는 4자리로 입력하세요!"}};
    for (const auto &c : checks)
        if (c.Missing) {
            Info(QString::fromUtf8(c.Message));
            return;
        }
    QString error;
    const QDate from =
        EnteredDate(edtYearSP->text(), cbxMonthSP->currentText(), cbxDaySP->currentText(), error);
    // An invalid date stops the search with EnteredDate's message; the end date is read only when
    // the start date is valid.
    if (!from.isValid()) return Error(error);
    const QDate to =
        EnteredDate(edtYearEP->text(), cbxMonthEP->currentText(), cbxDayEP->currentText(), error);
    if (!to.isValid()) return Error(error);
    // cbxTable index 0 searches 인허가 and index 1 인허가연장; rbtnCon chooses construction dates instead
    // of permit dates.
    OpenPage(0, PeriodSearchSql(cbxTable->currentIndex(), rbtnCon->isChecked(), river_, from, to));
}

void TfrmCA1_1::ExpirySearch()
{
    const struct {
        bool Missing;
        const char *Message;
    } checks[] = {{edtYearC->text().isEmpty(), "년도를 입력하세요!"},
                  {cbxMonthC->currentIndex() < 0, "월을 입력하세요!"},
                  {cbxDayC->currentIndex() < 0, "일자를 입력하세요!"},
                  {cbxMonthCP->currentIndex() < 0, "만료종료기간을 선택하세요!"}};
    for (const auto &c : checks)
        if (c.Missing) {
            Info(QString::fromUtf8(c.Message));
            return;
        }
    QString error;
    const QDate ref =
        EnteredDate(edtYearC->text(), cbxMonthC->currentText(), cbxDayC->currentText(), error);
    if (!ref.isValid()) return Error(error);
    // The horizon index, from 0 for 1개월 up to 4 for 12개월, is turned into days by
    // ExpiryHorizonDays.
    OpenPage(1, ExpirySearchSql(cbxTable->currentIndex(), rbtnConE->isChecked(), river_, ref,
                                ExpiryHorizonDays(cbxMonthCP->currentIndex())));
}

void TfrmCA1_1::ItemSearch()
{
    // No checks here: each combo used always has a selection, set by addItems, the constructor or
    // SearchItemChange.
    OpenPage(2, ItemSearchSql(cbxTable->currentIndex(), cbxSearch->currentIndex(),
                              cbxCondition->currentIndex(), cbxSort->currentIndex(), river_));
}

void TfrmCA1_1::ExcelClick()
{
    const int page = PageCtrl->currentIndex();
    const TQueryTableModel *m = PageModel(page);
    // A page never searched, or closed by a failed search, has nothing to export.
    if (!m || !m->Active()) {
        Info(QString::fromUtf8(SNothingToExport));
        return;
    }
    static const QStringList sheets = {QStringLiteral("기간별검색"), QStringLiteral("만료검토"),
                                       QStringLiteral("항목별조회")};
    // The result columns as the grid shows them, without the river code.
    QStringList headers;
    // Page 2 exports 13 columns and the other pages 11.
    for (const TGridColumn &c : ResultColumns(page == 2))
        if (!c.Hidden) headers << c.Field;
    // The sheet is named after the tab, and the rows are read from the model by the same header
    // fields.
    ExportToSpreadsheet(Context(), {sheets.value(page), QString(), headers},
                        ModelRows(*m, headers));
}

void TfrmCA1_1::LocateClick()
{
    // The window is minimized while locating and restored on every outcome except a found area.
    showMinimized();
    const int page = PageCtrl->currentIndex();
    TQueryTableModel *m = models_[page];
    // With rows but no current row the first row is used; an inactive or empty model gives -1.
    const int row = m->Active() && m->RowCount() > 0 ? std::max(0, m->CurrentRow()) : -1;
    bool found = false;
    try {
        if (row >= 0 && Context().Links) {
            const QString serial = m->StoredValue(row, QStringLiteral("일련번호")).toString();
            // river_ takes the located row's river, which later searches also use.
            river_ = m->StoredValue(row, QStringLiteral("R_STREAM")).toString();
            // STV021 objects are matched on R_STREAM and S_CODE against the row's river and
            // serial.
            found = Context().Links->SelectByTwoKeys(QStringLiteral("STV021"),
                                                     QStringLiteral("R_STREAM"),
                                                     QStringLiteral("S_CODE"), river_, serial);
            if (!found) {
                Info(QStringLiteral("해당 인허가 지역이 없습니다!"));
                showNormal();
            }
            return;
        }
    } catch (const std::exception &e) {
        // A table that cannot be read is told as such, not as no permit area.
        Error(QString::fromUtf8(e.what()));
        showNormal();
        return;
    }
    // Reached when there is no row or no map links.
    Info(QStringLiteral("검색된 인허가 지역이 없습니다."));
    showNormal();
}

USTRAVI_REGISTER_WINDOW("frmCA1_1", [](TWorkContext &c) -> QWidget * { return new TfrmCA1_1(c); })
