// The revetment search.
#include "app/registers/searches/FacilitySearch.h"
#include "app/registers/searches/SearchAddress.h"
#include "app/shell/kit/WindowRegistry.h"

namespace {

// Builds the declaration passed to TFacilitySearch for revetments: the query, the grid columns,
// the type filter and the map layer used to locate a row.
TSearchDecl RevetmentSearch()
{
    // Two DONG joins, aliased DS and DE, give the start and the end their own address text.
    // AddressSql renders each one into a separate column ("기점" and "종점") in the query below.
    TAddressFields start = StartAddress(QStringLiteral("R"), QStringLiteral("DS"));
    TAddressFields end = EndAddress(QStringLiteral("R"), QStringLiteral("DE"));
    TSearchDecl s;
    s.Name = QStringLiteral("frmOB2_2");
    s.Caption = QStringLiteral("호안 정보 검색");
    s.Header = QStringLiteral("제방호안에 대한 정보를 보여줍니다..");
    s.Page.Name = QStringLiteral("search");
    s.Page.GridName = QStringLiteral("dgrdRevet");
    // Only the river and the type code narrow the rows. Both are LIKE parameters, so a "%" value
    // lets every row through. Val(R.S_CODE) sorts the IDs as numbers, so "10" comes after "9" and
    // not after "1".
    s.Page.Sql = QStringLiteral(
                     "SELECT R.R_STREAM, R.F_CODE, R.S_CODE, R.REVET_NAME, R.TYPE_CODE, "
                     "%1 AS 기점, %2 AS 종점, R.REVET_DIST, R.BANK_CODE, R.LR_CODE, R.REVET_SLOPE, "
                     "R.REVET_S_L, R.REVET_AREA, R.REMARK "
                     "FROM S_BANK_REVET R LEFT JOIN DONG DS ON R.DCODE_S = DS.D_CODE "
                     "LEFT JOIN DONG DE ON R.DCODE_E = DE.D_CODE "
                     "WHERE R.R_STREAM LIKE :VR_STREAM AND R.F_CODE LIKE :VF_CODE "
                     "ORDER BY Val(R.S_CODE)")
                     .arg(AddressSql(start), AddressSql(end));
    // VR_STREAM takes the window's river choice. VF_CODE has no entry here because the cbxType
    // filter below supplies it.
    s.Page.Params = {{QStringLiteral("VR_STREAM"), TParamSource::River}};
    s.Page.LookUps = FacilityLookUps();
    // R_STREAM and F_CODE stay in the model as hidden columns, so RowValue and the locate step can
    // still read them.
    s.Page.Columns = {{QStringLiteral("S_CODE"), QStringLiteral("ID"), 40},
                      {QStringLiteral("REVET_NAME"), QStringLiteral("호안TYPE"), 90},
                      BankSideColumn(),
                      {QStringLiteral("REVET_DIST"), QStringLiteral("호안연장"), 70},
                      RiverSystemColumn(),
                      RiverNameColumn(),
                      HiddenColumn(QStringLiteral("R_STREAM")),
                      HiddenColumn(QStringLiteral("F_CODE"))};
    // The type's code in group '08'; "%" for "전체" (the list's values are bound).
    s.Page.Filters = {{QStringLiteral("cbxType"),
                       QStringLiteral("호안TYPE"),
                       TFilterKind::List,
                       {QStringLiteral("VF_CODE")},
                       TLikeMatch::Literal,
                       {{QStringLiteral("전체"), {QStringLiteral("%")}}},
                       QStringLiteral("SELECT CODE_NAME, CODE FROM CODETABLE WHERE GUBUN = '08' "
                                      "ORDER BY CODE"),
                       {QStringLiteral("미지정")}}};
    // The row is looked for on layer STV013 using the FlashEntityByKeys method.
    s.Page.Locate = TLocateDecl(QStringLiteral("STV013"), TLocateMethod::FlashEntityByKeys,
                                QStringLiteral("해당 호안이 없습니다!"));
    return s;
}

class TfrmOB2_2 : public TFacilitySearch {
public:
    explicit TfrmOB2_2(TWorkContext &Context) : TFacilitySearch(Context, RevetmentSearch()) {}

protected:
    // Hands the row over to its linked bank register. A revetment with an empty BANK_CODE text has
    // nothing to open, so the user is told and false is returned with R left as it was.
    bool RegisterOfRow(TRegisterHandOver &R) override
    {
        const QString bank = RowText(QStringLiteral("BANK_CODE"));
        if (bank.isEmpty()) {
            Info(QStringLiteral("해당 연결제방이 없습니다!"));
            return false;
        }
        // The hand-over fields are positional: the target window, an empty second field, "%", the
        // bank code, the river and the tab to show.
        R = {QStringLiteral("frmBK1_1"),
             {},
             QStringLiteral("%"),
             RowValue(QStringLiteral("BANK_CODE")),
             RowValue(QStringLiteral("R_STREAM")),
             QStringLiteral("tabshtReman")};
        return true;
    }
};

}  // namespace

// The factory key is the same name as s.Name, "frmOB2_2".
USTRAVI_REGISTER_WINDOW("frmOB2_2", [](TWorkContext &c) -> QWidget * { return new TfrmOB2_2(c); })
