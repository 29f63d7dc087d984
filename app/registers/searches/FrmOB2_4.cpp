// The marker-stone (survey control point) search.
#include "app/registers/searches/FacilitySearch.h"
#include "app/registers/searches/SearchAddress.h"
#include "app/shell/kit/WindowRegistry.h"

namespace {

// Builds the marker-stone search: one text filter on the stone number and a locate rule on layer
// STV031.
TSearchDecl MarkerStoneSearch()
{
    TSearchDecl s;
    s.Name = QStringLiteral("frmOB2_4");
    s.Caption = QStringLiteral("하천표석(제원) 검색");
    s.Header = QStringLiteral("하천표석(제원)에 대한 정보를 보여줍니다..");
    s.Page.Name = QStringLiteral("search");
    s.Page.GridName = QStringLiteral("dgrdSurvey");
    // The number is matched as typed: the user's own "%" and "_" are wildcards.
    s.Page.Sql =
        QStringLiteral("SELECT V.R_STREAM, V.F_CODE, V.S_CODE, V.SD_NO, V.EL, V.X, V.Y, %1 AS 동, "
                       "V.LR_CODE, V.LAY_YEAR, V.LAYER, V.REMARK "
                       "FROM SURVEY V LEFT JOIN DONG D ON V.DCODE = D.D_CODE "
                       "WHERE V.R_STREAM LIKE :VR_STREAM AND V.SD_NO LIKE :VSD_NO "
                       "ORDER BY V.R_STREAM, Val(V.S_CODE)")
            .arg(PlaceSql(QStringLiteral("V"), QStringLiteral("D"), QStringLiteral("DCODE_S")));
    // Only the river comes from the window. VSD_NO is supplied by the edtNo filter below.
    s.Page.Params = {{QStringLiteral("VR_STREAM"), TParamSource::River}};
    s.Page.LookUps = FacilityLookUps();
    // The "동" column holds the place text that PlaceSql builds and the query aliases as "동".
    s.Page.Columns = {{QStringLiteral("S_CODE"), QStringLiteral("ID"), 40},
                      {QStringLiteral("SD_NO"), QStringLiteral("번호"), 70},
                      {QStringLiteral("동"), QStringLiteral("위치"), 200},
                      RiverSystemColumn(),
                      RiverNameColumn(),
                      HiddenColumn(QStringLiteral("R_STREAM")),
                      HiddenColumn(QStringLiteral("F_CODE"))};
    s.Page.Filters = {{QStringLiteral("edtNo"),
                       QStringLiteral("기준점번호"),
                       TFilterKind::Text,
                       {QStringLiteral("VSD_NO")},
                       TLikeMatch::Pattern}};
    s.Page.Locate = TLocateDecl(QStringLiteral("STV031"), TLocateMethod::SelectByThreeKeys,
                                QStringLiteral("해당 표석(측량기준점)이 없습니다!"));
    return s;
}

class TfrmOB2_4 : public TFacilitySearch {
public:
    explicit TfrmOB2_4(TWorkContext &Context) : TFacilitySearch(Context, MarkerStoneSearch()) {}

protected:
    // Every row is handed over and true is always returned. The target is frmBK1_1 with "2" as the
    // second field, SD_NO, S_CODE and the river, opening on tabshtSurvey. Unlike the other
    // searches, no key is checked first.
    bool RegisterOfRow(TRegisterHandOver &R) override
    {
        R = {QStringLiteral("frmBK1_1"),           QStringLiteral("2"),
             RowValue(QStringLiteral("SD_NO")),    RowValue(QStringLiteral("S_CODE")),
             RowValue(QStringLiteral("R_STREAM")), QStringLiteral("tabshtSurvey")};
        return true;
    }
};

}  // namespace

// The factory key is the same name as s.Name, "frmOB2_4".
USTRAVI_REGISTER_WINDOW("frmOB2_4", [](TWorkContext &c) -> QWidget * { return new TfrmOB2_4(c); })
