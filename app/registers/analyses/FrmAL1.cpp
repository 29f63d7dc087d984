// The levee computation: levee lengths per bank inside a station range,
// split into existing levees and those needing work, the bank length
// without levees and the centre-line distance of the range.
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
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowRegistry.h"

namespace {

// Shown when the query finds no levee for the chosen river, side and range.
const char *const kNoLevees =
    "선택하신 측점내에 제방이 존재하지 않습니다...다른 측점을 선택해 주세요!!";

// The levee computation window. The criteria row holds the side choice, the grid lists the levees
// found, and the result panels and chart hold the per-bank sums that Compute writes.
class TfrmAL1 : public TLeveeAnalysis {
public:
    explicit TfrmAL1(TWorkContext &Context)
        : TLeveeAnalysis(Context, QStringLiteral("frmAL1"), QStringLiteral("제방연산..."),
                         QStringLiteral("하천에 대한 제방연산을 수행합니다."))
    {
        left_ = new QRadioButton(QStringLiteral("좌  안"), this);
        left_->setObjectName(QStringLiteral("rBtn_Left"));
        right_ = new QRadioButton(QStringLiteral("우  안"), this);
        right_->setObjectName(QStringLiteral("rBtn_Right"));
        global_ = new QRadioButton(QStringLiteral("전 체"), this);
        global_->setObjectName(QStringLiteral("rBtn_Global"));
        // Both banks are searched unless a side is picked, since Compute turns 전 체 into the LIKE
        // pattern %.
        global_->setChecked(true);
        for (QRadioButton *b : {left_, right_, global_}) CriteriaRow()->addWidget(b);
        CriteriaRow()->addStretch(1);

        QGridLayout *g = ResultsGrid();
        realDist_ =
            AddResultRow(*g, 0, QStringLiteral("실  거  리"), QStringLiteral("panReal_Dist"));
        count_ = AddResultRow(*g, 1, QStringLiteral("제방 현황"), QStringLiteral("panSta"));
        AddColumnTitles(*g, 2, {QStringLiteral("좌  안"), QStringLiteral("우  안")});
        AddResultPair(*g, 3, QStringLiteral("유제부"), QStringLiteral("panLeft_Exist"),
                      QStringLiteral("panRight_Exist"), leftExist_, rightExist_);
        AddResultPair(*g, 4, QStringLiteral("요개수"), QStringLiteral("panLeft_Else"),
                      QStringLiteral("panRight_Else"), leftElse_, rightElse_);
        AddResultPair(*g, 5, QStringLiteral("무제부"), QStringLiteral("panLeft_Nil"),
                      QStringLiteral("panRight_Nil"), leftNil_, rightNil_);
        // Rows 0 to 5 hold the panels, and the stretch on row 6 keeps them at the top.
        g->setRowStretch(6, 1);

        // Compute sets :VLR_CODE before each run. Levees are ordered by S_CODE read as a number,
        // with a null code sorting as 0.
        Query().SetSQL(
            QStringLiteral("SELECT R_STREAM, S_CODE, F_CODE, S_CODE AS ID, F_CODE AS 형식, "
                           "NAME AS 제방이름, LR_CODE AS 좌우안, ST_S1 AS 기점측점본번, "
                           "ST_S2 AS 기점측점부번, ST_E1 AS 종점측점본번, ST_E2 AS 종점측점부번, "
                           "BANK_DIST AS 제방연장 FROM BANK WHERE R_STREAM = :VR_STREAM AND "
                           "LR_CODE LIKE :VLR_CODE AND %1 ORDER BY INT(VAL(NZ(S_CODE, '0')))")
                .arg(StationCondition()));
        // The 제방형식명 and 좌우안명 columns shown below are not in the SELECT; they come from these
        // lookups on 형식 and 좌우안.
        Model()->SetLookUps(
            {{QStringLiteral("제방형식명"), QStringLiteral("형식"), QStringLiteral("qryBank_Code")},
             {QStringLiteral("좌우안명"), QStringLiteral("좌우안"), QStringLiteral("qryLR_CODE")}});
        Model()->SetColumns({HiddenColumn(QStringLiteral("R_STREAM")),
                             HiddenColumn(QStringLiteral("S_CODE")),
                             HiddenColumn(QStringLiteral("F_CODE")),
                             {QStringLiteral("ID"), QStringLiteral("ID"), 40},
                             {QStringLiteral("제방형식명"), QStringLiteral("제방형식"), 80},
                             {QStringLiteral("제방이름"), QStringLiteral("제방이름"), 90},
                             {QStringLiteral("좌우안명"), QStringLiteral("좌우안"), 50},
                             {QStringLiteral("기점측점본번"), QStringLiteral("기점측점본번"), 80},
                             {QStringLiteral("기점측점부번"), QStringLiteral("기점측점부번"), 80},
                             {QStringLiteral("종점측점본번"), QStringLiteral("종점측점본번"), 80},
                             {QStringLiteral("종점측점부번"), QStringLiteral("종점측점부번"), 80},
                             {QStringLiteral("제방연장"), QStringLiteral("제방연장"), 70}});
        LocateDecl = TLocateDecl(QStringLiteral("STV012"), TLocateMethod::FlashEntityByKeys,
                                 QStringLiteral("해당 제방이 없습니다!"));
        SetGraphCaptions({QStringLiteral("선  형"), QStringLiteral("수직막대형"),
                          QStringLiteral("수평막대형"), QStringLiteral("영  역"),
                          QStringLiteral("점"), QStringLiteral("호"), QStringLiteral("FastLine")},
                         5);
        Reset();
        connect(ComputeButton, &QToolButton::clicked, this, [this] { Compute(); });
        // The first list holds the sheet headings and the second the model columns under them,
        // which here are the raw 형식 and 좌우안 columns.
        connect(ExcelButton, &QToolButton::clicked, this, [this] {
            Export(QStringLiteral("제방연산"), QStringLiteral("제방의 측점별 연산"),
                   {"ID", "제방형식", "제방이름", "좌우안", "기점측점본번", "기점측점부번",
                    "종점측점본번", "종점측점부번", "제방연장"},
                   {"ID", "형식", "제방이름", "좌우안", "기점측점본번", "기점측점부번",
                    "종점측점본번", "종점측점부번", "제방연장"});
        });
    }

private:
    // Puts every result panel back to zero. It runs at construction, is handed to BeginCompute,
    // and runs again when no levee is found.
    void Reset()
    {
        for (QLabel *l :
             {realDist_, leftExist_, rightExist_, leftElse_, rightElse_, leftNil_, rightNil_})
            l->setText(QStringLiteral("0.00"));
        count_->setText(QStringLiteral("0 개"));
    }

