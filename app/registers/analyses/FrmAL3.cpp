// The revetment computation: revetment lengths per bank of each revetment
// type inside a station range, their shares and the share of nature-type
// revetments.
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "app/registers/analyses/AnalysisChart.h"
#include "app/registers/analyses/LeveeAnalysis.h"
#include "app/registers/analyses/ResultPanel.h"
#include "app/registers/analyses/ResultText.h"
#include "app/shell/database/DbFunctions.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/DisplayFormat.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowRegistry.h"

namespace {

// Shown when no revetment of the chosen side lies in the range.
const char *const kNoRevetments =
    "선택하신 측점내에 제방호안이 존재하지 않습니다...다른 측점을 선택해 주세요!!";

// One revetment type: its code in 형식, the middle of its pan…_L and pan…_R panel names, its share
// panel name, its row caption and its chart colour.
struct TRevetType {
    const char *Code;
    const char *Panel;
    const char *Share;
    const char *Label;
    TColor Colour;
};
// panels_, sums and the chart points follow this order, and kNature indexes into it.
const TRevetType kTypes[] = {{"R01", "Block", "Pan_BlockPer", "호안블럭", 0xFFFF00},
                             {"R02", "Stone", "Pan_StonePer", "돌망태", 0xFF0000},
                             {"R03", "Paste", "Pan_PastePer", "돌쌓기붙임", 0x8000},
                             {"R04", "Concrete", "Pan_ConcretePer", "콘크리트", 0x800080},
                             {"R05", "Nature", "Pan_NaturePer", "자연형", 255},
                             {"R06", "Plan", "Pan_PlanPer", "계획호안", 0xFFFF},
                             {"R99", "Etc", "Pan_etcPer", "기타", 128}};
constexpr int kTypeCount = int(std::size(kTypes));
// Index of R05 in kTypes, whose share also goes to the ratio panel. It must move with that entry.
constexpr int kNature = 4;

class TfrmAL3 : public TLeveeAnalysis {
public:
    explicit TfrmAL3(TWorkContext &Context)
        : TLeveeAnalysis(Context, QStringLiteral("frmAL3"), QStringLiteral("호안연산"),
                         QStringLiteral("하천에 대한 제방호안연산을 수행합니다."))
    {
        SetStayOnTop(false);
        left_ = new QRadioButton(QStringLiteral("좌  안"), this);
        left_->setObjectName(QStringLiteral("rbtn_Left"));
        right_ = new QRadioButton(QStringLiteral("우  안"), this);
        right_->setObjectName(QStringLiteral("rbtn_Right"));
        global_ = new QRadioButton(QStringLiteral("전 체"), this);
        global_->setObjectName(QStringLiteral("rbtn_Global"));
        global_->setChecked(true);
        for (QRadioButton *b : {left_, right_, global_}) CriteriaRow()->addWidget(b);
        CriteriaRow()->addStretch(1);
        ComputeButton->setObjectName(QStringLiteral("SpeedButton1"));

        QGridLayout *g = ResultsGrid();
        // Row 0 holds the range distance, row 1 the column titles, and the types start at row 2.
        total_ = AddResultRow(*g, 0, QStringLiteral("실  거  리"), QStringLiteral("panTotal"));
        AddColumnTitles(
            *g, 1, {QStringLiteral("좌  안"), QStringLiteral("우  안"), QStringLiteral("비  율")});
        // Seven types fill rows 2 to 8, which puts the ratio row at 9 and the stretch row at 10.
        for (int t = 0; t < kTypeCount; ++t) {
            QLabel *l = nullptr, *r = nullptr;
            AddResultPair(*g, t + 2, QString::fromUtf8(kTypes[t].Label),
                          QStringLiteral("pan%1_L").arg(QLatin1String(kTypes[t].Panel)),
                          QStringLiteral("pan%1_R").arg(QLatin1String(kTypes[t].Panel)), l, r);
            // Share panel in column 3, beside the left and right panels.
            QLabel *s = ResultPanel(*g, t + 2, 3, QString::fromLatin1(kTypes[t].Share));
            panels_.push_back({l, r, s});
        }
        g->addWidget(new QLabel(QStringLiteral("자연형호안 적용비율"), this), kTypeCount + 2, 0);
        ratio_ = ResultPanel(*g, kTypeCount + 2, 1, QStringLiteral("panRatio"));
        g->setRowStretch(kTypeCount + 3, 1);

        // Compute sets :VLR_CODE. Revetments are ordered by S_CODE read as a number, with a null
        // code as 0.
        Query().SetSQL(
            QStringLiteral("SELECT R_STREAM, S_CODE, F_CODE, S_CODE AS ID, F_CODE AS 형식, "
                           "LR_CODE AS 좌우안, ST_S1 AS 기점측점본번, ST_S2 AS 기점측점부번, "
                           "ST_E1 AS 종점측점본번, ST_E2 AS 종점측점부번, REVET_DIST AS 호안길이, "
                           "REVET_AREA AS 호안면적, REVET_NAME AS 호안이름 FROM S_BANK_REVET "
                           "WHERE R_STREAM = :VR_STREAM AND LR_CODE LIKE :VLR_CODE AND %1 "
                           "ORDER BY INT(VAL(NZ(S_CODE, '0')))")
                .arg(StationCondition()));
        // 호안code and 좌우안Code, shown in the grid, come from these lookups on 형식 and 좌우안.
        Model()->SetLookUps(
            {{QStringLiteral("호안code"), QStringLiteral("형식"), QStringLiteral("qryRevet_Code")},
             {QStringLiteral("좌우안Code"), QStringLiteral("좌우안"),
              QStringLiteral("qryLR_CODE")}});
        // Length is shown with two decimals and area in the area format.
        Model()->SetColumns(
            {HiddenColumn(QStringLiteral("R_STREAM")),
             HiddenColumn(QStringLiteral("S_CODE")),
             HiddenColumn(QStringLiteral("F_CODE")),
             {QStringLiteral("ID"), QStringLiteral("ID"), 40},
             {QStringLiteral("호안code"), QStringLiteral("호안형식"), 80},
             {QStringLiteral("좌우안Code"), QStringLiteral("좌우안"), 50},
             {QStringLiteral("기점측점본번"), QStringLiteral("기점측점본번"), 80},
             {QStringLiteral("기점측점부번"), QStringLiteral("기점측점부번"), 80},
             {QStringLiteral("종점측점본번"), QStringLiteral("종점측점본번"), 80},
             {QStringLiteral("종점측점부번"), QStringLiteral("종점측점부번"), 80},
             {QStringLiteral("호안길이"), QStringLiteral("호안길이"), 70, NumberFormat(2)},
             {QStringLiteral("호안면적"), QStringLiteral("호안면적"), 80, AreaFormat()}});
        LocateDecl = TLocateDecl(QStringLiteral("STV013"), TLocateMethod::FlashEntityByKeys,
                                 QStringLiteral("해당 제방호안이 없습니다!"));
        SetGraphCaptions({QStringLiteral("선  형"), QStringLiteral("수직막대형"),
                          QStringLiteral("수평막대형"), QStringLiteral("영  역"),
                          QStringLiteral("점"), QStringLiteral("호"), QStringLiteral("FastLine")},
                         1);
        Reset();
        connect(ComputeButton, &QToolButton::clicked, this, [this] { Compute(); });
        connect(ExcelButton, &QToolButton::clicked, this, [this] {
            Export(QStringLiteral("제방호안연산"), QStringLiteral("제방호안연산"),
                   {"ID", "호안형식", "좌우안", "기점측점본번", "기점측점부번", "종점측점본번",
                    "종점측점부번", "호안길이", "호안면적"},
                   {"ID", "호안code", "좌우안Code", "기점측점본번", "기점측점부번", "종점측점본번",
                    "종점측점부번", "호안길이", "호안면적"});
        });
    }

private:
    struct TPanels {
        QLabel *Left, *Right, *Share;
    };

