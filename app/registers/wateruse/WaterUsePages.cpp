/*
 * Declares the water-use register as data: a dam and estuary-barrage page and a water-use facility
 * page. Each page function fills a TPageDecl with its grid query, bound parameters, grid columns,
 * sub-paged edits, detail lists, a filter list, a map-locate rule and a report form. DamSelectSql
 * and UseColumnsSql are exported so the report queries reuse the same columns and area joins.
 * Their location columns are single texts joined with SQL "&" from AreaSql, ParcelSql and
 * StationSql. WaterUseRegister gathers both pages, dam first.
 */
#include "app/registers/wateruse/WaterUsePages.h"

#include "app/registers/common/LocationSql.h"
#include "app/shell/kit/QueryTableModel.h"

namespace {

// Reads the literal as UTF-8, which the Korean captions and column aliases in this file depend on.
QString Q(const char *text)
{
    return QString::fromUtf8(text);
}

// A bank of the dam ("L" left, "R" right): the area, the parcel number and,
// unless apart, the station.
QString BankSideSql(const QString &Dong, QChar Side, bool Station)
{
    // The side letter builds the column names, e.g. 'L' gives DCODE_L_S, JIBUN_L1, JIBUN_L2, ST_L1
    // and ST_L2.
    const QString s(Side);
    // With Dong "A" and Side 'L' this joins AreaSql(A, DAM, DCODE_L_S) and ParcelSql(DAM,
    // JIBUN_L1, JIBUN_L2) with SQL "&", so the whole bank comes out as one text column.
    QString sql = AreaSql(Dong, Q("DAM"), Q("DCODE_") + s + Q("_S")) + Q(" & ") +
                  ParcelSql(Q("DAM"), Q("JIBUN_") + s + u'1', Q("JIBUN_") + s + u'2');
    // Stations join the bank text only when they are not shown apart; StationSql receives the
    // NotNullSql test on ST_x2 as its condition.
    if (Station)
        sql += Q(" & ") + StationSql(Q("DAM"), Q("ST_") + s + u'1', Q("ST_") + s + u'2',
                                     NotNullSql(Q("DAM.ST_") + s + u'2'));
    return sql;
}

QString StationApartSql(QChar Side)
{
    const QString s(Side);
    // For 'L' this yields '(NO.' & DAM.ST_L1 & IIf(<NotNullSql on DAM.ST_L2>, '+' & DAM.ST_L2, '')
    // & ')': with ST_L1 = 3 and ST_L2 = 20 that is (NO.3+20), and (NO.3) when the condition is
    // false. The three-argument arg replaces all markers in one pass, so a '%' inside the
    // condition text is not read as a marker.
    return Q("'(NO.' & DAM.ST_%1 & IIf(%2, '+' & DAM.ST_%3, '') & ')'")
        .arg(s + u'1', NotNullSql(Q("DAM.ST_") + s + u'2'), s + u'2');
}

// An auxiliary facility list of the current dam ("D01" reservoir direct
// intake, "D02" observation, "D03" warning).
TDetailDecl Auxiliary(int which, const char *caption)
{
    // Each list is bound to the current dam through :R_STREAM, :F_CODE and :S_CODE, with the dam's
    // S_CODE matched against DAM_CODE; which = 2 gives the name qryDam02 and SORT_CODE 'D02'.
    TDetailDecl d;
    d.Name = QStringLiteral("qryDam0%1").arg(which);
    d.Caption = Q(caption);
    // All three auxiliary lists share the "부속시설" sub-page.
    d.SubPage = Q("부속시설");
    d.Sql =
        QStringLiteral("SELECT * FROM S_DAMSTRUCT WHERE R_STREAM = :R_STREAM AND F_CODE = :F_CODE "
                       "AND DAM_CODE = :S_CODE AND SORT_CODE = 'D0%1'")
            .arg(which);
    // The AD_PER and CON_DATE start and end columns stand side by side, the end captioned "~".
    d.Columns = {{Q("AD_DATE"), Q("허가년월일"), 80}, {Q("AD_PER_S"), Q("허 가 기 간"), 80},
                 {Q("AD_PER_E"), Q("~"), 80},         {Q("CON_DATE_S"), Q("공 사 기 간"), 80},
                 {Q("CON_DATE_E"), Q("~"), 80},       {Q("WORKER"), Q("공사시행자"), 80},
                 {Q("ENGINEER"), Q("관리기술자"), 80}};
    return d;
}

// Builds the dam page, whose bank texts keep their stations because DamSelectSql gets false.
TPageDecl Dam()
{
    TPageDecl p;
    p.Name = kDamPage;
    p.Caption = Q("댐/하구둑설치현황");
    p.GridName = Q("dgrdDam");
    // In C++ the literal '\\' yields ESCAPE '\' in the SQL text. VNAME is not listed in Params;
    // the cbxBank filter binds it.
    p.Sql = DamSelectSql(false) + Q(" WHERE DAM.R_STREAM LIKE :VR_STREAM AND DAM.NAME LIKE :VNAME "
                                    "ESCAPE '\\' ORDER BY DAM.NAME");
    // Only the river comes from Params; the dam name comes from the filter below.
    p.Params = {{Q("VR_STREAM"), TParamSource::River}};
    // R_STREAM, F_CODE and S_CODE stay in the grid although hidden, because the detail queries
    // bind :R_STREAM, :F_CODE and :S_CODE and the report parameters read F_CODE and S_CODE.
    p.Columns = {{Q("NAME"), Q("댐/하구둑명"), 120},
                 HiddenColumn(Q("R_STREAM")),
                 HiddenColumn(Q("F_CODE")),
                 HiddenColumn(Q("S_CODE"))};
    const QString body = Q("본체"), reservoir = Q("저수지");
    const QString mcs = Q("(m³/sec)"), elm = Q("(EL.m)"), mil = Q("(백만m³)");
    const QString supply = Q("용수공급량(m³/일)");
    // Edits without OnSubPage sit on the page itself. 좌안 and 우안 show the computed bank texts of
    // DamSelectSql, and TERM_S followed by TERM_E with "~" shows the works period as a pair. The
    // fifth argument is the unit shown after the value, e.g. "(m³)".
    p.Edits = {
        TEditDecl(Q("댐/하구둑명"), Q("NAME")),
        TEditDecl(Q("수리대장조서 번호"), Q("S_NAME")),
        TEditDecl(Q("설 치  자 명"), Q("WORKER")),
        TEditDecl(Q("공 사  기 간"), Q("TERM_S"), {}, false, Q("~")),
        TEditDecl(Q(""), Q("TERM_E")),
        TEditDecl(Q("목          적"), Q("OBJECT")),
        TEditDecl(Q("비     고"), Q("REMARK1"), {}, true),
        TEditDecl(Q("좌       안"), Q("좌안"), {}, true).OnSubPage(body),
        TEditDecl(Q("우       안"), Q("우안"), {}, true).OnSubPage(body),
        TEditDecl(Q("형       식"), Q("FORM")).OnSubPage(body),
        TEditDecl(Q("기초 지반 및 지 질"), Q("GEO")).OnSubPage(body),
        TEditDecl(Q("댐  체  적"), Q("VOLUME"), {}, false, Q("(m³)")).OnSubPage(body),
        TEditDecl(Q("계획홍수량"), Q("Q_PLAN"), {}, false, mcs).OnSubPage(body),
        TEditDecl(Q("마    루   표   고"), Q("EL1"), {}, false, elm).OnSubPage(body),
        TEditDecl(Q("여수로 마루표고"), Q("EL2"), {}, false, elm).OnSubPage(body),
        TEditDecl(Q("마   루    길   이"), Q("LENGTH"), {}, false, Q("(m)")).OnSubPage(body),
        TEditDecl(Q("마       루       폭"), Q("WIDTH"), {}, false, Q("(m)")).OnSubPage(body),
        TEditDecl(Q("바       닥      폭"), Q("L_WIDTH"), {}, false, Q("(m)")).OnSubPage(body),
        TEditDecl(Q("경   사  (상류측)"), Q("UP_SLOP")).OnSubPage(body),
        TEditDecl(Q("경   사  (하류측)"), Q("DO_SLOP")).OnSubPage(body),
        TEditDecl(Q("형       식"), Q("ROAD_FORM")).InGroup(Q("여수로")).OnSubPage(body),
        TEditDecl(Q("규       모"), Q("ROAD_V")).InGroup(Q("여수로")).OnSubPage(body),
        TEditDecl(Q("설계방류량"), Q("ROAD_Q"), {}, false, mcs)
            .InGroup(Q("여수로"))
            .OnSubPage(body),
        TEditDecl(Q("형       식"), Q("DOOR_FORM")).InGroup(Q("수  문")).OnSubPage(body),
        TEditDecl(Q("규       모"), Q("DOOR_V")).InGroup(Q("수  문")).OnSubPage(body),
        TEditDecl(Q("설계방류량"), Q("DOOR_Q"), {}, false, mcs)
            .InGroup(Q("수  문"))
            .OnSubPage(body),
        TEditDecl(Q("계 획   홍 수 위"), Q("P_WL"), {}, false, elm).OnSubPage(reservoir),
        TEditDecl(Q("상  시  홍 수 위"), Q("N_WL"), {}, false, elm).OnSubPage(reservoir),
        TEditDecl(Q("홍수기  제한수위"), Q("F_WL"), {}, false, elm).OnSubPage(reservoir),
        TEditDecl(Q("최   저  수   위"), Q("L_WL"), {}, false, elm).OnSubPage(reservoir),
        TEditDecl(Q("발 전 시 설 용량"), Q("KW"), {}, false, Q("KW")).OnSubPage(reservoir),
        TEditDecl(Q("연 간   발 전 량"), Q("KWH"), {}, false, Q("KWH")).OnSubPage(reservoir),
        TEditDecl(Q("연간용수공급총량"), Q("Q_YEAR"), {}, false, mil).OnSubPage(reservoir),
        TEditDecl(Q("홍수조절 용량"), Q("Q_CONT"), {}, false, mil).OnSubPage(reservoir),
        TEditDecl(Q("유효 저 수 량"), Q("VOL2"), {}, false, mil).OnSubPage(reservoir),
        TEditDecl(Q("사 수   용 량"), Q("VOL3"), {}, false, mil).OnSubPage(reservoir),
        TEditDecl(Q("총  저  수 량"), Q("VOL1"), {}, false, mil).OnSubPage(reservoir),
        TEditDecl(Q("유 역   면 적"), Q("AREA1"), {}, false, Q("(km²)")).OnSubPage(reservoir),
        TEditDecl(Q("만 수   면 적"), Q("AREA2"), {}, false, Q("(km²)")).OnSubPage(reservoir),
        TEditDecl(Q("발    전 최 대"), Q("P_USE1")).InGroup(supply).OnSubPage(reservoir),
        TEditDecl(Q("발    전 상시평균"), Q("P_USE2")).InGroup(supply).OnSubPage(reservoir),
        TEditDecl(Q("농    업 최 대"), Q("A_USE1")).InGroup(supply).OnSubPage(reservoir),
        TEditDecl(Q("농    업 상시평균"), Q("A_USE2")).InGroup(supply).OnSubPage(reservoir),
        TEditDecl(Q("공    업 최 대"), Q("I_USE1")).InGroup(supply).OnSubPage(reservoir),
        TEditDecl(Q("공    업 상시평균"), Q("I_USE2")).InGroup(supply).OnSubPage(reservoir),
        TEditDecl(Q("생    활 최 대"), Q("D_USE1")).InGroup(supply).OnSubPage(reservoir),
        TEditDecl(Q("생    활 상시평균"), Q("D_USE2")).InGroup(supply).OnSubPage(reservoir),
    };
    // One list per sort code D01, D02 and D03, in that order.
    p.Details = {Auxiliary(1, "저    수    지 / 직접취수시설"), Auxiliary(2, "관  측   시  설"),
                 Auxiliary(3, "경  보   시  설")};
    // "전체" sets VNAME to "%", which matches every name; the other entries come from the distinct
    // DAM names produced by GROUP BY.
    p.Filters = {{Q("cbxBank"),
                  Q("댐/하구둑명"),
                  TFilterKind::List,
                  {Q("VNAME")},
                  TLikeMatch::Literal,
                  {{Q("전체"), {Q("%")}}},
                  Q("SELECT NAME FROM DAM GROUP BY NAME")}};
    // The dam is located on layer STV014 by its three keys; the message is shown when it is not
    // found.
    p.Locate = TLocateDecl(Q("STV014"), TLocateMethod::SelectByThreeKeys, Q("해당 댐이 없습니다!"));
    // VR_STREAM comes from the river, and VF_CODE and VS_CODE come from the current row's F_CODE
    // and S_CODE. These are the three parameters that DamFormSql binds.
    p.Report = TReportDecl(Q("TfrmQR_DAM"), {TReportParam::River(Q("VR_STREAM"), Q("R_STREAM")),
                                             {Q("VF_CODE"), Q("F_CODE")},
                                             {Q("VS_CODE"), Q("S_CODE")}});
    return p;
}

// Builds the facility page, one grid row per facility and linked structure.
TPageDecl Use()
{
    TPageDecl p;
    p.Name = kUsePage;
    p.Caption = Q("유수사용시설현황");
    p.GridName = Q("dgrdUse");
    // One row per facility and linked structure.
    p.Sql = Q("SELECT ") + UseColumnsSql() +
            Q(" FROM USE AS U LEFT JOIN DONG AS A ON U.DCODE_A = A.D_CODE "
              "LEFT JOIN DONG AS B ON U.DCODE_B = B.D_CODE "
              "LEFT JOIN STRUCTURE AS C ON U.S_CODE = C.USE_CODE AND U.F_CODE = C.F_CODE AND "
              "U.R_STREAM = C.R_STREAM "
              "WHERE U.R_STREAM LIKE :VR_STREAM AND U.OBJECT_CODE LIKE :VOBJECT_CODE AND "
              "U.F_CODE LIKE :VF_CODE AND U.S_CODE LIKE :VS_CODE ORDER BY INT(U.S_CODE)");
    // VOBJECT_CODE is absent here because the cbxObject filter binds it. The query orders by
    // INT(U.S_CODE), so serials sort as numbers: "2" before "10".
    p.Params = {{Q("VR_STREAM"), TParamSource::River},
                {Q("VF_CODE"), TParamSource::FirstKey},
                {Q("VS_CODE"), TParamSource::SecondKey}};
    // Each entry gives a display field, the key field it decodes and the lookup query; the grid
    // column and edit named 목적Code and 좌우안Code show these names rather than the raw codes.
    p.LookUps = {{Q("좌우안Code"), Q("LR_CODE"), Q("qryLR_CODE")},
                 {Q("목적Code"), Q("OBJECT_CODE"), Q("qryUSEOBJECT_CODE")}};
    // S_CODE is shown as "ID" and also listed hidden, alongside the other keys the change list and
    // report read.
    p.Columns = {{Q("S_CODE"), Q("ID"), 35},
                 {Q("목적Code"), Q("취수목적"), 90},
                 HiddenColumn(Q("R_STREAM")),
                 HiddenColumn(Q("F_CODE")),
                 HiddenColumn(Q("S_CODE"))};
    const QString intake = Q("취수시설"), use = Q("유수사용"), permit = Q("허가사항");
    // 취수지점 and 유수지점 are the computed location texts that UseColumnsSql builds.
    p.Edits = {
        TEditDecl(Q("수리대장조서 번호"), Q("S_NAME")),
        TEditDecl(Q("도면번호"), Q("MAP_NO")),
        TEditDecl(Q("좌우구분"), Q("좌우안Code")),
        TEditDecl(Q("시설물명"), Q("NAME")),
        TEditDecl(Q("목        적"), Q("목적Code")).InGroup(intake),
        TEditDecl(Q("위         치"), Q("취수지점")).InGroup(intake),
        TEditDecl(Q("시 설 용 량"), Q("SE_AMOUNT"), {}, false, Q("(m³/일)")).InGroup(intake),
        TEditDecl(Q("취수 허가량"), Q("APP_USE_W"), {}, false, Q("(m³/일)")).InGroup(intake),
        TEditDecl(Q("구 조 형 식"), Q("STR_STYLE"), {}, true).InGroup(intake),
        TEditDecl(Q("설   차   자"), Q("P_NAME")).InGroup(intake),
        TEditDecl(Q("위     치"), Q("유수지점"), {}, true).InGroup(use),
        TEditDecl(Q("용     도"), Q("USE_TYPE")).InGroup(use),
        TEditDecl(Q("급수인구"), Q("W_PERSON"), {}, false, Q("(인)")).InGroup(use),
        TEditDecl(Q("몽리면적"), Q("W_MONRI")).InGroup(use),
        TEditDecl(Q("허  가  일"), Q("AD_DATE")).InGroup(permit),
        TEditDecl(Q("허가기관"), Q("AD_OFFICE")).InGroup(permit),
        TEditDecl(Q("허가기간"), Q("AD_PER_S"), {}, false, Q("~")).InGroup(permit),
        TEditDecl(Q(""), Q("AD_PER_E")).InGroup(permit),
    };
    // The change records follow the current facility: its S_CODE is matched against USE_CODE.
    TDetailDecl changes;
    changes.Name = Q("qryS_Use");
    changes.Caption = Q("변경사항");
    changes.Sql = Q("SELECT * FROM S_USECHANGE WHERE R_STREAM = :R_STREAM AND F_CODE = :F_CODE AND "
                    "USE_CODE = :S_CODE");
    changes.Columns = {{Q("CH_NO"), Q("번     호"), 50},
                       {Q("CH_DATE"), Q("년  월  일"), 80},
                       {Q("REMARK"), Q("비     고"), 100},
                       {Q("CH_NOTE"), Q("변경내용"), 160}};
    p.Details = {changes};
    // The purpose list gives the code of the chosen name ("전체": any).
    p.Filters = {{Q("cbxObject"),
                  Q("목적별"),
                  TFilterKind::List,
                  {Q("VOBJECT_CODE")},
                  TLikeMatch::Literal,
                  {{Q("전체"), {Q("%")}}},
                  Q("SELECT CODE_NAME, CODE FROM CODETABLE WHERE GUBUN ='05'")}};
    // The facility is found through its linked structure.
    TLocateDecl locate(Q("STV016"), TLocateMethod::SelectByThreeKeys,
                       Q("해당 유수사용시설이 없습니다!"));
    // Locating reads the linked structure's codes CF_CODE and CS_CODE from the row instead of the
    // facility's own F_CODE and S_CODE.
    locate.RowFieldOf = {{Q("F_CODE"), Q("CF_CODE")}, {Q("S_CODE"), Q("CS_CODE")}};
    // The layer depends on the linked structure's kind, compared upper-cased: "s03" goes to STV014
    // and "S07" to STV016. A row with no structure has a null CF_CODE, which gives an empty text,
    // so it also goes to STV016.
    locate.LayerOf = [](const TQueryTableModel &m, int row) {
        static const QStringList onSTV014 = {Q("S01"), Q("S02"), Q("S03"),
                                             Q("S04"), Q("S05"), Q("S06")};
        return onSTV014.contains(m.StoredValue(row, Q("CF_CODE")).toString().toUpper())
                   ? Q("STV014")
                   : Q("STV016");
    };
    p.Locate = locate;
    // These are the same three parameters UseFormSql binds, taken from the facility row.
    p.Report = TReportDecl(Q("TfrmQR_USE"), {TReportParam::River(Q("VR_STREAM"), Q("R_STREAM")),
                                             {Q("VF_CODE"), Q("F_CODE")},
                                             {Q("VS_CODE"), Q("S_CODE")}});
    return p;
}

}  // namespace

