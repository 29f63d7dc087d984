// The river-resource (river district) search.
#include "app/registers/searches/FacilitySearch.h"
#include "app/registers/searches/SearchAddress.h"
#include "app/shell/database/DbFunctions.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowRegistry.h"

namespace {

// Declares a search over the DISTRICT rows of one river, filtered by kind code. The start and end
// address texts come from two DONG joins, aliased DS and DE, and are built by AddressSql.
TSearchDecl DistrictSearch()
{
    TAddressFields start = StartAddress(QStringLiteral("R"), QStringLiteral("DS"));
    TAddressFields end = EndAddress(QStringLiteral("R"), QStringLiteral("DE"));
    TSearchDecl s;
    s.Name = QStringLiteral("frmOB2_7");
    s.Caption = QStringLiteral("하천자원 정보");
    s.Header = QStringLiteral("하천구역에 대한 정보를 보여줍니다..");
    s.SearchButton = QStringLiteral("검 색");
    s.FocusGridOnShow = false;
    s.Page.Name = QStringLiteral("search");
    s.Page.GridName = QStringLiteral("dgrdDistrict");
    // The placeholders %1 and %2 receive the two address expressions. Val makes the ID sort
    // numerically, so "10" comes after "9".
    s.Page.Sql = QStringLiteral(
                     "SELECT R.R_STREAM, R.F_CODE, R.S_CODE, R.NAME, R.APP_DATE, R.GOSI, "
                     "%1 AS 기점, %2 AS 종점, R.L_DIST, R.AREA, R.ROW_SORT, R.MAP_NUM, R.DISCRIPT, "
                     "R.LR_CODE FROM DISTRICT R LEFT JOIN DONG DS ON R.DCODE_S = DS.D_CODE "
                     "LEFT JOIN DONG DE ON R.DCODE_E = DE.D_CODE "
                     "WHERE R.R_STREAM LIKE :VR_STREAM AND R.F_CODE LIKE :VF_CODE "
                     "ORDER BY Val(R.S_CODE)")
                     .arg(AddressSql(start), AddressSql(end));
    // Only VR_STREAM is taken from the chosen river, and VF_CODE is bound by the cbxSort filter.
    s.Page.Params = {{QStringLiteral("VR_STREAM"), TParamSource::River}};
    s.Page.LookUps = FacilityLookUps();
    s.Page.Columns = {{QStringLiteral("S_CODE"), QStringLiteral("ID"), 40},
                      {QStringLiteral("기점"), QStringLiteral("기점"), 230},
                      {QStringLiteral("종점"), QStringLiteral("종점"), 230},
                      HiddenColumn(QStringLiteral("R_STREAM")),
                      HiddenColumn(QStringLiteral("F_CODE"))};
    // Each entry binds a single code to VF_CODE with a literal LIKE match. For example, "허가구역"
    // selects only the rows with code H09.
    s.Page.Filters = {{QStringLiteral("cbxSort"),
                       QStringLiteral("자원종류"),
                       TFilterKind::List,
                       {QStringLiteral("VF_CODE")},
                       TLikeMatch::Literal,
                       {{QStringLiteral("하천구역"), {QStringLiteral("H01")}},
                        {QStringLiteral("연안구역"), {QStringLiteral("H02")}},
                        {QStringLiteral("하천예정지"), {QStringLiteral("H03")}},
                        {QStringLiteral("허가구역"), {QStringLiteral("H09")}},
                        {QStringLiteral("금지구역"), {QStringLiteral("H10")}},
                        {QStringLiteral("기타"), {QStringLiteral("H99")}}}}};
    TLocateDecl locate(QStringLiteral("STV021"), TLocateMethod::SelectByThreeKeys,
                       QStringLiteral("해당 구역이 없습니다!"));
    // The row's kind chooses the map layer for locating. H01 and H02 go to STV017, H03 goes to
    // STV018, and any other code, such as H10, goes to STV021. The code is upper-cased, so "h03"
    // also matches.
    locate.LayerOf = [](const TQueryTableModel &m, int row) {
        const QString kind = m.StoredValue(row, QStringLiteral("F_CODE")).toString().toUpper();
        if (kind == QStringLiteral("H01") || kind == QStringLiteral("H02"))
            return QStringLiteral("STV017");
        if (kind == QStringLiteral("H03")) return QStringLiteral("STV018");
        return QStringLiteral("STV021");
    };
    s.Page.Locate = locate;
    return s;
}

class TfrmOB2_7 : public TFacilitySearch {
public:
    explicit TfrmOB2_7(TWorkContext &Context) : TFacilitySearch(Context, DistrictSearch()) {}

protected:
    // Only kinds H01 to H03 open the register frmBK1_1, each on its own tab page. The code is
    // trimmed and upper-cased first, so " h02" picks tabshtDistrict2. Any other kind shows its
    // name from code group "04" with a notice and returns false, so nothing opens.
    bool RegisterOfRow(TRegisterHandOver &R) override
    {
        const QString kind = RowValue(QStringLiteral("F_CODE"));
        static const QHash<QString, QString> pages = {
            {QStringLiteral("H01"), QStringLiteral("tabshtDistrict1")},
            {QStringLiteral("H02"), QStringLiteral("tabshtDistrict2")},
            {QStringLiteral("H03"), QStringLiteral("tabshtDistrict3")}};
        const QString page = pages.value(kind.trimmed().toUpper());
        if (page.isEmpty()) {
            Info(GetCodeName(QStringLiteral("04"), kind) +
                 QStringLiteral("에는 대장 조서가 없습니다!"));
            return false;
        }
        // The hand-over carries the window name, an empty value, the kind, the row's S_CODE, its
        // river code and the tab page, in that order.
        R = {QStringLiteral("frmBK1_1"),           {},  kind, RowValue(QStringLiteral("S_CODE")),
             RowValue(QStringLiteral("R_STREAM")), page};
        return true;
    }
};

}  // namespace

// Registers the window name so that the window table creates TfrmOB2_7 with the work context.
USTRAVI_REGISTER_WINDOW("frmOB2_7", [](TWorkContext &c) -> QWidget * { return new TfrmOB2_7(c); })