    // Lengths go back to 0.00, shares are blanked and the ratio is set to 0%.
    void Reset()
    {
        total_->setText(QStringLiteral("0.00 M"));
        for (const TPanels &p : panels_) {
            p.Left->setText(QStringLiteral("0.00"));
            p.Right->setText(QStringLiteral("0.00"));
            p.Share->clear();
        }
        ratio_->setText(QStringLiteral("0%"));
    }

    void Compute()
    {
        // The chart style follows the combo at once, even when the checks below stop the
        // computation.
        Chart()->ChangeGraph(GraphCombo()->currentIndex());
        int r0 = 0, r1 = 0;
        // No reset action is passed to BeginCompute here.
        if (!BeginCompute(r0, r1, {})) return;
        QString side = QStringLiteral("%");
        if (left_->isChecked()) side = GetCodeByName(QStringLiteral("12"), QStringLiteral("좌안"));
        if (right_->isChecked()) side = GetCodeByName(QStringLiteral("12"), QStringLiteral("우안"));
        // An empty side code ends the computation without a message.
        if (side.isEmpty()) return;
        Query().SetParam(QStringLiteral("VLR_CODE"), side);
        if (!OpenResult(r0, r1)) return;
        if (Model()->RowCount() == 0) {
            Info(QString::fromUtf8(kNoRevetments));
            Reset();
            Model()->Close();
            return;
        }
        double sums[kTypeCount][2] = {};
        const TMeasureFields fields{QStringLiteral("기점측점본번"), QStringLiteral("기점측점부번"),
                                    QStringLiteral("종점측점본번"), QStringLiteral("종점측점부번"),
                                    QStringLiteral("좌우안"),       QStringLiteral("호안이름")};
        // Each row's lengths go to the type whose code matches the trimmed, upper-cased 형식. Rows
        // with unmatched codes count nowhere.
        const bool ok = MeasureRows(r0, r1, fields, [&](int row, double l, double r) {
            const QString code =
                Model()->StoredValue(row, QStringLiteral("형식")).toString().trimmed().toUpper();
            for (int t = 0; t < kTypeCount; ++t) {
                if (code == QLatin1String(kTypes[t].Code)) {
                    sums[t][0] += l;
                    sums[t][1] += r;
                }
            }
        });
        if (!ok) return;
        Info(QString::number(Model()->RowCount()) + QStringLiteral("개의 제방이 선택되었습니다"));
        // The range's centre-line distance, taken from r0 and r1 only, whichever side was
        // searched.
        total_->setText(TwoDecimals(RangeDistance(r0, r1)) + QStringLiteral(" M"));
        double all = 0;
        // all adds both banks of every type and is the base of every share.
        for (const auto &s : sums) all += s[0] + s[1];
        std::vector<TChartPoint> points;
        for (int t = 0; t < kTypeCount; ++t) {
            const TPanels &p = panels_[size_t(t)];
            p.Left->setText(TwoDecimals(sums[t][0]));
            p.Right->setText(TwoDecimals(sums[t][1]));
            // A type with 30 m out of 120 m in total gets 25.00 %. With no length at all, every
            // share is 0 rather than a division by zero.
            const double share = all != 0 ? (sums[t][0] + sums[t][1]) / all * 100 : 0.0;
            p.Share->setText(TwoDecimals(share) + QStringLiteral("  %  "));
            // The nature-type ratio is the R05 share, so both panels show the same number.
            if (t == kNature) ratio_->setText(TwoDecimals(share) + QStringLiteral(" %"));
            points.push_back(
                {QString::fromUtf8(kTypes[t].Label), sums[t][0] + sums[t][1], kTypes[t].Colour});
        }
        Chart()->SetPoints(std::move(points));
        ZoomToRange(r0, r1);
    }

    QRadioButton *left_, *right_, *global_;
    QLabel *total_, *ratio_;
    std::vector<TPanels> panels_;
};

}  // namespace

USTRAVI_REGISTER_WINDOW("frmAL3", [](TWorkContext &c) -> QWidget * { return new TfrmAL3(c); })
