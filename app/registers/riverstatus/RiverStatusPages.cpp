/*
 * Declares the river-status register as data, one builder per page. Each builder sets the page's
 * query with :V parameters and where their values come from, its grid columns, its edits grouped
 * by caption, its filters, its map locate and the report form name it prints with. The helpers at
 * the top keep the repeated pieces identical across pages. The shared selections at the bottom are
 * also used by RiverStatusReports.cpp. RiverStatusRegister puts the seven pages together in tab
 * order.
 */
#include "app/registers/riverstatus/RiverStatusPages.h"

#include "app/registers/common/LocationSql.h"

namespace {

// Converts the UTF-8 literals, which carry the Korean captions and column aliases, into QString.
QString Q(const char *text)
{
    return QString::fromUtf8(text);
}

// The lookup shows the side name as the field 좌우안Code, resolved from LR_CODE through qryLR_CODE.
// The levee and survey pages share it.
TLookUpField SideLookUp()
{
    return {Q("좌우안Code"), Q("LR_CODE"), Q("qryLR_CODE")};
}

// Hidden key columns go after the visible ones, so locate and print can read a row's keys by field
// name. For example, the overview page gets S_CODE, APP_DATE, R_STREAM, F_CODE, S_CODE. Zone pages
// pass kind false, since their F_CODE is fixed per page.
std::vector<TGridColumn> WithKeys(std::vector<TGridColumn> columns, bool kind = true)
{
    columns.push_back(HiddenColumn(Q("R_STREAM")));
    if (kind) columns.push_back(HiddenColumn(Q("F_CODE")));
    columns.push_back(HiddenColumn(Q("S_CODE")));
    return columns;
}

// VR_STREAM is filled from the window's current river.
TParamDecl River()
{
    return {Q("VR_STREAM"), TParamSource::River};
}

TFilterDecl SideRadio(const char *name)
{
    // The radio filter sets VLR_CODE with pattern matching. "전  체" gives "%", so the LIKE clause
    // accepts every side; 좌 and 우 give their stored codes.
    return {Q(name),
            Q("좌/우안별"),
            TFilterKind::Radio,
            {Q("VLR_CODE")},
            TLikeMatch::Pattern,
            {{Q("전  체"), {Q("%")}}, {Q("좌"), {Q("D01")}}, {Q("우"), {Q("D02")}}}};
}

// The print parameters of the pages: the selected row, or with "전체" every
// row of the river the window lists.
std::vector<TReportParam> RowOrAll()
{
    // Each pair is a report parameter name and the grid column its value is read from.
    return {TReportParam::River(Q("VR_STREAM"), Q("R_STREAM")),
            {Q("VF_CODE"), Q("F_CODE")},
            {Q("VS_CODE"), Q("S_CODE")}};
}

TPageDecl Overview()
{
    TPageDecl p;
    p.Name = kOverviewPage;
    p.Caption = Q("하천개황");
    p.GridName = Q("dgrdHaCode");
    // INT sorts serials numerically, so "10" comes after "9"; text order would put it first.
    p.Sql = OverviewSelectSql() + Q(" WHERE H.R_STREAM LIKE :VR_STREAM ORDER BY INT(H.S_CODE)");
    // Only the river is bound, so the page lists every overview row of that river.
    p.Params = {River()};
    p.LookUps = {{Q("지정근거Code"), Q("RAW_CODE"), Q("qryRaw_Code")}};
    p.Columns = WithKeys({{Q("S_CODE"), Q("ID"), 35}, {Q("APP_DATE"), Q("지정일자"), 100}});
    const TDisplayFormat n2 = NumberFormat(2);
    p.Edits = {
        TEditDecl(Q("하천번호"), Q("R_STREAM")),
        TEditDecl(Q("1차 지류"), Q("R_1")).InGroup(Q("하천명")),
        TEditDecl(Q("2차 지류"), Q("R_2")).InGroup(Q("하천명")),
        TEditDecl(Q("3차 지류"), Q("R_3")).InGroup(Q("하천명")),
        TEditDecl(Q("4차 지류"), Q("R_4")).InGroup(Q("하천명")),
        TEditDecl(Q("5차 지류"), Q("R_5")).InGroup(Q("하천명")),
        TEditDecl(Q("기      점"), Q("시점")).InGroup(Q("하천의 구분")),
        TEditDecl(Q("종      점"), Q("종점")).InGroup(Q("하천의 구분")),
        TEditDecl(Q("하천연장"), Q("LENGTH"), n2, false, Q("(Km)")).InGroup(Q("하천의 구분")),
        TEditDecl(Q("계획홍수량(m³/Sec)"), Q("Q_S"), {}, false, Q("기    점"))
            .InGroup(Q("개수계획")),
        TEditDecl(Q("계획홍수량(m³/Sec)"), Q("Q_E"), {}, false, Q("종    점"))
            .InGroup(Q("개수계획")),
        TEditDecl(Q("계획홍수위(EL.m)"), Q("EL_S"), {}, false, Q("기    점"))
            .InGroup(Q("개수계획")),
        TEditDecl(Q("계획홍수위(EL.m)"), Q("EL_E"), {}, false, Q("종    점"))
            .InGroup(Q("개수계획")),
        TEditDecl(Q("계 획 하 폭(m)"), Q("WIDTH_S"), {}, false, Q("기    점"))
            .InGroup(Q("개수계획")),
        TEditDecl(Q("계 획 하 폭(m)"), Q("WIDTH_E"), {}, false, Q("종    점"))
            .InGroup(Q("개수계획")),
        TEditDecl(Q("수      계      명"), Q("R_0")),
        TEditDecl(Q("하천지정연월일"), Q("APP_DATE")),
        TEditDecl(Q("관      리      청"), Q("OFFICE")),
        TEditDecl(Q("하천  지정근거"), Q("지정근거Code")),
        TEditDecl(Q("제"), Q("GOSI_NM"), {}, false, Q("호")),
        TEditDecl(Q("작   성  일   자"), Q("M_DATE")),
    };
    // The form name must equal the string RiverStatusJob compares, or printing yields no job.
    p.Report = TReportDecl(Q("TfrmQR_HaCode"), RowOrAll());
    return p;
}

TPageDecl Flow()
{
    TPageDecl p;
    p.Name = kFlowPage;
    p.Caption = Q("유수상황");
    p.GridName = Q("dgrdQuant");
    // The reference points are listed trimmed: the filter compares the
    // trimmed point, so a point stored with blanks around it is found.
    p.Sql = Q("SELECT R_STREAM, F_CODE, S_CODE, SC_POINT, Q_YEAR, Q_MAX, Q_MIN, Q_MEAN, Q_FLOOD, "
              "Q_ALEVEL, Q_RESER, Q_SHORT FROM QUANT "
              "WHERE R_STREAM LIKE :VR_STREAM AND Trim(SC_POINT) LIKE :VSC_POINT ESCAPE '\\' "
              "ORDER BY INT(S_CODE)");
    // Only the river is bound from the window; VSC_POINT is supplied by the point filter below.
    p.Params = {River()};
    p.Columns = WithKeys({{Q("S_CODE"), Q("ID"), 35},
                          {Q("SC_POINT"), Q("기준점"), 80},
                          {Q("Q_YEAR"), Q("년도"), 50}});
    const char *unit = "단위(m³/Sec)";
    p.Edits = {TEditDecl(Q("기 준 지 점"), Q("SC_POINT")),
               TEditDecl(Q("연         도"), Q("Q_YEAR")),
               TEditDecl(Q("최 대 유 량"), Q("Q_MAX")).InGroup(Q(unit)),
               TEditDecl(Q("최 소 유 량"), Q("Q_MIN")).InGroup(Q(unit)),
               TEditDecl(Q("평 균 유 량"), Q("Q_MEAN")).InGroup(Q(unit)),
               TEditDecl(Q("풍   수   량"), Q("Q_FLOOD")).InGroup(Q(unit)),
               TEditDecl(Q("평   수   량"), Q("Q_ALEVEL")).InGroup(Q(unit)),
               TEditDecl(Q("저   수   량"), Q("Q_RESER")).InGroup(Q(unit)),
               TEditDecl(Q("갈   수   량"), Q("Q_SHORT")).InGroup(Q(unit))};
    // The list is filled from the trimmed reference points, plus "전체", which gives "%" to match
    // all. The comparison in the page query is also trimmed, so the two agree.
    p.Filters = {{Q("CBox_SdPoint"),
                  Q("기 준 지 점"),
                  TFilterKind::List,
                  {Q("VSC_POINT")},
                  TLikeMatch::Literal,
                  {{Q("전체"), {Q("%")}}},
                  Q("SELECT TRIM(SC_POINT) FROM QUANT GROUP BY SC_POINT")}};
    // The flow print uses the same row-or-all keys as the overview page.
    p.Report = TReportDecl(Q("TfrmQR_Quant"), RowOrAll());
    return p;
}

TDetailDecl Revetments()
{
    TDetailDecl d;
    d.Name = Q("qryS_Bank_Revet");
    d.Caption = Q("호안");
    d.SubPage = Q("제방/ 호안");
    // The revetments of the selected levee: S_BANK_REVET.BANK_CODE is matched to the levee row's
    // S_CODE within its river. %1 and %2 become start and end location expressions built over the
    // DONG joins A and B.
    d.Sql = Q("SELECT S.R_STREAM, S.F_CODE, S.S_CODE, S.REVET_NAME, S.TYPE_CODE, %1 AS 기점, "
              "%2 AS 종점, S.REVET_DIST, S.BANK_CODE, S.LR_CODE, S.REVET_SLOPE, S.REVET_S_L, "
              "S.REVET_AREA, S.REMARK FROM S_BANK_REVET S "
              "LEFT JOIN DONG A ON S.DCODE_S = A.D_CODE LEFT JOIN DONG B ON S.DCODE_E = B.D_CODE "
              "WHERE S.R_STREAM = :R_STREAM AND S.BANK_CODE = :S_CODE")
                .arg(PlaceSql(Q("S"), Q("A"), u'S', NotNullSql(Q("S.ST_S1"))),
                     PlaceSql(Q("S"), Q("B"), u'E', NotNullSql(Q("S.ST_E1"))));
    d.LookUps = {{Q("호안형식Code"), Q("TYPE_CODE"), Q("qryRevet_Code")}};
    d.Columns = {{Q("호안형식Code"), Q("형      식"), 90}, {Q("REVET_SLOPE"), Q("구      배"), 60},
                 {Q("REVET_DIST"), Q("연      장"), 60},   {Q("REVET_AREA"), Q("면      적"), 60},
                 {Q("기점"), Q("시점(상류측)"), 200},      {Q("종점"), Q("종점(하류측)"), 200}};
    return d;
}

TDetailDecl Appurtenances()
{
    TDetailDecl d;
    d.Name = Q("qryStructure");
    d.Caption = Q("주요부속물");
    d.SubPage = kAppurtenanceSubPage;
    // The appurtenance query is already limited to the river; this clause narrows it to the
    // current levee. The window can instead add its own clause for one structure.
    d.Sql = StructureSql() + Q(" AND BANK_CODE = :S_CODE");
    d.Columns = {{Q("NAME"), Q("명칭 또는 종류"), 110},
                 {Q("기점"), Q("위치(측점)"), 220},
                 {Q("STR_STYLE"), Q("구       조"), 80},
                 {Q("STR_SIZE"), Q("규    모"), 80}};
    return d;
}

TPageDecl Levee()
{
    TPageDecl p;
    p.Name = kLeveePage;
    p.Caption = Q("하천개수현황");
    p.GridName = Q("dgrdBank");
    // The levee names are listed trimmed: the filter compares the trimmed name.
    p.Sql = LeveeSelectSql() +
            Q(" WHERE BANK.R_STREAM LIKE :VR_STREAM AND BANK.F_CODE LIKE :VF_CODE AND "
              "BANK.S_CODE LIKE :VS_CODE AND Trim(BANK.NAME) LIKE :VNAME ESCAPE '\\' AND "
              "BANK.LR_CODE LIKE :VLR_CODE ORDER BY BANK.NAME");
    // VF_CODE and VS_CODE come from the window's first and second keys, so a hand-over narrows the
    // list to one levee. Without keys, the LIKE clauses are left to match broadly.
    p.Params = {
        River(), {Q("VF_CODE"), TParamSource::FirstKey}, {Q("VS_CODE"), TParamSource::SecondKey}};
    p.LookUps = {SideLookUp()};
    p.Columns = {HiddenColumn(Q("S_CODE")),   {Q("NAME"), Q("제방명"), 100},
                 HiddenColumn(Q("R_STREAM")), HiddenColumn(Q("F_CODE")),
                 HiddenColumn(Q("S_CODE")),   {Q("좌우안Code"), Q("좌우안"), 50}};
    const QString section = Q("개수구간/ 계획");
    const QString levee = Q("제방/ 호안");
    const QString cubic = Q("(m³/Sec)");
    p.Edits = {
        TEditDecl(Q("좌 / 우 안 별"), Q("좌우안Code")).InGroup(Q("개수구간")).OnSubPage(section),
        TEditDecl(Q("개수지구 (제방) 명칭"), Q("NAME")).InGroup(Q("개수구간")).OnSubPage(section),
        TEditDecl(Q("몽  리  면 적"), Q("MONGLI_A"), {}, false, Q("(ha)"))
            .InGroup(Q("개수구간"))
            .OnSubPage(section),
        TEditDecl(Q("기점(상류측)"), Q("기점")).InGroup(Q("개수구간")).OnSubPage(section),
        TEditDecl(Q("종점(하류측)"), Q("종점")).InGroup(Q("개수구간")).OnSubPage(section),
        TEditDecl(Q("비           고"), Q("REMARK1")).InGroup(Q("개수구간")).OnSubPage(section),
        TEditDecl(Q("거리(하구~재방종점)"), Q("DIST_ESTU"), {}, false, Q("(km)"))
            .InGroup(Q("개수계획"))
            .OnSubPage(section),
        TEditDecl(Q("계획홍수량"), Q("FLOOD1"), {}, false, cubic)
            .InGroup(Q("개수계획"))
            .OnSubPage(section),
        TEditDecl(Q(""), Q("FLOOD2"), {}, false, cubic).InGroup(Q("개수계획")).OnSubPage(section),
        TEditDecl(Q("계   획    하   폭"), Q("R_WIDTH1"), {}, false, Q("(m)"))
            .InGroup(Q("개수계획"))
            .OnSubPage(section),
        TEditDecl(Q(""), Q("R_WIDTH2"), {}, false, Q("(m)"))
            .InGroup(Q("개수계획"))
            .OnSubPage(section),
        TEditDecl(Q("제방시점(상류측)"), Q("HWL1")).InGroup(Q("개수계획")).OnSubPage(section),
        TEditDecl(Q("제방종점(하류측)"), Q("HWL2")).InGroup(Q("개수계획")).OnSubPage(section),
        TEditDecl(Q("비                 고"), Q("REMARK2"))
            .InGroup(Q("개수계획"))
            .OnSubPage(section),
        TEditDecl(Q("연      장"), Q("BANK_DIST")).InGroup(Q("제 방(m)")).OnSubPage(levee),
        TEditDecl(Q("둑마루폭"), Q("BANK_WID1")).InGroup(Q("제 방(m)")).OnSubPage(levee),
        TEditDecl(Q(""), Q("BANK_WID2")).InGroup(Q("제 방(m)")).OnSubPage(levee),
        TEditDecl(Q(""), Q("BANK_WID3")).InGroup(Q("제 방(m)")).OnSubPage(levee),
        TEditDecl(Q("턱  의 폭"), Q("BERM_WID1")).InGroup(Q("제 방(m)")).OnSubPage(levee),
        TEditDecl(Q(""), Q("BERM_WID2")).InGroup(Q("제 방(m)")).OnSubPage(levee),
        TEditDecl(Q("독마루 표고(ELm)- 제방시점 상  류 측"), Q("BANK_H_S"))
            .InGroup(Q("제 방(m)"))
            .OnSubPage(levee),
        TEditDecl(Q("하  류 측"), Q("BANK_H_E")).InGroup(Q("제 방(m)")).OnSubPage(levee),
        TEditDecl(Q("주요 유지보수 사항"), Q("MAINTAIN"), {}, true).OnSubPage(kAppurtenanceSubPage),
    };
    // The order must stay revetments then appurtenances, matching kRevetmentDetail 0 and
    // kStructureDetail 1 in RiverStatusPages.h.
    p.Details = {Revetments(), Appurtenances()};
    p.Filters = {{Q("CBox_Bank"),
                  Q("제방명"),
                  TFilterKind::List,
                  {Q("VNAME")},
                  TLikeMatch::Literal,
                  {{Q("전체"), {Q("%")}}},
                  Q("SELECT TRIM(NAME) FROM BANK GROUP BY NAME")},
                 SideRadio("rbtnSide")};
    // The map locate flashes the selected levee's entity on layer STV012 by its keys. When nothing
    // matches, it shows the given message.
    p.Locate =
        TLocateDecl(Q("STV012"), TLocateMethod::FlashEntityByKeys, Q("해당 제방이 없습니다!"));
    p.Report = TReportDecl(Q("TfrmQR_Bank"), RowOrAll());
    return p;
}

// Which is 0 to 2 and indexes the three arrays below. The kind code is "H0" plus which+1; for
// example, Zone(2) uses "H03" and layer STV018.
TPageDecl Zone(int which)
{
    static const char *const captions[3] = {"하천구역현황", "연안구역현황", "하천예정지현황"};
    static const char *const grids[3] = {"dgrdDistrict01", "dgrdDistrict02", "dgrdDistrict03"};
    static const char *const layers[3] = {"STV017", "STV017", "STV018"};
    const QString kind = QStringLiteral("H0%1").arg(which + 1);
    TPageDecl p;
    p.Name = kZonePages[which];
    p.Caption = Q(captions[which]);
    p.GridName = Q(grids[which]);
    p.Sql =
        ZoneSelectSql(false) +
        Q(" WHERE D.R_STREAM LIKE :VR_STREAM AND D.F_CODE LIKE :VF_CODE AND D.S_CODE LIKE :VS_CODE "
          "ORDER BY INT(D.S_CODE)");
    // VF_CODE is fixed to the page's kind, so each zone page lists only its own kind of DISTRICT
    // row, even though all three share the table.
    p.Params = {River(),
                {Q("VF_CODE"), TParamSource::Fixed, kind},
                {Q("VS_CODE"), TParamSource::SecondKey}};
    p.Columns = WithKeys({{Q("S_CODE"), Q("ID"), 35},
                          {Q("NAME"), Q("명칭"), 120},
                          {Q("APP_DATE"), Q("지정일자"), 80}},
                         false);
    const QString outline = Q("구역의 개요");
    p.Edits = {TEditDecl(Q("지정연월일"), Q("APP_DATE")),
               TEditDecl(Q("고시번호"), Q("GOSI")),
               TEditDecl(Q("도면번호"), Q("MAP_NUM")),
               TEditDecl(Q("시      점"), Q("기점")).InGroup(outline),
               TEditDecl(Q("종      점"), Q("종점")).InGroup(outline),
               TEditDecl(Q("거      리"), Q("L_DIST"), {}, false, Q("(Km)")).InGroup(outline),
               TEditDecl(Q("면   적"), Q("AREA"), AreaFormat(), false, Q("(m²)")).InGroup(outline),
               TEditDecl(Q("구역설명"), Q("DISCRIPT")).InGroup(outline),
               TEditDecl(Q(""), Q("ROW_SORT"), {}, true).InGroup(Q("하천구역 법항목구분"))};
    TLocateDecl locate(Q(layers[which]), TLocateMethod::SelectByThreeKeys,
                       Q("해당 지역이 없습니다!"));
    // The grid carries no hidden F_CODE column (WithKeys is called with false). The locate
    // therefore gets the kind from this fixed key instead of reading it from the row.
    locate.FixedKeys.insert(Q("F_CODE"), kind);
    p.Locate = locate;
    // The print name ends in which+1, for example "TfrmQR_District01" for Zone(0). RiverStatusJob
    // reads that final digit back to choose DistrictForm.
    p.Report = TReportDecl(QStringLiteral("TfrmQR_District0%1").arg(which + 1),
                           {TReportParam::River(Q("VR_STREAM"), Q("R_STREAM")),
                            {Q("VF_CODE"), {}, kind},
                            {Q("VS_CODE"), Q("S_CODE")}});
    return p;
}

TPageDecl Survey()
{
    TPageDecl p;
    p.Name = kSurveyPage;
    p.Caption = Q("측량기준점현황");
    p.GridName = Q("dgrdSurvey");
    // A stored coordinate of 0 is returned as Null, so a point without coordinates shows empty
    // rather than 0.
    p.Sql = Q(
        "SELECT S.R_STREAM, S.F_CODE, S.S_CODE, S.SD_NO, S.EL, IIf(S.X = 0, Null, S.X) AS X1, "
        "IIf(S.Y = 0, Null, S.Y) AS Y1, "
        "A.SD_NAME & ' ' & A.SGG_NAME & ' ' & A.UMD_NAME & ' ' & A.D_NAME & ' ' & S.DCODE_S AS 동, "
        "S.LR_CODE, S.LAY_YEAR, S.LAYER, S.REMARK "
        "FROM SURVEY S LEFT JOIN DONG A ON S.DCODE = A.D_CODE "
        "WHERE S.R_STREAM LIKE :VR_STREAM AND S.S_CODE LIKE :VS_CODE AND S.SD_NO LIKE :VSD_NO "
        "AND S.LR_CODE LIKE :VLR_CODE ORDER BY INT(S.S_CODE)");
    // The survey page's first key is the point number.
    p.Params = {
        River(), {Q("VS_CODE"), TParamSource::SecondKey}, {Q("VSD_NO"), TParamSource::FirstKey}};
    // The survey page shares the side lookup and side radio with the levee page. It uses its own
    // radio name because both filters exist on one window.
    p.LookUps = {SideLookUp()};
    p.Columns = WithKeys({{Q("S_CODE"), Q("ID"), 35}, {Q("SD_NO"), Q("측량기준점번호"), 100}});
    const QString place = Q("매설 위치");
    p.Edits = {
        TEditDecl(Q("측량 기준점 번호"), Q("SD_NO")),
        TEditDecl(Q("매설연월일"), Q("LAY_YEAR")),
        TEditDecl(Q("표     고"), Q("EL"), NumberFormat(3), false, Q("(EL.m)")).InGroup(place),
        TEditDecl(Q("좌/ 우안"), Q("좌우안Code")).InGroup(place),
        TEditDecl(Q("X  좌 표"), Q("X1")).InGroup(place),
        TEditDecl(Q("Y  좌 표"), Q("Y1")).InGroup(place),
        TEditDecl(Q("매 설 자"), Q("LAYER")).InGroup(place),
        TEditDecl(Q("위    치"), Q("동")).InGroup(place),
        TEditDecl(Q(""), Q("REMARK"), {}, true).InGroup(Q("비   고"))};
    p.Filters = {SideRadio("rbtnPSide")};
    // Unlike the levee page, the survey locate selects by three keys rather than flashing.
    p.Locate =
        TLocateDecl(Q("STV031"), TLocateMethod::SelectByThreeKeys, Q("해당 하천표석이 없습니다!"));
    p.Report = TReportDecl(Q("TfrmQR_Survey"), RowOrAll());
    return p;
}

}  // namespace

