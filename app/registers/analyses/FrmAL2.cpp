// The levee type review: levee lengths per bank of each levee type inside a
// station range, filtered by type and bank side.
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "app/registers/analyses/AnalysisChart.h"
#include "app/registers/analyses/LeveeAnalysis.h"
#include "app/registers/analyses/ResultPanel.h"
#include "app/registers/analyses/ResultText.h"
#include "app/shell/database/DM.h"
#include "app/shell/database/DbFunctions.h"
#include "app/shell/kit/DataGrid.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowRegistry.h"
#include "app/shell/kit/WorkContext.h"
#include "framework/model/core/VyErrors.h"

namespace {

// Shown when no levee of the chosen type and side lies in the range.
const char *const kNoLevees =
    "선택하신 측점내에 제방이 존재하지 않습니다...다른 측점을 선택해 주세요!!";

// "시도 시군구 읍면동 리<sub> 본번[-부번](NO.본+부)" of one end.
QString EndText(const QString &Dong, const QString &Sub, const QString &J1, const QString &J2,
                const QString &St1, const QString &St2)
{
    // Builds an SQL text expression for one end of a levee from the dong joined as %1 and the
    // levee row B. The address parts and sub-division come first, then the lot number, then '-'
    // and the second lot number only when that is not blank, then the station. With lot 123, a
    // blank second lot and stations 5 and null, it ends in '123(NO.5+0)'.
    return QStringLiteral("TRIM(%1.SD_NAME & ' ' & %1.SGG_NAME & ' ' & %1.UMD_NAME & ' ' & "
                          "%1.D_NAME & B.%2) & ' ' & B.%3 & IIF(TRIM(NZ(B.%4, '')) = '', '', "
                          "'-' & B.%4) & '(NO.' & B.%5 & '+' & IIF(TRIM(NZ(B.%6, '')) = '', '0', "
                          "B.%6) & ')'")
        .arg(Dong, Sub, J1, J2, St1, St2);
}

// The types summed, their row captions and chart colours.
struct TLeveeType {
    // Type code as stored in F_CODE, matched after trimming and upper-casing.
    const char *Code;
    const char *Caption;
    // Middle part of the pan…_L and pan…_R panel names.
    const char *Panel;
    // Colour of this type's chart point.
    TColor Colour;
};
// Compute indexes sums 0 to 3 against this table and reads panels_ in the same order. The table
// must therefore keep four entries, in the order the panels were built.
const TLeveeType kTypes[] = {{"B01", "기 성  제 방", "B01", 0},
                             {"B02", "계 획  축 제", "B02", 255},
                             {"B03", "계획 더돋기", "B03", 0xFF0000},
                             {"B99", "기         타", "B99", 0x00FF00}};

class TfrmAL2 : public TLeveeAnalysis {
public:
    explicit TfrmAL2(TWorkContext &Context)
        : TLeveeAnalysis(Context, QStringLiteral("frmAL2"), QStringLiteral("제방TYPE검토"),
                         QStringLiteral("제방의 형식별 길이를 검토합니다."))
    {
        CriteriaRow()->addWidget(new QLabel(QStringLiteral("제방종류"), this));
        kind_ = new QComboBox(this);
        kind_->setObjectName(QStringLiteral("cbxKind"));
        kind_->addItem(QStringLiteral("전체"));
        // Index 0 is 전체. The rest are the names of code group 07 except 미지정, which Compute maps
        // back to codes by name.
        for (const QString &name : CodeNames(QStringLiteral("07")))
            if (name != QStringLiteral("미지정")) kind_->addItem(name);
        CriteriaRow()->addWidget(kind_);
        CriteriaRow()->addWidget(new QLabel(QStringLiteral("좌우안"), this));
        show_ = new QComboBox(this);
        show_->setObjectName(QStringLiteral("cbxShow"));
        show_->addItems({QStringLiteral("전체"), QStringLiteral("좌안"), QStringLiteral("우안")});
        CriteriaRow()->addWidget(show_);
        CriteriaRow()->addStretch(1);
        ComputeButton->setObjectName(QStringLiteral("btnGraph"));
        ComputeButton->setToolTip(QStringLiteral("검색"));
        ExcelButton->setObjectName(QStringLiteral("SpeedButton1"));

        QGridLayout *g = ResultsGrid();
        AddColumnTitles(*g, 0, {QStringLiteral("좌  안"), QStringLiteral("우  안")});
        int row = 1;
        // One left/right panel pair per type, at rows 1 to 4, pushed into panels_ in table order.
        for (const TLeveeType &t : kTypes) {
            QLabel *l = nullptr, *r = nullptr;
            AddResultPair(*g, row++, QString::fromUtf8(t.Caption),
                          QStringLiteral("pan%1_L").arg(QLatin1String(t.Panel)),
                          QStringLiteral("pan%1_R").arg(QLatin1String(t.Panel)), l, r);
            panels_.push_back({l, r});
        }
        // The total row follows the types at row 5, and the stretch below keeps all rows at the
        // top.
        AddResultPair(*g, row++, QStringLiteral("합    계"), QStringLiteral("panSum_L"),
                      QStringLiteral("panSum_R"), sumL_, sumR_);
        g->setRowStretch(row, 1);

        // The two LEFT JOINs to DONG, as A for the start and E for the end, keep levees whose dong
        // code matches nothing. Type and side are LIKE filters set in Compute. StationCondition
        // gets the B. prefix because BANK and DONG are both in the query.
        Query().SetSQL(
            QStringLiteral(
                "SELECT B.R_STREAM, B.F_CODE, B.S_CODE, B.NAME, B.LR_CODE, B.ST_S1, B.ST_S2, "
                "B.ST_E1, B.ST_E2, %1 AS 기점, %2 AS 종점, B.MONGLI_A, B.REMARK1, B.DIST_ESTU, "
                "B.FLOOD1, B.FLOOD2, B.HWL1, B.HWL2, B.R_WIDTH1, B.R_WIDTH2, B.REMARK2, "
                "B.BANK_DIST, B.BANK_H_S, B.BANK_H_E, B.BANK_WID1, B.BANK_WID2, B.BANK_WID3, "
                "B.BERM_WID1, B.BERM_WID2, B.MAINTAIN, B.SODAN_WITH, B.SODAN_IN, B.SODAN_OUT, "
                "B.B_WIDTH, B.B_SLOPE1, B.B_SLOPE2, B.BMAX_HIGHT, B.BMIN_HIGHT "
                "FROM (BANK B LEFT JOIN DONG A ON B.DCODE_S = A.D_CODE) "
                "LEFT JOIN DONG E ON B.DCODE_E = E.D_CODE "
                "WHERE B.R_STREAM = :VR_STREAM AND B.F_CODE LIKE :VF_CODE AND "
                "B.LR_CODE LIKE :VLR_CODE AND %3 ORDER BY INT(VAL(NZ(B.S_CODE, '0')))")
                .arg(EndText(QStringLiteral("A"), QStringLiteral("DCODE_S_S"),
                             QStringLiteral("JIBUN_S1"), QStringLiteral("JIBUN_S2"),
                             QStringLiteral("ST_S1"), QStringLiteral("ST_S2")),
                     EndText(QStringLiteral("E"), QStringLiteral("DCODE_E_S"),
                             QStringLiteral("JIBUN_E1"), QStringLiteral("JIBUN_E2"),
                             QStringLiteral("ST_E1"), QStringLiteral("ST_E2")),
                     StationCondition(QStringLiteral("B."))));
        // 좌우안Code, shown in the grid, is not in the SELECT and comes from this lookup on LR_CODE.
        Model()->SetLookUps({{QStringLiteral("좌우안Code"), QStringLiteral("LR_CODE"),
                              QStringLiteral("qryLR_CODE")}});
        Model()->SetColumns({HiddenColumn(QStringLiteral("R_STREAM")),
                             HiddenColumn(QStringLiteral("F_CODE")),
                             HiddenColumn(QStringLiteral("S_CODE")),
                             {QStringLiteral("NAME"), QStringLiteral("제방명"), 90},
                             {QStringLiteral("좌우안Code"), QStringLiteral("좌우안"), 50},
                             {QStringLiteral("기점"), QStringLiteral("기점"), 260},
                             {QStringLiteral("종점"), QStringLiteral("종점"), 260}});
        Grid()->setObjectName(QStringLiteral("dgrdBank"));
        LocateDecl = TLocateDecl(QStringLiteral("STV012"), TLocateMethod::FlashEntityByKeys,
                                 QStringLiteral("해당 제방이 없습니다!"));
        SetGraphCaptions({QStringLiteral("선형"), QStringLiteral("수직막대기"),
                          QStringLiteral("수평막대기"), QStringLiteral("영역"),
                          QStringLiteral("점"), QStringLiteral("호"), QStringLiteral("FAST LINE")},
                         2);
        Reset();
        connect(ComputeButton, &QToolButton::clicked, this, [this] { Compute(); });
        connect(ExcelButton, &QToolButton::clicked, this, [this] {
            Export(QStringLiteral("제방타입검토"), QStringLiteral("제방 타입별 검토"),
                   {"제방명", "좌우안", "기점", "종점"}, {"NAME", "좌우안Code", "기점", "종점"});
        });
    }

private:
    // Reads the trimmed CODE_NAME values of one code group, in CODE order, through the shared
    // qryTemp, which is closed first. Without a connected database it returns an empty list. On a
    // query error it reports the error and returns the names read so far.
    QStringList CodeNames(const QString &Group)
    {
        QStringList names;
        if (!Context().Data || !Context().Data->dBase.Connected()) return names;
        try {
            TVyQuery &q = Context().Data->qryTemp;
            q.Close();
            q.SetSQL(
                QStringLiteral("SELECT CODE_NAME FROM CODETABLE WHERE GUBUN = :G ORDER BY CODE"));
            q.SetParam(0, Group);
            q.Open();
            for (q.First(); !q.Eof(); q.Next()) names << q.Field(0).toString().trimmed();
            q.Close();
        } catch (const EVyError &e) {
            ReportError(QString::fromUtf8(e.what()));
        }
        return names;
    }

