/*
 * Sets up the window shared by the levee analyses and runs the common steps of a computation. A
 * concrete window calls BeginCompute to check the map and turn the two station edits into the
 * integer range R0..R1, sets its own query parameters, calls OpenResult to run query_ through
 * model_ into the grid, then MeasureRows to read the river's station pieces into pieces_ and
 * measure each row. RangeDistance reads the same pieces_, so it belongs after MeasureRows;
 * ZoomToRange and Export work on the range and on the rows already open.
 */
#include "app/registers/analyses/LeveeAnalysis.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

#include "app/registers/analyses/AnalysisChart.h"
#include "app/registers/analyses/KeyFilter.h"
#include "app/shell/common/CommonFunctions.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/SpreadsheetExport.h"
#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/database/DM.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/state/AppState.h"
#include "framework/model/core/VyErrors.h"
#include "framework/storage/map/VyGIS.h"

// For MaxStation 25 the text reads "최대 측점지점은 25입니다. 25이하의 측점을 선택해주세요".
QString AbovePlanMessage(int MaxStation)
{
    const QString m = QString::number(MaxStation);
    return QStringLiteral("최대 측점지점은 ") + m + QStringLiteral("입니다. ") + m +
           QStringLiteral("이하의 측점을 선택해주세요");
}

// Each column goes through NZ (null to '0'), VAL and INT, and the sub part is divided by 1000:
// main "12" with sub "350" gives 12 + 350 / 1000 = 12.35.
QString StationSql(const QString &MainColumn, const QString &SubColumn)
{
    return QStringLiteral("(INT(VAL(NZ(%1, '0'))) + INT(VAL(NZ(%2, '0'))) / 1000)")
        .arg(MainColumn, SubColumn);
}

// With s and e the row's start and end stations, the first three clauses keep a row whose start
// lies at or above its end and which covers the range or has one end in it (R0 3, R1 7, s 8, e 5
// matches the second); the last keeps any row with s <= R1 and e >= R0. The :R0 and :R1 parameters
// are bound in OpenResult.
QString StationCondition(const QString &Prefix)
{
    const QString s =
        StationSql(Prefix + QStringLiteral("ST_S1"), Prefix + QStringLiteral("ST_S2"));
    const QString e =
        StationSql(Prefix + QStringLiteral("ST_E1"), Prefix + QStringLiteral("ST_E2"));
    return QStringLiteral(
               "((%1 >= :R1 AND %2 <= :R0) OR (%1 >= :R1 AND %2 <= :R1 AND %2 >= :R0) "
               "OR (%1 <= :R1 AND %1 >= :R0 AND %2 <= :R0) OR (%1 <= :R1 AND %2 >= :R0))")
        .arg(s, e);
}

