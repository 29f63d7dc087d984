/*
 * Builds and runs the hydrology views described by a THydrologyDecl. The constructor lays out the
 * grid, the edits, the optional pages and the buttons from the declaration, and all of them read
 * one TQueryTableModel over query_. The first showEvent opens the query for the current river, and
 * later shows keep the rows already listed. Printing builds the report form from the declaration's
 * ReportColumns, fills the river labels from qryHaCode, lays the document out over query_'s rows
 * and hands it to ShowReport. Locating sends the current row's river and station to the map links
 * for the STV029 layer.
 */
#include "app/registers/hydrology/HydrologyView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

#include "app/shell/database/DM.h"
#include "app/shell/kit/DataEdits.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/state/AppState.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/storage/map/VyGIS.h"
#include "framework/ui/reports/VyReportDocument.h"
#include "framework/ui/reports/VyReportPreview.h"
#include "framework/ui/reports/VyReportRows.h"

namespace {

const double PaperWidthMm = 277;  // A4 landscape inside 10 mm margins
const double RowMm = 6;

// "하천번호 : " and "하 천 명 : " with every river code and name of HACODE.
std::pair<QString, QString> RiverLabels(TDModule &Data)
{
    TVyQuery &q = Data.qryHaCode;
    if (!q.Active()) q.Open();
    QStringList codes, names;
    for (q.First(); !q.Eof(); q.Next()) {
        codes << q.AsString(QStringLiteral("R_STREAM"));
        names << q.AsString(QStringLiteral("NAME"));
    }
    return {QStringLiteral("하천번호 : ") + codes.join(u','),
            QStringLiteral("하 천 명 : ") + names.join(u',')};
}

}  // namespace

// Adds up the column widths; when they exceed 277 mm every width is scaled down by the same
// factor, and the table is centred on the page. Example: the basin view's columns total 40+25+6×30
// = 245 mm, so the scale is 1 and left = (277−245)/2 = 16 mm; a 300 mm total would scale to
// 277/300 ≈ 0.923 and start at 0.
TVyReportForm HydrologyReportForm(const THydrologyDecl &Decl)
{
    TVyReportForm f;
    f.Name = Decl.ReportName;
    f.Caption = Decl.ReportTitle;
    f.Page = {QPageSize::A4, QPageLayout::Landscape, {10, 10, 10, 10}};
    double total = 0;
    bool groups = false;
    for (const auto &c : Decl.ReportColumns) {
        total += c.WidthMm;
        groups = groups || !c.Group.isEmpty();
    }
    const double scale = total > PaperWidthMm ? PaperWidthMm / total : 1.0;
    const double left = (PaperWidthMm - total * scale) / 2;
    // The header band's height is 26 mm for the title and river lines, plus a 6 mm group row only
    // when some column has a group, plus 12 mm for the headings. That gives 44 mm for the grouped
    // hydrology view and 38 mm for the basin view.
    const double headTop = 26, groupMm = groups ? RowMm : 0, headMm = 2 * RowMm;
    auto &head = f.AddBand(TVyBandKind::PageHeader, headTop + groupMm + headMm);
    head.Text(0, 0, PaperWidthMm, 10, Decl.ReportTitle).Size(18).Bold().Centred();
    // The two river lines are named so that printing can fill them through SetText; they start at
    // the table's left edge.
    head.Text(left, 13, PaperWidthMm - left, 5, QString()).Named(QStringLiteral("lblRiverNo"));
    head.Text(left, 19, PaperWidthMm - left, 5, QString()).Named(QStringLiteral("lblRiverName"));
    auto &row = f.AddBand(TVyBandKind::Detail, RowMm);
    double x = left;
    for (size_t i = 0; i < Decl.ReportColumns.size(); ++i) {
        const auto &c = Decl.ReportColumns[i];
        const double w = c.WidthMm * scale;
        // A group heading is drawn once, at the first column of a run of consecutive columns with
        // the same group, and it spans their scaled widths. In the hydrology view that span is
        // 9×11+18 = 117 mm.
        if (!c.Group.isEmpty() && (i == 0 || Decl.ReportColumns[i - 1].Group != c.Group)) {
            double span = 0;
            for (size_t j = i;
                 j < Decl.ReportColumns.size() && Decl.ReportColumns[j].Group == c.Group; ++j)
                span += Decl.ReportColumns[j].WidthMm * scale;
            head.Text(x, headTop, span, groupMm, c.Group).Size(8).Centred();
            head.Frame(x, headTop, span, groupMm);
        }
        // A grouped column's heading sits under the group row with height headMm. An ungrouped
        // column's heading starts at headTop and covers both rows (groupMm+headMm). With no groups
        // groupMm is 0, so both cases are the same.
        const bool under = !c.Group.isEmpty();
        head.Text(x, headTop + groupMm - (under ? 0 : groupMm), w, headMm + (under ? 0 : groupMm),
                  c.Heading)
            .Size(8)
            .Centred();
        head.Frame(x, headTop + groupMm - (under ? 0 : groupMm), w, headMm + (under ? 0 : groupMm));
        // Each value is inset by 0.5 mm on each side of its framed cell and aligned right.
        row.Field(x + 0.5, 0, w - 1, RowMm, c.Field).Size(8).RightAligned();
        row.Frame(x, 0, w, RowMm);
        x += w;
    }
    auto &foot = f.AddBand(TVyBandKind::PageFooter, 8);
    foot.Text(PaperWidthMm - 80, 2, 80, 5, QStringLiteral("작성 일자 : [DATE]")).RightAligned();
    return f;
}