    // Blanks every result panel, including the totals, rather than writing zeros.
    void Reset()
    {
        for (auto &p : panels_) {
            p.first->clear();
            p.second->clear();
        }
        sumL_->clear();
        sumR_->clear();
    }

    void Compute()
    {
        int r0 = 0, r1 = 0;
        if (!BeginCompute(r0, r1, [this] { Reset(); })) return;
        // An index of 0 (전체) or -1 (nothing chosen) becomes %, so LIKE matches every type.
        // Otherwise the shown name is turned back into its group 07 code.
        const QString kind = kind_->currentIndex() <= 0
                                 ? QStringLiteral("%")
                                 : GetCodeByName(QStringLiteral("07"), kind_->currentText());
        // The side is resolved the same way, from code group 12.
        const QString side = show_->currentIndex() <= 0
                                 ? QStringLiteral("%")
                                 : GetCodeByName(QStringLiteral("12"), show_->currentText());
        Query().SetParam(QStringLiteral("VF_CODE"), kind);
        Query().SetParam(QStringLiteral("VLR_CODE"), side);
        if (!OpenResult(r0, r1)) return;
        if (Model()->RowCount() == 0) {
            Info(QString::fromUtf8(kNoLevees));
            Reset();
            Model()->Close();
            return;
        }
        // Indexed as sums[type][bank], with bank 0 left and 1 right; all start at zero.
        double sums[4][2] = {};
        const TMeasureFields fields{QStringLiteral("ST_S1"),   QStringLiteral("ST_S2"),
                                    QStringLiteral("ST_E1"),   QStringLiteral("ST_E2"),
                                    QStringLiteral("LR_CODE"), QStringLiteral("NAME")};
        const bool ok = MeasureRows(r0, r1, fields, [&](int row, double l, double r) {
            // A row whose trimmed, upper-cased F_CODE matches none of the four codes adds to no
            // sum, so its length appears in no panel and in no total.
            const QString code =
                Model()->StoredValue(row, QStringLiteral("F_CODE")).toString().trimmed().toUpper();
            for (int t = 0; t < 4; ++t) {
                if (code == QLatin1String(kTypes[t].Code)) {
                    sums[t][0] += l;
                    sums[t][1] += r;
                }
            }
        });
        if (!ok) return;
        Info(QString::number(Model()->RowCount()) + QStringLiteral("개의 제방이 선택되었습니다"));
        // Totals add only the four type sums, so each equals the sum of the panels above it.
        double total[2] = {0, 0};
        std::vector<TChartPoint> points;
        for (int t = 0; t < 4; ++t) {
            panels_[size_t(t)].first->setText(TwoDecimals(sums[t][0]));
            panels_[size_t(t)].second->setText(TwoDecimals(sums[t][1]));
            total[0] += sums[t][0];
            total[1] += sums[t][1];
            // Each chart point adds both banks of one type.
            points.push_back(
                {QString::fromUtf8(kTypes[t].Caption), sums[t][0] + sums[t][1], kTypes[t].Colour});
        }
        sumL_->setText(TwoDecimals(total[0]));
        sumR_->setText(TwoDecimals(total[1]));
        // The series is titled with the kind text currently shown in the combo.
        Chart()->SetSeriesTitle(kind_->currentText());
        Chart()->SetPoints(std::move(points));
        ZoomToRange(r0, r1);
    }

    QComboBox *kind_, *show_;
    // Left and right panels of each type, in kTypes order.
    std::vector<std::pair<QLabel *, QLabel *>> panels_;
    QLabel *sumL_, *sumR_;
};

}  // namespace

USTRAVI_REGISTER_WINDOW("frmAL2", [](TWorkContext &c) -> QWidget * { return new TfrmAL2(c); })
