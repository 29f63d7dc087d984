// The levee search.
#include "app/registers/searches/FacilitySearch.h"
#include "app/registers/searches/SearchAddress.h"
#include "app/shell/kit/WindowRegistry.h"

namespace {

// The address fields use the levee table's alias B and the alias DS or DE of the district joined
// for the start or the end, which must match the joins in the SQL below.
TSearchDecl LeveeSearch()
{
    TAddressFields start = StartAddress(QStringLiteral("B"), QStringLiteral("DS"));
    TAddressFields end = EndAddress(QStringLiteral("B"), QStringLiteral("DE"));
    // The levee tests the parcel sub-number trimmed and keeps the district as stored.
    start.TrimDistrict = end.TrimDistrict = false;
    start.TrimJibun2 = end.TrimJibun2 = true;
    TSearchDecl s;
    s.Name = QStringLiteral("frmOB2_1");
    s.Caption = QStringLiteral("제방 정보 검색");
    s.Header = QStringLiteral("제방에 대한 정보를 보여줍니다..");
    s.Page.Name = QStringLiteral("search");
    s.Page.GridName = QStringLiteral("dgrdBank");
    // %1 and %2 become the start and end address expressions. The backslash is the LIKE escape for
    // the name pattern bound to VNAME.
    s.Page.Sql =
        QStringLiteral("SELECT B.R_STREAM, B.F_CODE, B.S_CODE, B.NAME, B.LR_CODE, B.BANK_DIST, "
                       "B.ST_S1, B.ST_E1, %1 AS 기점, %2 AS 종점, B.DIST_ESTU, B.REMARK1 "
                       "FROM BANK B LEFT JOIN DONG DS ON B.DCODE_S = DS.D_CODE "
                       "LEFT JOIN DONG DE ON B.DCODE_E = DE.D_CODE "
                       "WHERE B.R_STREAM LIKE :VR_STREAM AND B.NAME LIKE :VNAME ESCAPE '\\' "
                       "ORDER BY B.NAME")
            .arg(AddressSql(start), AddressSql(end));
    // Only the river is bound here; VNAME comes from the name filter below as a prefix pattern.
    s.Page.Params = {{QStringLiteral("VR_STREAM"), TParamSource::River}};
    s.Page.LookUps = FacilityLookUps();
    s.Page.Columns = {{QStringLiteral("NAME"), QStringLiteral("제방명"), 110},
                      BankSideColumn(),
                      {QStringLiteral("BANK_DIST"), QStringLiteral("제방연장"), 80},
                      RiverSystemColumn(),
                      RiverNameColumn()};
    // The hidden key columns come after the shown ones, so the grid holds R_STREAM, F_CODE and
    // S_CODE for the hand-over and the map location.
    for (auto &c : KeyColumns()) s.Page.Columns.push_back(c);
    s.Page.Filters = {{QStringLiteral("edtName"),
                       QStringLiteral("제방명"),
                       TFilterKind::Text,
                       {QStringLiteral("VNAME")},
                       TLikeMatch::Prefix}};
    // The map location uses the levee layer STV012 and the same method as the levee page of the
    // position search.
    s.Page.Locate = TLocateDecl(QStringLiteral("STV012"), TLocateMethod::FlashEntityByKeys,
                                QStringLiteral("해당 제방이 없습니다!"));
    return s;
}

class TfrmOB2_1 : public TFacilitySearch {
public:
    explicit TfrmOB2_1(TWorkContext &Context) : TFacilitySearch(Context, LeveeSearch()) {}

protected:
    bool RegisterOfRow(TRegisterHandOver &R) override
    {
        // Hands over to frmBK1_1 with no link mode, using the untrimmed F_CODE, S_CODE and
        // R_STREAM as the three keys, and opens on the page tabshtReman.
        R = {QStringLiteral("frmBK1_1"),           {},
             RowValue(QStringLiteral("F_CODE")),   RowValue(QStringLiteral("S_CODE")),
             RowValue(QStringLiteral("R_STREAM")), QStringLiteral("tabshtReman")};
        // Always true, so this search never shows a message of its own before the hand-over.
        return true;
    }
};

}  // namespace

// Makes the levee search available under the name "frmOB2_1".
USTRAVI_REGISTER_WINDOW("frmOB2_1", [](TWorkContext &c) -> QWidget * { return new TfrmOB2_1(c); })