QString OverviewSelectSql()
{
    // The start and end place columns come from PlaceSql over the two DONG joins, with no extra
    // condition. The report appends KeysWhere("H") to this same selection.
    return Q("SELECT H.R_STREAM, H.F_CODE, H.S_CODE, H.NAME, H.MAINSTREAM, H.R_NO, H.R_0, H.R_1, "
             "H.R_2, H.R_3, H.R_4, H.R_5, H.APP_DATE, H.RAW_CODE, H.GOSI_NM, H.OFFICE, %1 AS 시점, "
             "%2 AS 종점, H.Q_S, H.Q_E, H.EL_S, H.EL_E, H.WIDTH_S, H.WIDTH_E, H.LENGTH, H.M_DATE "
             "FROM HACODE H LEFT JOIN DONG A ON H.DCODE_S = A.D_CODE "
             "LEFT JOIN DONG B ON H.DCODE_E = B.D_CODE")
        .arg(PlaceSql(Q("H"), Q("A"), u'S', {}), PlaceSql(Q("H"), Q("B"), u'E', {}));
}

QString LeveeSelectSql(bool JoinedNames)
{
    // JoinedNames is passed inverted to PlaceSql. The page calls this with false and the print
    // with true. The station part is conditioned on ST_S2 or ST_E2 being non-null.
    return Q("SELECT BANK.R_STREAM, BANK.F_CODE, BANK.S_CODE, BANK.NAME, BANK.LR_CODE, %1 AS 기점, "
             "%2 AS 종점, BANK.MONGLI_A, BANK.REMARK1, BANK.DIST_ESTU, BANK.FLOOD1, BANK.FLOOD2, "
             "BANK.HWL1, BANK.HWL2, BANK.R_WIDTH1, BANK.R_WIDTH2, BANK.REMARK2, BANK.BANK_DIST, "
             "BANK.BANK_H_S, BANK.BANK_H_E, BANK.BANK_WID1, BANK.BANK_WID2, BANK.BANK_WID3, "
             "BANK.BERM_WID1, BANK.BERM_WID2, BANK.MAINTAIN, BANK.SODAN_WITH, BANK.SODAN_IN, "
             "BANK.SODAN_OUT, BANK.B_WIDTH, BANK.B_SLOPE1, BANK.B_SLOPE2, BANK.BMAX_HIGHT, "
             "BANK.BMIN_HIGHT FROM BANK LEFT JOIN DONG A ON BANK.DCODE_S = A.D_CODE "
             "LEFT JOIN DONG B ON BANK.DCODE_E = B.D_CODE")
        .arg(PlaceSql(Q("BANK"), Q("A"), u'S', NotNullSql(Q("BANK.ST_S2")), !JoinedNames),
             PlaceSql(Q("BANK"), Q("B"), u'E', NotNullSql(Q("BANK.ST_E2")), !JoinedNames));
}