THydrologyView::THydrologyView(TWorkContext &Context, THydrologyDecl Decl, QWidget *Parent)
    : TWorkWindowBase(Context, Decl.Name, Decl.Caption, Parent ? Parent : Context.Host),
      decl_(std::move(Decl)), query_(Context.Data ? &Context.Data->dBase : nullptr)
{
    // Hides every widget the base window put in its top strip, so this view shows only its own
    // buttons.
    for (int i = 0; i < TopStrip()->count(); ++i)
        if (QWidget *w = TopStrip()->itemAt(i)->widget()) w->hide();
    query_.SetSQL(decl_.Sql);
    model_ = new TQueryTableModel(this);
    model_->SetDataModule(Context.Data);
    model_->SetQuery(&query_);
    model_->SetColumns(decl_.Columns);
    // Adds a computed column for the river name: the row's R_STREAM is looked up in qryHa_Basic's
    // R_STREAM and that row's HANAME is shown. The edit further down shows this column.
    model_->SetLookUps({TLookUpField(QStringLiteral("하천명"), QStringLiteral("R_STREAM"),
                                     QStringLiteral("qryHa_Basic"), QStringLiteral("R_STREAM"),
                                     QStringLiteral("HANAME"))});
    grid_ = new TDataGrid(this);
    grid_->setObjectName(QStringLiteral("dbgrdList"));
    grid_->SetQueryModel(model_);
    grid_->OnError = [this](const QString &text) { ReportError(text); };
    // The grid is fixed at 24 px plus the widths of its visible columns, so the right side takes
    // all the rest of the window. Example: the point columns give 24+110+70 = 204, and the window
    // is resized to 204+480 = 684 px wide.
    int gridWidth = 24;
    for (const auto &c : decl_.Columns)
        if (!c.Hidden) gridWidth += c.Width;
    grid_->setFixedWidth(gridWidth);

    auto *body = new QWidget(this);
    auto *layout = new QHBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    auto *right = new QVBoxLayout;
    auto *river = new QHBoxLayout;
    river->addWidget(new QLabel(QStringLiteral("하천코드"), body));
    river->addWidget(new TDbEdit(model_, QStringLiteral("R_STREAM"), {}, body));
    river->addWidget(new QLabel(QStringLiteral("하천명"), body));
    river->addWidget(new TDbEdit(model_, QStringLiteral("하천명"), {}, body));
    right->addLayout(river);
    auto *beside = new QGridLayout;
    std::vector<QGridLayout *> pageGrids;
    if (!decl_.Pages.isEmpty()) {
        pages_ = new QTabWidget(body);
        pages_->setObjectName(QStringLiteral("pgcValues"));
        for (int i = 0; i < decl_.Pages.size(); ++i) {
            auto *page = new QWidget;
            // value(i) gives an empty object name when PageNames has fewer entries than Pages.
            page->setObjectName(decl_.PageNames.value(i));
            pageGrids.push_back(new QGridLayout(page));
            pages_->addTab(page, decl_.Pages[i]);
        }
    }
    // Holds one fill counter per grid: index 0 counts the fields beside the grid (Page −1) and
    // index p+1 counts page p. A field's Page must be −1 or less than the number of Pages.
    std::vector<int> used(pageGrids.size() + 1, 0);
    for (const THydrologyField &f : decl_.Fields) {
        QGridLayout *g = f.Page < 0 ? beside : pageGrids[size_t(f.Page)];
        int &n = used[size_t(f.Page + 1)];
        // Fields fill columns of ten rows each: fields 0–9 go to label and edit columns 0/1, and
        // the eleventh field starts again at row 0 in columns 2/3.
        const int r = n % 10, c = (n / 10) * 2;
        ++n;
        g->addWidget(new QLabel(f.Caption), r, c, Qt::AlignRight);
        auto *edit = new TDbEdit(model_, f.Field, {});
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(edit, r, c + 1);
    }
    right->addLayout(beside);
    if (pages_) right->addWidget(pages_, 1);
    right->addStretch(1);
    layout->addLayout(right, 1);
    SetBody(body);

    print_ = AddToolButton(QStringLiteral("btnPrint"), QStringLiteral(" 대장출력"));
    connect(print_, &QToolButton::clicked, this, &THydrologyView::btnPrintClick);
    if (decl_.Stations) {
        locate_ = AddToolButton(QStringLiteral("spbLocation"), QStringLiteral("위치검색"));
        connect(locate_, &QToolButton::clicked, this, &THydrologyView::spbLocationClick);
    }
    AddCloseButton(QStringLiteral("btnClose"), QStringLiteral("닫기"));
    // By default the laid-out report goes to the preview over this window; callers can replace
    // ShowReport.
    ShowReport = [this](std::shared_ptr<const TVyReportDocument> doc) {
        VyShowReportPreview(std::move(doc), this);
    };
    resize(gridWidth + 480, 440);
}

