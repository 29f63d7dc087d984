// What the levee computation, the levee type review and the revetment
// computation share: the station range and its checks, the result query
// over BANK or S_BANK_REVET with the station condition, measuring each row
// on the banks (BankLength.h), the chart with its kind combo, the result
// grid with its double click, the spreadsheet export and zooming the map to
// the range.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "app/registers/analyses/BankLength.h"
#include "app/shell/kit/PageDecl.h"
#include "app/shell/kit/WorkWindowBase.h"
#include "framework/storage/database/VyDatabase.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class TAnalysisChart;
class TDataGrid;
class TQueryTableModel;

inline constexpr const char *SMapNotReady =
    "지도가 열려있지 않거나 다른 장애가 발생한것 같습니다..확인하십시요..";
inline constexpr const char *SNoRange = "연산을 원하시는 시점 또는 종점을 입력해 주세요...";
inline constexpr const char *SBankLinesMissing =
    "선택하신 측점내의 하천경계선이 지도상에 존재하지 않습니다. 관리자에게 문의하세요";
inline constexpr const char *SRangeNotOnMap = "지도에서 해당위치를 찾을수 없습니다.";

// "최대 측점지점은 M입니다. M이하의 측점을 선택해주세요"
QString AbovePlanMessage(int MaxStation);
// The station of a row as main + sub / 1000, a missing or empty part 0
// (Jet SQL of the station columns given).
QString StationSql(const QString &MainColumn, const QString &SubColumn);
// Keeps a row whose stations reach into the range :R0..:R1.
QString StationCondition(const QString &Prefix = {});

// The fields of a row that the measurement reads.
struct TMeasureFields {
    QString StartMain, StartSub, EndMain, EndSub, Side, Name;
};

class TLeveeAnalysis : public TWorkWindowBase {
public:
    TLeveeAnalysis(TWorkContext &Context, const QString &Name, const QString &Caption,
                   const QString &Banner);

    QLineEdit *StartEdit() const { return start_; }
    QLineEdit *EndEdit() const { return end_; }
    QComboBox *GraphCombo() const { return graph_; }
    TAnalysisChart *Chart() const { return chart_; }
    TDataGrid *Grid() const { return grid_; }
    TQueryTableModel *Model() const { return model_; }
    TVyQuery &Query() { return query_; }
    const TStationPieces &Pieces() const { return pieces_; }

protected:
    // The criteria row (after the station edits) and the results area
    // (beside the chart), for the windows' own controls.
    QHBoxLayout *CriteriaRow() const { return criteria_; }
    QGridLayout *ResultsGrid() const { return results_; }
    // Fills the chart combo with the captions (in kind order) and picks one.
    void SetGraphCaptions(const QStringList &Captions, int Selected);

    // Steps before the query: the map, the range and the river's plan.
    // False when the computation stops (its message shown; AbovePlan runs
    // when the range lies above the plan).
    bool BeginCompute(int &R0, int &R1, const std::function<void()> &AbovePlan);
    // Opens the result model with the range and the river (and the
    // window's own parameters already set); false on an error (shown).
    bool OpenResult(int R0, int R1);
    // Reads the station pieces of the river and measures every row:
    // Add(row, left, right). False when the computation stops (message
    // shown).
    bool MeasureRows(int R0, int R1, const TMeasureFields &Fields,
                     const std::function<void(int Row, double Left, double Right)> &Add);
    // The centre-line length of the range (its message shown when the
    // centre line cannot be read).
    double RangeDistance(int R0, int R1);
    // Zooms the map to the range on STV029 (message when not found).
    void ZoomToRange(int R0, int R1);
    // Writes the result rows into a new workbook.
    void Export(const QString &SheetName, const QString &Title, const QStringList &Headers,
                const QStringList &Fields);
    void Info(const QString &Text) const;
    void CloseQueries() override;

    TLocateDecl LocateDecl;
    QToolButton *ComputeButton = nullptr;
    QToolButton *ExcelButton = nullptr;

private:
    QLineEdit *start_ = nullptr;
    QLineEdit *end_ = nullptr;
    QComboBox *graph_ = nullptr;
    TAnalysisChart *chart_ = nullptr;
    TDataGrid *grid_ = nullptr;
    TQueryTableModel *model_ = nullptr;
    QHBoxLayout *criteria_ = nullptr;
    QGridLayout *results_ = nullptr;
    TVyQuery query_;
    TStationPieces pieces_;
};