QString ZoneSelectSql(bool JoinedNames)
{
    // The same shape as the levee selection over DISTRICT. The start's condition uses NotBlankSql
    // and the end's uses NotNullSql.
    return Q("SELECT D.R_STREAM, D.F_CODE, D.S_CODE, D.NAME, D.APP_DATE, D.GOSI, %1 AS 기점, "
             "%2 AS 종점, D.L_DIST, D.AREA, D.ROW_SORT, D.MAP_NUM, D.DISCRIPT, D.LR_CODE "
             "FROM DISTRICT D LEFT JOIN DONG A ON D.DCODE_S = A.D_CODE "
             "LEFT JOIN DONG B ON D.DCODE_E = B.D_CODE")
        .arg(PlaceSql(Q("D"), Q("A"), u'S', NotBlankSql(Q("D.ST_S2")), !JoinedNames),
             PlaceSql(Q("D"), Q("B"), u'E', NotNullSql(Q("D.ST_E2")), !JoinedNames));
}

QString StructureSql()
{
    // The 기점 text is the dong names, the trimmed DCODE_S and JIBUN_1. Then comes "-JIBUN_2" only
    // when JIBUN_2 & '' trims to empty is false; the & '' turns Null into an empty string first.
    // Last comes " (NO.ST_1+ST_2)". For example, JIBUN_1 12 with JIBUN_2 5 gives "…12-5 (NO.…)",
    // and with JIBUN_2 Null gives "…12 (NO.…)".
    return Q("SELECT STRUCTURE.R_STREAM, STRUCTURE.F_CODE, STRUCTURE.S_CODE, STRUCTURE.NAME, "
             "A.SD_NAME & ' ' & A.SGG_NAME & ' ' & A.UMD_NAME & ' ' & A.D_NAME & "
             "Trim(STRUCTURE.DCODE_S) & ' ' & STRUCTURE.JIBUN_1 & "
             "IIf(Trim(STRUCTURE.JIBUN_2 & '') = '', '', '-' & STRUCTURE.JIBUN_2) & "
             "' (NO.' & STRUCTURE.ST_1 & '+' & STRUCTURE.ST_2 & ')' AS 기점, "
             "STRUCTURE.STR_STYLE, STRUCTURE.STR_SIZE, STRUCTURE.STR_LAYER, STRUCTURE.REMARK, "
             "STRUCTURE.BANK_CODE, STRUCTURE.USE_CODE, STRUCTURE.LR_CODE "
             "FROM STRUCTURE LEFT JOIN DONG A ON STRUCTURE.DCODE = A.D_CODE "
             "WHERE STRUCTURE.R_STREAM = :R_STREAM");
}

TRegisterDecl RiverStatusRegister()
{
    TRegisterDecl r;
    r.Name = Q("frmBK1_1");
    r.Caption = Q("하천현황대장조서");
    r.Banner = Q("하천 현황 대장 조서(신대장)");
    // This tab order is the order the window shows the pages; each page is looked up by its Name
    // constant, not by position.
    r.Pages = {Overview(), Flow(), Levee(), Zone(0), Zone(1), Zone(2), Survey()};
    return r;
}