    // Validates the range, opens the levee query for the chosen side and sums each bank's lengths
    // into existing levees and the rest. It then fills the panels and the chart and zooms the map
    // to the range.
    void Compute()
    {
        int r0 = 0, r1 = 0;
        if (!BeginCompute(r0, r1, [this] { Reset(); })) return;
        // % matches every LR_CODE through LIKE; a picked side replaces it with that side's code
        // from code group 12.
        QString side = QStringLiteral("%");
        if (left_->isChecked()) side = GetCodeByName(QStringLiteral("12"), QStringLiteral("좌안"));
        if (right_->isChecked()) side = GetCodeByName(QStringLiteral("12"), QStringLiteral("우안"));
        // An empty side code ends the computation without a message.
        if (side.isEmpty()) return;
        Query().SetParam(QStringLiteral("VLR_CODE"), side);
        if (!OpenResult(r0, r1)) return;
        // An empty result is reported, the panels are reset and the model is closed before
        // returning.
        if (Model()->RowCount() == 0) {
            Info(QString::fromUtf8(kNoLevees));
            Reset();
            Model()->Close();
            return;
        }
        // Existing levees (B01) and those needing work, per bank.
        double exist[2] = {0, 0}, other[2] = {0, 0};
        const TMeasureFields fields{QStringLiteral("기점측점본번"), QStringLiteral("기점측점부번"),
                                    QStringLiteral("종점측점본번"), QStringLiteral("종점측점부번"),
                                    QStringLiteral("좌우안"),       QStringLiteral("제방이름")};
        // MeasureRows hands over each levee row with its length on the left and on the right bank.
        // A false result ends the computation before anything is shown.
        const bool ok = MeasureRows(r0, r1, fields, [&](int row, double l, double r) {
            // The type code is compared trimmed and upper-cased, so ' b01' counts as existing.
            // Every other type, including an empty one, goes to the needing-work sums.
            const bool existing =
                Model()->StoredValue(row, QStringLiteral("형식")).toString().trimmed().toUpper() ==
                QLatin1String("B01");
            double *sum = existing ? exist : other;
            sum[0] += l;
            sum[1] += r;
        });
        if (!ok) return;
        Info(QString::number(Model()->RowCount()) + QStringLiteral("개의 제방이 선택되었습니다"));
        const double distance = RangeDistance(r0, r1);
        // Bank lengths over the range start at r0 + 1. The bank not selected is zeroed below, so
        // its 무제부 stays 0.
        double bank[2] = {Pieces().LeftLength(r0 + 1, r1), Pieces().RightLength(r0 + 1, r1)};
        if (left_->isChecked()) bank[1] = 0;
        if (right_->isChecked()) bank[0] = 0;
        // The 유제부 panels show all levee length, existing plus needing work, so the 요개수 figures are
        // a part of them.
        const double embanked[2] = {exist[0] + other[0], exist[1] + other[1]};
        realDist_->setText(TwoDecimals(distance) + QStringLiteral(" M"));
        count_->setText(QString::number(Model()->RowCount()) + QStringLiteral(" 개"));
        leftExist_->setText(TwoDecimals(embanked[0]));
        rightExist_->setText(TwoDecimals(embanked[1]));
        leftElse_->setText(TwoDecimals(other[0]));
        rightElse_->setText(TwoDecimals(other[1]));
        // The bank without levees, never below zero on either bank.
        leftNil_->setText(TwoDecimals(std::max(0.0, bank[0] - embanked[0])));
        rightNil_->setText(TwoDecimals(std::max(0.0, bank[1] - embanked[1])));
        // The chart's 무제부 bar adds the two clamped values, so it matches the two panels. For
        // example, a bank of 500 with 620 of levees gives 0, not -120.
        const double nil =
            std::max(0.0, bank[0] - embanked[0]) + std::max(0.0, bank[1] - embanked[1]);
        // One bar per row of panels, with both banks added together. The 유제부 bar also contains the
        // 요개수 length.
        Chart()->SetPoints({{QStringLiteral("유제부"), embanked[0] + embanked[1], 0x8000},
                            {QStringLiteral("요개수"), other[0] + other[1], 0xFFFF},
                            {QStringLiteral("무제부"), nil, 255}});
        ZoomToRange(r0, r1);
    }

    // Compute never reads global_; it only serves to leave left_ and right_ both unchecked.
    QRadioButton *left_, *right_, *global_;
    QLabel *realDist_, *count_, *leftExist_, *rightExist_, *leftElse_, *rightElse_, *leftNil_,
        *rightNil_;
};

}  // namespace

USTRAVI_REGISTER_WINDOW("frmAL1", [](TWorkContext &c) -> QWidget * { return new TfrmAL1(c); })