// query_ gets the data module's database only when the context has one; without it BeginCompute
// stops before any query runs.
TLeveeAnalysis::TLeveeAnalysis(TWorkContext &Context, const QString &Name, const QString &Caption,
                               const QString &Banner)
    : TWorkWindowBase(Context, Name, Caption, Context.Host),
      query_(Context.Data ? &Context.Data->dBase : nullptr)
{
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *banner = new QLabel(Banner, body);
    banner->setObjectName(QStringLiteral("lblBanner"));
    banner->setFrameShape(QFrame::Panel);
    banner->setFrameShadow(QFrame::Sunken);
    layout->addWidget(banner);

    criteria_ = new QHBoxLayout;
    criteria_->addWidget(new QLabel(QStringLiteral("시점"), body));
    start_ = new QLineEdit(body);
    start_->setObjectName(QStringLiteral("edtStart"));
    start_->setMaximumWidth(60);
    criteria_->addWidget(start_);
    criteria_->addWidget(new QLabel(QStringLiteral("종점"), body));
    end_ = new QLineEdit(body);
    end_->setObjectName(QStringLiteral("edtEnd"));
    end_->setMaximumWidth(60);
    criteria_->addWidget(end_);
    // Both station edits take only what DigitKeyFilter lets through.
    for (QLineEdit *e : {start_, end_}) InstallKeyFilter(*e, DigitKeyFilter);
    layout->addLayout(criteria_);

    auto *middle = new QHBoxLayout;
    results_ = new QGridLayout;
    results_->setHorizontalSpacing(4);
    results_->setVerticalSpacing(2);
    middle->addLayout(results_);
    auto *chartSide = new QVBoxLayout;
    graph_ = new QComboBox(body);
    graph_->setObjectName(QStringLiteral("cbxGraph"));
    chartSide->addWidget(graph_);
    chart_ = new TAnalysisChart(body);
    chart_->setObjectName(QStringLiteral("Chart"));
    chart_->setMinimumSize(300, 220);
    chartSide->addWidget(chart_, 1);
    middle->addLayout(chartSide, 1);
    layout->addLayout(middle, 1);

    model_ = new TQueryTableModel(this);
    model_->SetQuery(&query_);
    model_->SetDataModule(Context.Data);
    grid_ = new TDataGrid(body);
    grid_->setObjectName(QStringLiteral("DG"));
    grid_->SetQueryModel(model_);
    grid_->setMinimumHeight(120);
    grid_->OnError = [this](const QString &t) { ReportError(t); };
    // A double click locates the row through LocateRow with the window's LocateDecl, under a wait
    // cursor.
    grid_->OnRowDoubleClick = [this](int Row) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        LocateRow(*model_, Row, LocateDecl);
        QApplication::restoreOverrideCursor();
    };
    layout->addWidget(grid_, 1);
    SetBody(body);

    ComputeButton = AddToolButton(QStringLiteral("btnCal"), QStringLiteral("연  산"));
    ComputeButton->setText(QStringLiteral("연  산"));
    ExcelButton = AddToolButton(QStringLiteral("spbExcel"), QStringLiteral("Excel"));
    ExcelButton->setText(QStringLiteral("Excel"));
    AddCloseButton(QStringLiteral("btnClose"), QStringLiteral("종료"))
        ->setText(QStringLiteral("종료"));

    // Only a real index reaches the chart; clearing the combo reports -1, which is ignored.
    connect(graph_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) chart_->ChangeGraph(i);
    });
    FillRivers();
    resize(760, 560);
}

void TLeveeAnalysis::SetGraphCaptions(const QStringList &Captions, int Selected)
{
    // The blocker keeps clear, addItems and setCurrentIndex from firing the currentIndexChanged
    // handler, so the chart is switched once, explicitly, to Selected.
    const QSignalBlocker block(graph_);
    graph_->clear();
    graph_->addItems(Captions);
    graph_->setCurrentIndex(Selected);
    chart_->ChangeGraph(Selected);
}

void TLeveeAnalysis::Info(const QString &Text) const
{
    ShowWindowInfo(&Context(), Text);
}

