// The appurtenance (structure) search.
#include <QToolButton>

#include "app/registers/searches/FacilitySearch.h"
#include "app/registers/searches/SearchAddress.h"
#include "app/shell/kit/HandOver.h"
#include "app/shell/kit/QueryTableModel.h"
#include "app/shell/kit/WindowRegistry.h"

namespace {

// The thirteen kind parameters; a parameter a kind does not use is "%",
// which no code equals.
QStringList KindCodes(QStringList Codes, const QString &Last = QStringLiteral("%"))
{
    while (Codes.size() < 12) Codes << QStringLiteral("%");
    // Last fills the thirteenth slot, which lines up with VF_CODE99. For example, KindCodes({s01,
    // s02}) gives S01, S02, ten "%" values and a final "%". Passing more than twelve codes would
    // make the list longer than the thirteen parameter names.
    Codes << Last;
    return Codes;
}

// Builds the structure search: a name filter, a kind list whose every choice expands to thirteen
// F_CODE values, and a locate rule whose layer depends on the row's kind.
TSearchDecl StructureSearch()
{
    // There is only one DONG join here (alias D), so only one address column, "기점", is built.
    TAddressFields start{QStringLiteral("S"),       QStringLiteral("D"),
                         QStringLiteral("DCODE_S"), QStringLiteral("JIBUN_1"),
                         QStringLiteral("JIBUN_2"), QStringLiteral("ST_1"),
                         QStringLiteral("ST_2")};
    // params and in are built in the same order, so the IN list and the filter's parameter list
    // line up slot by slot.
    QStringList params;
    QStringList in;
    // params holds VF_CODE1 to VF_CODE12 and then VF_CODE99, thirteen names in all. in turns them
    // into ":VF_CODE1, …, :VF_CODE99".
    for (int i = 1; i <= 12; ++i) params << QStringLiteral("VF_CODE%1").arg(i);
    params << QStringLiteral("VF_CODE99");
    for (const QString &p : params) in << u':' + p;
    TSearchDecl s;
    s.Name = QStringLiteral("frmOB2_3");
    s.Caption = QStringLiteral("부속물 정보 검색");
    s.Header = QStringLiteral("부속물에 대한 정보를 보여줍니다..");
    s.Page.Name = QStringLiteral("search");
    s.Page.GridName = QStringLiteral("dgrdStruct");
    // ESCAPE '\\' makes a backslash in the bound VNAME value mark the next "%" or "_" as a literal
    // character. IN compares by equality, not by LIKE, so the "%" slots of a kind list match no
    // F_CODE.
    s.Page.Sql =
        QStringLiteral("SELECT S.R_STREAM, S.F_CODE, S.S_CODE, S.NAME, %1 AS 기점, S.STR_STYLE, "
                       "S.STR_SIZE, S.STR_LAYER, S.REMARK, S.BANK_CODE, S.USE_CODE, S.LR_CODE, "
                       "S.STR_YEAR FROM STRUCTURE S LEFT JOIN DONG D ON S.DCODE = D.D_CODE "
                       "WHERE S.R_STREAM LIKE :VR_STREAM AND S.NAME LIKE :VNAME ESCAPE '\\' "
                       "AND S.F_CODE IN (%2) ORDER BY S.NAME")
            .arg(AddressSql(start), in.join(QStringLiteral(", ")));
    s.Page.Params = {{QStringLiteral("VR_STREAM"), TParamSource::River}};
    s.Page.LookUps = FacilityLookUps();
    s.Page.Columns = {{QStringLiteral("NAME"), QStringLiteral("명칭"), 110},
                      BankSideColumn(),
                      {QStringLiteral("STR_YEAR"), QStringLiteral("설치년도"), 60},
                      RiverSystemColumn(),
                      RiverNameColumn()};
    // The key columns shared by the facility searches are appended after the visible ones.
    for (auto &c : KeyColumns()) s.Page.Columns.push_back(c);
    const QString s01 = QStringLiteral("S01"), s02 = QStringLiteral("S02"),
                  s03 = QStringLiteral("S03"), s04 = QStringLiteral("S04"),
                  s05 = QStringLiteral("S05"), s06 = QStringLiteral("S06"),
                  s08 = QStringLiteral("S08"), s09 = QStringLiteral("S09"),
                  s10 = QStringLiteral("S10"), s11 = QStringLiteral("S11"),
                  s12 = QStringLiteral("S12"), s13 = QStringLiteral("S13"),
                  s99 = QStringLiteral("S99");
    // Each list choice binds a full thirteen-value list to params in order. For example, "댐" binds
    // S03 to VF_CODE1, S04 to VF_CODE2 and "%" to the rest, while "기타" and "전체" also put S99 into
    // VF_CODE99.
    s.Page.Filters = {
        {QStringLiteral("edtName"),
         QStringLiteral("직접입력"),
         TFilterKind::Text,
         {QStringLiteral("VNAME")},
         TLikeMatch::Prefix},
        {QStringLiteral("cbxStruct"),
         QStringLiteral("종류선택"),
         TFilterKind::List,
         params,
         TLikeMatch::Literal,
         {{QStringLiteral("전체"),
           KindCodes({s01, s02, s03, s04, s05, s06, s08, s09, s10, s11, s12, s13}, s99)},
          {QStringLiteral("교량"), KindCodes({s01, s02})},
          {QStringLiteral("댐"), KindCodes({s03, s04})},
          {QStringLiteral("보"), KindCodes({s05, s06})},
          {QStringLiteral("수문"), KindCodes({s08, s09})},
          {QStringLiteral("기타"), KindCodes({s10, s11, s12, s13}, s99)}}}};
    TLocateDecl locate(QStringLiteral("STV016"), TLocateMethod::SelectByThreeKeys,
                       QStringLiteral("해당 부속물이 없습니다!"));
    // The layer is chosen per row. F_CODE is upper-cased and compared, so S01 to S06 are looked
    // for on STV014 and every other kind on STV016, the declaration's own layer.
    locate.LayerOf = [](const TQueryTableModel &m, int row) {
        static const QStringList onBridgeLayer = {QStringLiteral("S01"), QStringLiteral("S02"),
                                                  QStringLiteral("S03"), QStringLiteral("S04"),
                                                  QStringLiteral("S05"), QStringLiteral("S06")};
        const QString kind = m.StoredValue(row, QStringLiteral("F_CODE")).toString().toUpper();
        return onBridgeLayer.contains(kind) ? QStringLiteral("STV014") : QStringLiteral("STV016");
    };
    s.Page.Locate = locate;
    return s;
}

class TfrmOB2_3 : public TFacilitySearch {
public:
    // The drawing button is added at construction. Its click reads whatever row is current at the
    // moment of the click.
    explicit TfrmOB2_3(TWorkContext &Context) : TFacilitySearch(Context, StructureSearch())
    {
        auto *cad = AddToolButton(QStringLiteral("btnCad"), QStringLiteral("구조물도"));
        connect(cad, &QToolButton::clicked, this, [this] { StructureDrawing(); });
    }

protected:
    // Chooses the register from the first non-empty link. A bank code opens frmBK1_1 on its bank;
    // otherwise a use code opens frmBK1_2; otherwise a stored S_CODE opens the structure itself. A
    // row with none of these gets a notice and false.
    bool RegisterOfRow(TRegisterHandOver &R) override
    {
        const QString river = RowValue(QStringLiteral("R_STREAM"));
        if (!RowText(QStringLiteral("BANK_CODE")).isEmpty()) {
            R = {QStringLiteral("frmBK1_1"),
                 QStringLiteral("1"),
                 QStringLiteral("B01"),
                 RowValue(QStringLiteral("BANK_CODE")),
                 river,
                 QStringLiteral("tabshtReman")};
            return true;
        }
        if (!RowText(QStringLiteral("USE_CODE")).isEmpty()) {
            R = {QStringLiteral("frmBK1_2"),           {},    RowValue(QStringLiteral("F_CODE")),
                 RowValue(QStringLiteral("USE_CODE")), river, QStringLiteral("tabshtUse")};
            return true;
        }
        if (RowValue(QStringLiteral("S_CODE")).isEmpty()) {
            Info(QStringLiteral("해당 부속물대장이 없습니다!"));
            return false;
        }
        // The structure itself (bank code "%"): the river-status register's
        // structure view.
        R = {QStringLiteral("frmBK1_1"),
             QStringLiteral("2"),
             RowValue(QStringLiteral("F_CODE")),
             RowValue(QStringLiteral("S_CODE")),
             river,
             {}};
        return true;
    }

private:
    // The structure drawing viewer with the row's keys: the river name
    // ("하천명"), F_CODE and S_CODE.
    void StructureDrawing()
    {
        // An empty grid has no keys to pass, so the user is told and nothing opens.
        if (Model()->RowCount() == 0) {
            Info(QStringLiteral("연결 데이터가 없습니다.!"));
            return;
        }
        // With no current row the first row is used; the check above guarantees that it exists.
        const int row = Model()->CurrentRow() < 0 ? 0 : Model()->CurrentRow();
        // The keys are positional. The river name is read as displayed text from "하천명", while
        // F_CODE and S_CODE are read as stored values.
        OpenWindowWithKeys(Context(), QStringLiteral("frmBK5_3"),
                           {Model()->Text(row, QStringLiteral("하천명")),
                            Model()->StoredValue(row, QStringLiteral("F_CODE")).toString(),
                            Model()->StoredValue(row, QStringLiteral("S_CODE")).toString()});
    }
};

}  // namespace

// The factory key is the same name as s.Name, "frmOB2_3".
USTRAVI_REGISTER_WINDOW("frmOB2_3", [](TWorkContext &c) -> QWidget * { return new TfrmOB2_3(c); })