// With StationsApart false the stations stay inside the bank texts; with true they move to the
// extra columns 좌측점 and 우측점. Extra is pasted right after DAM.Q_CONT, so it must begin with ", " or
// be empty.
QString DamSelectSql(bool StationsApart, const QString &Extra)
{
    QString sides = Q("%1 AS 좌안, %2 AS 우안")
                        .arg(BankSideSql(Q("A"), u'L', !StationsApart),
                             BankSideSql(Q("B"), u'R', !StationsApart));
    if (StationsApart)
        sides +=
            Q(", %1 AS 좌측점, %2 AS 우측점").arg(StationApartSql(u'L'), StationApartSql(u'R'));
    // DONG A is joined on the left bank's DCODE_L and DONG B on the right's DCODE_R; these aliases
    // are the Dong names BankSideSql passes.
    return Q("SELECT DAM.R_STREAM, DAM.F_CODE, DAM.S_CODE, DAM.S_NAME, DAM.NAME, DAM.OBJECT, "
             "DAM.WORKER, "
             "DAM.TERM_S, DAM.TERM_E, DAM.REMARK1, %1, DAM.FORM, DAM.Q_PLAN, DAM.GEO, DAM.EL1, "
             "DAM.EL2, "
             "DAM.LENGTH, DAM.WIDTH, DAM.L_WIDTH, DAM.UP_SLOP, DAM.DO_SLOP, DAM.VOLUME, "
             "DAM.ROAD_FORM, "
             "DAM.ROAD_V, DAM.ROAD_Q, DAM.DOOR_FORM, DAM.DOOR_V, DAM.DOOR_Q, DAM.P_WL, DAM.N_WL, "
             "DAM.F_WL, "
             "DAM.L_WL, DAM.AREA1, DAM.AREA2, DAM.VOL1, DAM.VOL2, DAM.VOL3, DAM.P_USE1, "
             "DAM.A_USE1, "
             "DAM.I_USE1, DAM.D_USE1, DAM.P_USE2, DAM.A_USE2, DAM.I_USE2, DAM.D_USE2, DAM.KW, "
             "DAM.KWH, "
             "DAM.Q_YEAR, DAM.Q_CONT%2 FROM DAM LEFT JOIN DONG A ON DAM.DCODE_L = A.D_CODE "
             "LEFT JOIN DONG B ON DAM.DCODE_R = B.D_CODE")
        .arg(sides, Extra);
}

