// The flood level and freeboard check: for a range of stations, the
// freeboard of both banks above a chosen flood level (raised or lowered by
// a typed amount), classified against the criterion of the planned flood
// discharge, listed, exported and drawn around every station on the map.
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

#include "app/registers/analyses/Freeboard.h"
#include "app/registers/analyses/KeyFilter.h"
#include "app/registers/analyses/LeveeAnalysis.h"
#include "app/registers/analyses/ResultText.h"
#include "app/registers/analyses/StationColouring.h"
#include "app/shell/common/CommonFunctions.h"
#include "app/shell/database/DM.h"
#include "app/shell/kit/SpreadsheetExport.h"
#include "app/shell/kit/WindowMessages.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "app/shell/kit/WorkWindowBase.h"
#include "app/shell/maplinks/MapLinks.h"
#include "app/shell/state/AppState.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/storage/database/VyDatabase.h"

namespace {

// The return periods and their flood-level columns (a fixed list: the
// column name is never taken from the user).
const char *const kPeriods[][2] = {{"50년 홍수위", "A_50EL"},
                                   {"80년 홍수위", "A_80EL"},
                                   {"100년 홍수위", "A_100EL"},
                                   {"150년 홍수위", "A_150EL"},
                                   {"200년 홍수위", "A_200EL"}};

// Grid and sheet headings. RowCell returns columns in this order, and ShowRows relies on 8 and 9
// being the freeboard texts and 11 and 12 the results.
const QStringList kHeaders = {
    "측점본번", "구간거리",   "계획홍수량", "계획홍수위", "좌안제방고",   "우안제방고",  "검토수위",
    "연산수위", "좌안여유고", "우안여유고", "여유고기준", "좌안연산결과", "우안연산결과"};

// Reads a database value as a number. Null, blank or non-numeric text gives no value: ' 12.5 '
// gives 12.5, while '' gives none.
std::optional<double> Number(const QVariant &v)
{
    if (v.isNull()) return std::nullopt;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return d;
}

// An unknown value becomes an invalid QVariant, which ShowRows shows as empty text.
QVariant Cell(const std::optional<double> &v)
{
    return v ? QVariant(*v) : QVariant();
}

// The flood level window. Compute reads one flood-level column of HYD_PLAN for a station range
// into rows_. ShowRows lists the rows, DrawStations colours each station on the map, and Export
// writes the same cells to a sheet.
class TfrmAL4 : public TWorkWindowBase {
public:
    // query_ is bound to the open database, or to none when the context has no data module.
    explicit TfrmAL4(TWorkContext &Context)
        : TWorkWindowBase(Context, QStringLiteral("frmAL4"), QStringLiteral("홍수위 연산"),
                          Context.Host),
          query_(Context.Data ? &Context.Data->dBase : nullptr)
    {
        auto *body = new QWidget(this);
        auto *layout = new QVBoxLayout(body);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *banner = new QLabel(QStringLiteral("하천에 대한 홍수위 연산을 수행합니다."), body);
        banner->setFrameShape(QFrame::Panel);
        banner->setFrameShadow(QFrame::Sunken);
        layout->addWidget(banner);

        auto *criteria = new QHBoxLayout;
        // Adds a caption and a 60-pixel-wide edit to the criteria row, and returns the edit.
        const auto edit = [&](const char *caption, const char *name) {
            criteria->addWidget(new QLabel(QString::fromUtf8(caption), body));
            auto *e = new QLineEdit(body);
            e->setObjectName(QString::fromLatin1(name));
            e->setMaximumWidth(60);
            criteria->addWidget(e);
            return e;
        };
        start_ = edit("시점", "edtStart");
        end_ = edit("종점", "edtEnd");
        crease_ = edit("홍수위 증감(m)", "edtCrease");
        for (QLineEdit *e : {start_, end_}) InstallKeyFilter(*e, DigitKeyFilter);
        // The increment edit accepts backspace, minus, point and digits. Any other key is turned
        // into a null character and a hint is shown. Text such as '1-2' still gets through and is
        // rejected in Compute.
        InstallKeyFilter(*crease_, [this](QChar &c) {
            if (c == u'\b' || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9')) return;
            c = QChar(0);
            ShowWindowInfo(&this->Context(), QStringLiteral("숫자를 입력해 주세요.."));
        });
        criteria->addWidget(new QLabel(QStringLiteral("홍수위 빈도"), body));
        frequency_ = new QComboBox(body);
        frequency_->setObjectName(QStringLiteral("cboxFrequency"));
        // Five periods and a trailing empty item, with none selected. The empty item's index 5
        // lies outside kPeriods and is refused in Compute, just like no selection.
        for (const auto &p : kPeriods) frequency_->addItem(QString::fromUtf8(p[0]));
        frequency_->addItem(QString());
        frequency_->setCurrentIndex(-1);
        criteria->addWidget(frequency_);
        criteria->addStretch(1);
        layout->addLayout(criteria);

        auto *legend = new QHBoxLayout;
        const auto swatch = [&](TColor colour, const QString &caption) {
            auto *s = new QLabel(body);
            s->setFixedSize(24, 12);
            s->setAutoFillBackground(true);
            QPalette p = s->palette();
            p.setColor(QPalette::Window, VyToQColor(colour));
            s->setPalette(p);
            legend->addWidget(s);
            legend->addWidget(new QLabel(caption, body));
        };
        // Legend colours come from ResultColour for the same texts that FreeboardResult returns,
        // one swatch each.
        swatch(ResultColour(QString::fromUtf8(SFreeboardShort)), QStringLiteral("여유고 부족"));
        swatch(ResultColour(QString::fromUtf8(SOverflowRisk)), QStringLiteral("범람우려"));
        swatch(ResultColour(QString::fromUtf8(SFreeboardEnough)), QStringLiteral("여유고 충분"));
        swatch(ResultColour(QString::fromUtf8(SNoData)), QString::fromUtf8(SNoData));
        legend->addStretch(1);
        layout->addLayout(legend);

        grid_ = new QTableWidget(body);
        grid_->setObjectName(QStringLiteral("DBG"));
        grid_->setColumnCount(int(kHeaders.size()));
        grid_->setHorizontalHeaderLabels(kHeaders);
        grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid_->verticalHeader()->setDefaultSectionSize(20);
        // Double-clicking a row zooms the map to that station.
        connect(grid_, &QTableWidget::cellDoubleClicked, this,
                [this](int row, int) { LocateRow(row); });
        layout->addWidget(grid_, 1);
        bar_ = new QProgressBar(body);
        bar_->setObjectName(QStringLiteral("PBar"));
        bar_->setValue(0);
        layout->addWidget(bar_);
        SetBody(body);

        auto *cal = AddToolButton(QStringLiteral("btnCal"), QStringLiteral("연  산"));
        cal->setText(QStringLiteral("연  산"));
        auto *excel = AddToolButton(QStringLiteral("btnExcel"), QStringLiteral("Excel"));
        excel->setText(QStringLiteral("Excel"));
        AddCloseButton(QStringLiteral("btnClose"), QStringLiteral("종료"))
            ->setText(QStringLiteral("종료"));
        connect(cal, &QToolButton::clicked, this, [this] { Compute(); });
        connect(excel, &QToolButton::clicked, this, [this] { Export(); });
        FillRivers();
        resize(900, 520);
    }

    ~TfrmAL4() override = default;

private:
    void Info(const QString &t) const { ShowWindowInfo(&Context(), t); }

    void Compute()
    {
        TWorkContext &c = Context();
        // An opened map and a connected database are required before anything else.
        if (!c.State || !c.State->MapOpened || !c.Data || !c.Data->dBase.Connected()) {
            Info(QStringLiteral("지도가 열려있지 않습니다. 지도를 연후 다시시작해 주세요"));
            return;
        }
        const QString a = start_->text().trimmed(), b = end_->text().trimmed();
        // Only two empty edits are refused; a single bound is handed on to OrderStationRange.
        if (a.isEmpty() && b.isEmpty()) {
            Info(QString::fromUtf8(SNoRange));
            return;
        }
        const QString river = ComboRiver();
        double out = 0, low = 0, high = 0, increment = 0;
        int maxStation = 0;
        try {
            // OrderStationRange fills low and high from the typed bounds. Any std::exception
            // raised in this block is reported and ends the computation.
            OrderStationRange(a, b, out, low, high);
            if (!StationWithinPlan(high, maxStation, river)) {
                Info(AbovePlanMessage(maxStation));
                // query_ is also closed on this path.
                query_.Close();
                return;
            }
            const QString inc = crease_->text().trimmed();
            if (!inc.isEmpty()) {
                bool ok = false;
                const double d = inc.toDouble(&ok);
                if (!ok)
                    throw std::invalid_argument(
                        ("'" + inc + "' is not a valid floating point value").toStdString());
                // The increment is rounded to centimetres: 0.456 gives 0.46, and -0.125 gives
                // -0.13, because std::round rounds halves away from zero.
                increment = std::round(d * 100) / 100;
            }
        } catch (const std::exception &e) {
            ReportError(QString::fromUtf8(e.what()));
            return;
        }
        const int period = frequency_->currentIndex();
        // Index -1 (nothing chosen) and the empty last item both fail this test.
        if (period < 0 || period >= int(std::size(kPeriods))) {
            Info(QStringLiteral("홍수위 빈도를 선택하셔야 합니다...선택해주세요"));
            return;
        }
        // The bounds are truncated to whole stations for the BON filter.
        const int r0 = int(low), r1 = int(high);
        try {
            // The column comes from the fixed kPeriods table through arg, because a column name
            // cannot be a bound parameter. BU is read as a number with null as 0, so only rows
            // whose BU is 0 are kept.
            query_.SetSQL(
                QStringLiteral("SELECT R_STREAM, BON, L_DIST, C_FLOOD, C_EL, L_BANK_H, R_BANK_H, "
                               "%1 AS LEVEL FROM HYD_PLAN WHERE R_STREAM = :VR_STREAM AND "
                               "VAL(NZ(BU, '0')) = 0 AND INT(VAL(NZ(BON, ''))) >= :R0 AND "
                               "INT(VAL(NZ(BON, ''))) <= :R1 ORDER BY INT(VAL(NZ(BON, '')))")
                    .arg(QLatin1String(kPeriods[period][1])));
            query_.SetParam(QStringLiteral("VR_STREAM"), river);
            query_.SetParam(QStringLiteral("R0"), r0);
            query_.SetParam(QStringLiteral("R1"), r1);
            query_.Open();
        } catch (const EVyError &e) {
            ReportError(QString::fromUtf8(e.what()));
            return;
        }
        // rows_ is rebuilt from scratch on each run.
        rows_.clear();
        for (query_.First(); !query_.Eof(); query_.Next()) {
            TFreeboardInput in;
            const QVariant bon = query_.FieldByName(QStringLiteral("BON"));
            // A null BON leaves the station empty, which later stops the map colouring in
            // DrawStations.
            in.Station = bon.isNull() ? QString() : bon.toString().trimmed();
            in.Distance = Number(query_.FieldByName(QStringLiteral("L_DIST")));
            in.Q = Number(query_.FieldByName(QStringLiteral("C_FLOOD")));
            in.PlanLevel = Number(query_.FieldByName(QStringLiteral("C_EL")));
            in.LeftBank = Number(query_.FieldByName(QStringLiteral("L_BANK_H")));
            in.RightBank = Number(query_.FieldByName(QStringLiteral("R_BANK_H")));
            in.Level = Number(query_.FieldByName(QStringLiteral("LEVEL")));
            // CheckFreeboard does the freeboard, criterion and verdict work for each row.
            rows_.push_back(CheckFreeboard(in, increment));
        }
        ShowRows();
        DrawStations(river, r0, r1);
    }

    void ShowRows()
    {
        grid_->setRowCount(int(rows_.size()));
        for (int r = 0; r < int(rows_.size()); ++r) {
            for (int c = 0; c < int(kHeaders.size()); ++c) {
                const QVariant v = RowCell(r, c);
                QString text;
                // Doubles are shown with two decimals; invalid values give empty text.
                if (v.typeId() == QMetaType::Double)
                    text = TwoDecimals(v.toDouble());
                else
                    text = v.toString();
                auto *item = new QTableWidgetItem(text);
                // Columns 8 and 9 already hold text from LeftText and RightText, so they are
                // right-aligned by index.
                if (v.typeId() == QMetaType::Double || c == 8 || c == 9)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // Result columns 11 and 12 are blue for no data and black for a verdict.
                if (c >= 11)
                    item->setForeground(text == QString::fromUtf8(SNoData) ? Qt::blue : Qt::black);
                grid_->setItem(r, c, item);
            }
        }
        grid_->resizeColumnsToContents();
    }

    // The cells of the result list and the export, in header order.
    QVariant RowCell(int Row, int Column) const
    {
        // Numbers go out as doubles or invalid values, so the sheet receives raw numbers while the
        // grid formats them. The freeboards and results go out as text.
        const TFreeboardRow &r = rows_[size_t(Row)];
        switch (Column) {
        case 0: return r.In.Station;
        case 1: return Cell(r.In.Distance);
        case 2: return Cell(r.In.Q);
        case 3: return Cell(r.In.PlanLevel);
        case 4: return Cell(r.In.LeftBank);
        case 5: return Cell(r.In.RightBank);
        case 6: return Cell(r.In.Level);
        case 7: return Cell(r.CheckLevel);
        case 8: return r.LeftText();
        case 9: return r.RightText();
        // The criterion is a plain double and is never empty.
        case 10: return r.Criterion;
        case 11: return r.LeftResult;
        case 12: return r.RightResult;
        default: return {};
        }
    }

    // Colours every listed station on the map by its two results, advancing the progress bar per
    // station. It then recolours the temporary result lines and zooms to the range. Without map
    // links nothing is drawn.
    void DrawStations(const QString &River, int R0, int R1)
    {
        TMapLinks *links = Context().Links;
        if (!links) return;
        bar_->setRange(0, int(rows_.size()));
        bar_->setValue(0);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        for (const TFreeboardRow &r : rows_) {
            // The first station without a number stops the loop, but the recolouring, zoom and
            // cursor restore below still run.
            if (r.In.Station.isEmpty()) {
                Info(QStringLiteral("측점본번이 DB에 없습니다. 프로그램을 수행할수 없습니다"));
                break;
            }
            QString message;
            // A failed colouring reports the returned message, if any, then a general message
            // naming the station, and moves on to the next station.
            if (!ColorStation(*links, StationInterval(r.In.Station), r.LeftResult, r.RightResult,
                              River, message)) {
                if (!message.isEmpty()) Info(message);
                Info(
                    r.In.Station +
                    QStringLiteral("번 측점에 대한 전후 하천경계선에 레이어에 문제가 발생했습니다. "
                                   "관리자에게 문의하세요"));
            }
            bar_->setValue(bar_->value() + 1);
        }
        RecolourResultLines(*links, QString::fromLatin1(SSelTempLine), QStringLiteral("COLOR"));
        // The range is passed high bound first. The layer is made visible only when the zoom
        // succeeds.
        if (links->ZoomToStations(QStringLiteral("STV029"), QStringLiteral("ST_BON"), River, R1,
                                  R0))
            links->SetLayerVisible(QStringLiteral("STV029"), true);
        QApplication::restoreOverrideCursor();
    }

    void LocateRow(int Row)
    {
        TMapLinks *links = Context().Links;
        // Double-clicks are ignored when there are no map links or the row lies outside rows_.
        if (!links || Row < 0 || Row >= int(rows_.size())) return;
        if (links->ZoomToStations(QStringLiteral("STV029"), QStringLiteral("ST_BON"), ComboRiver(),
                                  StationInterval(rows_[size_t(Row)].In.Station), -1))
            links->SetLayerVisible(QStringLiteral("STV029"), true);
        else
            Info(QStringLiteral("선택하신 측점이 존재하지 않습니다."));
    }

    void Export()
    {
        TSheetRows rows;
        rows.Rows = int(rows_.size());
        // The sheet reads RowCell, so it holds the same rows and columns as the grid.
        rows.Cell = [this](int r, int c) { return RowCell(r, c); };
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ExportToSpreadsheet(
            Context(),
            {QStringLiteral("홍수위연산"), QStringLiteral("하천의 홍수위 연산"), kHeaders}, rows);
        QApplication::restoreOverrideCursor();
    }

    // Closes query_ and, while a map is open, clears the temporary selection line.
    void CloseQueries() override
    {
        query_.Close();
        if (Context().Links && Context().State && Context().State->MapOpened)
            Context().Links->ClearSelTempLine();
    }

    QLineEdit *start_, *end_, *crease_;
    QComboBox *frequency_;
    QTableWidget *grid_;
    QProgressBar *bar_;
    // Reused by each Compute, and left open after a run until CloseQueries.
    TVyQuery query_;
    // Checked rows of the last run, read by ShowRows, DrawStations, LocateRow and Export.
    std::vector<TFreeboardRow> rows_;
};

}  // namespace

USTRAVI_REGISTER_WINDOW("frmAL4", [](TWorkContext &c) -> QWidget * { return new TfrmAL4(c); })