THydrologyView::~THydrologyView() = default;

// Closes the model before setting the parameter so that reopening runs the query for the new
// river. An empty current river becomes "%", which makes LIKE match every river. On an error the
// model stays closed and the error is reported.
void THydrologyView::OpenQuery()
{
    try {
        model_->Close();
        QString river = Context().State ? Context().State->CurrentRiverCode : QString();
        if (river.isEmpty()) river = QStringLiteral("%");
        query_.SetParam(QStringLiteral("VR_STREAM"), river);
        model_->Open();
    } catch (const EVyError &e) {
        ReportError(QString::fromUtf8(e.what()));
    }
}

void THydrologyView::showEvent(QShowEvent *Event)
{
    TWorkWindowBase::showEvent(Event);
    // Only the first show selects the first page and opens the query; later shows keep the rows
    // and the current position.
    if (shown_) return;
    shown_ = true;
    if (pages_) pages_->setCurrentIndex(0);
    OpenQuery();
}

void THydrologyView::btnPrintClick()
{
    if (model_->RowCount() == 0) {
        ShowWindowInfo(&Context(), QStringLiteral("출력할 내용이 없습니다.!"));
        return;
    }
    // Stay-on-top is dropped while the preview is up so that the preview can come in front. It is
    // restored after the preview, including after a caught error.
    SetStayOnTop(false);
    try {
        auto form = HydrologyReportForm(decl_);
        if (Context().Data) {
            const auto [codes, names] = RiverLabels(*Context().Data);
            form.SetText(QStringLiteral("lblRiverNo"), codes);
            form.SetText(QStringLiteral("lblRiverName"), names);
        }
        // The document's detail rows come from query_ itself, so they are the same rows that are
        // listed in the grid.
        TVyQueryRows rows(query_);
        auto doc = std::make_shared<const TVyReportDocument>(TVyReportDocument::Build(form, &rows));
        if (ShowReport) ShowReport(doc);
    } catch (const EVyError &e) {
        ReportError(QString::fromUtf8(e.what()));
    }
    SetStayOnTop(true);
}

void THydrologyView::spbLocationClick()
{
    TWorkContext &c = Context();
    // Index −1 stands for no map, no layer list or no STV029 layer; each of these, or missing map
    // links, gives the same message.
    const int at =
        c.Map && c.Map->Layers() ? c.Map->Layers()->IndexOfName(QStringLiteral("STV029")) : -1;
    if (at < 0 || !c.Links) {
        ShowWindowInfo(
            &c,
            QStringLiteral("측점 레이어가 지도상에 존재하지 않아 해당위치를 찾을 수 없습니다."));
        return;
    }
    const int row = model_->CurrentRow();
    // With no current row there is nothing to find, and no message is shown.
    if (row < 0) return;
    bool found = false;
    try {
        // The row's own station, in the row's river (the layer holds the
        // stations of every river of the map): its sub-number shows blank
        // for 0, and the layer may keep 0 either as "0" or blank.
        found = c.Links->FlashStationInLayerIndex(at, model_->Text(row, QStringLiteral("R_STREAM")),
                                                  QStringLiteral("ST_BON"), QStringLiteral("ST_BU"),
                                                  model_->Text(row, QStringLiteral("BON")),
                                                  model_->Text(row, QStringLiteral("BU_B")));
    } catch (const EVyError &e) {
        ReportError(QString::fromUtf8(e.what()));
        return;
    }
    // The station layer is only made visible after the station has been found in it.
    if (found)
        c.Links->SetLayerVisible(QStringLiteral("STV029"), true);
    else
        ShowWindowInfo(&c, QStringLiteral("해당 측점이 없습니다!"));
}

void THydrologyView::CloseQueries()
{
    model_->Close();
}