// The intake text uses DONG alias A and the *_A columns, and the use-place text uses alias B and
// the *_B columns. A caller must join DONG A on DCODE_A, DONG B on DCODE_B and STRUCTURE as C,
// because C.NAME, CF_CODE and CS_CODE come from C.
QString UseColumnsSql()
{
    const QString intake = AreaSql(Q("A"), Q("U"), Q("DCODE_A_S")) + Q(" & ") +
                           ParcelSql(Q("U"), Q("JIBUN_A1"), Q("JIBUN_A2")) + Q(" & ") +
                           StationSql(Q("U"), Q("ST_A1"), Q("ST_A2"), NotNullSql(Q("U.ST_A1")));
    const QString place = AreaSql(Q("B"), Q("U"), Q("DCODE_B_S")) + Q(" & ") +
                          ParcelSql(Q("U"), Q("JIBUN_B1"), Q("JIBUN_B2")) + Q(" & ") +
                          StationSql(Q("U"), Q("ST_B1"), Q("ST_B2"), NotNullSql(Q("U.ST_B2")));
    return Q("U.R_STREAM, U.F_CODE, U.S_CODE, U.S_NAME, U.MAP_NO, U.OBJECT_CODE, %1 AS 취수지점, "
             "U.STR_STYLE, U.SE_AMOUNT, U.APP_USE_W, U.P_NAME, %2 AS 유수지점, U.USE_TYPE, "
             "U.W_PERSON, "
             "U.W_MONRI, U.AD_DATE, U.AD_OFFICE, U.AD_PER_S, U.AD_PER_E, U.LR_CODE, C.NAME, "
             "C.F_CODE AS CF_CODE, C.S_CODE AS CS_CODE")
        .arg(intake, place);
}

// The page order dam then facility is the order of the register's pages.
TRegisterDecl WaterUseRegister()
{
    TRegisterDecl r;
    r.Name = Q("frmBK1_2");
    r.Caption = Q("수리대장조서");
    r.Banner = Q("수리 대장 조서(신대장)");
    r.Pages = {Dam(), Use()};
    // The preset kind and serial stay in force until the window closes.
    r.KeysOnce = false;
    return r;
}