bool TLeveeAnalysis::BeginCompute(int &R0, int &R1, const std::function<void()> &AbovePlan)
{
    TWorkContext &c = Context();
    // Every later step needs an open map, a map object, the data module and a connected database;
    // any missing one stops with the same message.
    if (!c.State || !c.State->MapOpened || !c.Map || !c.Data || !c.Data->dBase.Connected()) {
        Info(QString::fromUtf8(SMapNotReady));
        return false;
    }
    const QString a = start_->text().trimmed(), b = end_->text().trimmed();
    // Only both edits empty stops here; a single empty edit is left to OrderStationRange.
    if (a.isEmpty() && b.isEmpty()) {
        Info(QString::fromUtf8(SNoRange));
        return false;
    }
    double out = 0, low = 0, high = 0;
    int maxStation = 0;
    try {
        OrderStationRange(a, b, out, low, high);
        // The range ends are cut to whole stations: low 3.7 gives R0 3. R0 and R1 are set before
        // the plan check, so they hold the range even when false is returned for it.
        R0 = int(low);
        R1 = int(high);
        // Only the upper end is checked against the plan of the chosen river; above it, the result
        // model is closed so the grid keeps no rows from an earlier run, and the caller's
        // AbovePlan runs before false is returned.
        if (!StationWithinPlan(high, maxStation, ComboRiver())) {
            Info(AbovePlanMessage(maxStation));
            model_->Close();
            if (AbovePlan) AbovePlan();
            return false;
        }
    } catch (const std::exception &e) {
        ReportError(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

bool TLeveeAnalysis::OpenResult(int R0, int R1)
{
    try {
        // VR_STREAM, R0 and R1 are the parameter names the window's SQL must use; only EVyError
        // from binding or opening is caught here.
        query_.SetParam(QStringLiteral("VR_STREAM"), ComboRiver());
        query_.SetParam(QStringLiteral("R0"), R0);
        query_.SetParam(QStringLiteral("R1"), R1);
        model_->Open();
        grid_->ApplyColumns();
    } catch (const EVyError &e) {
        ReportError(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

bool TLeveeAnalysis::MeasureRows(int R0, int R1, const TMeasureFields &F,
                                 const std::function<void(int, double, double)> &Add)
{
    QString message;
    // The computation stops only when reading fails and the banks were not read either; a failure
    // that still read the banks goes on.
    if (!ReadStationPieces(*Context().Map, ComboRiver(), pieces_, message) && !pieces_.BanksRead) {
        Info(QString::fromUtf8(SBankLinesMissing));
        return false;
    }
    // A missing centre line is not fatal: its message is shown and measuring continues, though
    // RangeDistance then gives 0.
    if (!pieces_.CentreRead && !message.isEmpty()) Info(message);
    // A null field reads as empty text, and an empty or non-numeric one as 0 through number.
    const auto text = [this](int row, const QString &field) {
        const QVariant v = model_->StoredValue(row, field);
        return v.isNull() ? QString() : v.toString().trimmed();
    };
    const auto number = [&text](int row, const QString &field) {
        return text(row, field).toDouble();  // empty or not a number: 0
    };
    // Rows are measured in model order and Add is called once per row; the first row without a
    // start or end main station stops everything, after earlier rows were already added.
    for (int row = 0; row < model_->RowCount(); ++row) {
        if (text(row, F.StartMain).isEmpty()) {
            Info(QStringLiteral("기점측점본번이 DB에 없습니다. 프로그램을 수행할수 없습니다"));
            return false;
        }
        if (text(row, F.EndMain).isEmpty()) {
            Info(QStringLiteral("종점측점본번이 DB에 없습니다. 프로그램을 수행할수 없습니다"));
            return false;
        }
        double left = 0, right = 0;
        QString side;
        // Main stations are cut to integers while the sub parts stay fractional; the range and the
        // row's side and name go in, and left, right and a side message come out.
        if (!CalcBankLength(pieces_, int(number(row, F.StartMain)), number(row, F.StartSub),
                            int(number(row, F.EndMain)), number(row, F.EndSub), R0, R1,
                            text(row, F.Side), text(row, F.Name), left, right, side)) {
            Info(QString::fromUtf8(SBankLinesMissing));
            return false;
        }
        // A non-empty side message is shown but does not keep the row from being added.
        if (!side.isEmpty()) Info(side);
        Add(row, left, right);
    }
    return true;
}

// Reads pieces_ as left by the last MeasureRows, giving 0 when its centre line was not read;
// CentreLength receives R0 + 1 and R1, not R0.
double TLeveeAnalysis::RangeDistance(int R0, int R1)
{
    if (!pieces_.CentreRead) return 0;
    return pieces_.CentreLength(R0 + 1, R1);
}

void TLeveeAnalysis::ZoomToRange(int R0, int R1)
{
    TMapLinks *links = Context().Links;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The stations are given upper end first (R1, R0); without map links the range counts as not
    // found.
    const bool found =
        links && links->ZoomToStations(QStringLiteral("STV029"), QStringLiteral("ST_BON"),
                                       ComboRiver(), R1, R0);
    QApplication::restoreOverrideCursor();
    if (!found) Info(QString::fromUtf8(SRangeNotOnMap));
}

void TLeveeAnalysis::Export(const QString &SheetName, const QString &Title,
                            const QStringList &Headers, const QStringList &Fields)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ExportToSpreadsheet(Context(), {SheetName, Title, Headers}, ModelRows(*model_, Fields));
    // After the export the grid's current row moves to the last row, when there is any.
    if (model_->RowCount() > 0) model_->SetCurrentRow(model_->RowCount() - 1);
    QApplication::restoreOverrideCursor();
}

// Only the result model is closed here.
void TLeveeAnalysis::CloseQueries()
{
    model_->Close();
}
