/*
 * Declares the eleven pages of the old river-status register as data for TRegisterWindow. Each
 * page gets its grid query, its visible columns plus hidden key columns, its edit fields grouped
 * into boxes and sub-pages, optional detail grids, a map locate method and a report with its
 * parameter mapping. OldSectionSelectSql supplies each section's SELECT, adding computed
 * station-text columns where a station is split over three columns. Section then appends the river
 * filter and the ordering. OldRiverStatusRegister assembles the pages in tab order: 가, 나-1, 나-2,
 * then 다-1 to 다-8.
 */
#include "app/registers/oldregisters/OldRiverPages.h"

#include "app/registers/oldregisters/OldStationText.h"
#include "app/shell/kit/QueryTableModel.h"

namespace {

QString Q(const char *text)
{
    return QString::fromUtf8(text);
}

// The station text of the columns <Prefix>_P, <Prefix>_NO1, <Prefix>_NO2.
QString Station(const QString &Prefix, const QString &Between = {}, const QString &After = {},
                TNumberText No1 = TNumberText::Trimmed)
{
    // For the prefix "DEV_S", this asks OldStationSql for the text of DEV_S_P, DEV_S_NO1 and
    // DEV_S_NO2. Between, After and the NO1 mode are passed through unchanged.
    return OldStationSql(Prefix + Q("_P"), Prefix + Q("_NO1"), Prefix + Q("_NO2"), Between, After,
                         No1);
}

// A computed column, made of the alias a page's edits refer to and the SQL expression that fills
// it.
struct TText {
    const char *Name;
    QString Sql;
};

QString SelectWith(const char *table, const std::vector<TText> &texts)
{
    QString sql = Q("SELECT *");
    // For example, HADA3 with two texts gives SELECT *, <expr> AS 예정지시점, <expr> AS 예정지종점 FROM
    // HADA3. The edits of Da3 name those aliases as fields, so an alias and its edit must keep the
    // same spelling.
    for (const TText &t : texts) sql += Q(", ") + t.Sql + Q(" AS ") + Q(t.Name);
    return sql + Q(" FROM ") + Q(table);
}

// The hidden R_STREAM, F_CODE and S_CODE columns keep each row's keys in the grid model. When kind
// is false, F_CODE is left out, as 나-1 does.
std::vector<TGridColumn> WithKeys(std::vector<TGridColumn> columns, bool kind = true)
{
    columns.push_back(HiddenColumn(Q("R_STREAM")));
    if (kind) columns.push_back(HiddenColumn(Q("F_CODE")));
    columns.push_back(HiddenColumn(Q("S_CODE")));
    return columns;
}

TGridColumn Id()
{
    // The ID column shows S_CODE at width 35.
    return {Q("S_CODE"), Q("ID"), 35};
}

// Every page: the section's rows of the combo's river.
TPageDecl Section(const char *name, const char *caption, const char *grid, const QString &select,
                  const char *order = "INT(S_CODE)")
{
    TPageDecl p;
    p.Name = Q(name);
    p.Caption = Q(caption);
    p.GridName = Q(grid);
    // The default order is INT(S_CODE). 나-2 passes BANK_NAME instead, giving <select> WHERE
    // R_STREAM LIKE :VR_STREAM ORDER BY BANK_NAME.
    p.Sql = select + Q(" WHERE R_STREAM LIKE :VR_STREAM ORDER BY ") + Q(order);
    // VR_STREAM takes the river chosen in the window, so every page lists only that river's rows.
    p.Params = {{Q("VR_STREAM"), TParamSource::River}};
    return p;
}

TReportParam Row(const char *param, const char *field, bool allGivesAny)
{
    // Maps the report parameter param to the selected row's field. The fourth member is left empty
    // here.
    return {Q(param), Q(field), {}, allGivesAny};
}

// 나-2 and 다-1 to 다-6: "전체" prints every row of the selected row's river.
TReportDecl RowOrAll(const char *form)
{
    // The river parameter is never widened, while both codes are, which is how "전체" keeps the
    // river and drops the code restriction.
    return TReportDecl(Q(form), {Row("VR_STREAM", "R_STREAM", false),
                                 Row("VF_CODE", "F_CODE", true), Row("VS_CODE", "S_CODE", true)});
}

// 다-7 and 다-8: always the selected row.
TReportDecl SelectedRow(const char *form)
{
    // With all three flags false, the scope choice cannot widen the 다-7 and 다-8 reports.
    return TReportDecl(Q(form), {Row("VR_STREAM", "R_STREAM", false),
                                 Row("VF_CODE", "F_CODE", false), Row("VS_CODE", "S_CODE", false)});
}

TLocateDecl Levee()
{
    // 나-2, 다-7 and 다-8 share this levee locate on STV012, flashing the entity found by keys.
    return TLocateDecl(Q("STV012"), TLocateMethod::FlashEntityByKeys, Q("해당 제방이 없습니다!"));
}

TLocateDecl Zone(const char *layer)
{
    // 다-1, 다-2 and 다-3 use this to select a zone by three keys on the layer given; the message is
    // the same for all of them.
    return TLocateDecl(Q(layer), TLocateMethod::SelectByThreeKeys, Q("해당 구역이 없습니다!"));
}

TEditDecl E(const char *caption, const char *field)
{
    return TEditDecl(Q(caption), Q(field));
}

TPageDecl Ga()
{
    TPageDecl p =
        Section("tabHaGa", "하천대장조서 가", "dgrdHaGa", OldSectionSelectSql(TOldSection::Ga));
    // Visible columns are ID, section number and designation date, followed by the three hidden
    // keys.
    p.Columns =
        WithKeys({Id(), {Q("NUMBER"), Q("구간번호"), 60}, {Q("APP_DATE"), Q("지정년월일"), 100}});
    const QString names = Q("하천명");
    // The five flow names share the 하천명 box; the other fields stand alone.
    p.Edits = {E("본  류  명", "M_FLOW").InGroup(names),
               E("1 차 지류", "B_FLOW1").InGroup(names),
               E("2 차 지류", "B_FLOW2").InGroup(names),
               E("3 차 지류", "B_FLOW3").InGroup(names),
               E("4 차 지류", "B_FLOW4").InGroup(names),
               E("하천번호", "R_NO"),
               E("대통령령", "ORDERS"),
               E("고시번호", "O_NO"),
               E("관리청_1", "OFFICE1"),
               E("관리청_2", "OFFICE2"),
               E("작성연월일", "W_DATE"),
               TEditDecl(Q(" 비  고 "), Q("REMARK"), {}, true)};
    // The 가 report has no F_CODE parameter. The river is fixed, and only S_CODE is widened by
    // "전체".
    p.Report = TReportDecl(Q("TfrmQR_HAGA"),
                           {Row("VR_STREAM", "R_STREAM", false), Row("VS_CODE", "S_CODE", true)});
    return p;
}

TPageDecl Na1()
{
    TPageDecl p = Section("tabHaNa1", "하천대장조서 나-1", "dgrdHaNa1",
                          OldSectionSelectSql(TOldSection::Na1));
    // Passing false leaves 나-1 without a hidden F_CODE column.
    p.Columns = WithKeys(
        {Id(), {Q("L_NAME1"), Q("하천이름"), 80}, {Q("L_NAME2"), Q("지정구간이름"), 100}}, false);
    const QString zone = Q("하천, 지정구역");
    const QString first = Q("지정구간 1"), second = Q("지정구간 2");
    // on puts every edit on the "하천, 지정구역" sub-page and adds a group only when one is given. For
    // example, SD_POINT stays ungrouped, while S_POINT1 lands in "지정구간 1".
    auto on = [&](const char *caption, const char *field, const QString &group) {
        TEditDecl e = E(caption, field).OnSubPage(zone);
        return group.isEmpty() ? e : e.InGroup(group);
    };
    p.Edits = {
        on("기준지점", "SD_POINT", {}),
        on("하천번호", "R_NO", {}),
        on("시   점", "S_POINT1", first),
        on("종   점", "E_POINT1", first),
        on("대통령령/고시번호", "ORDER1", first),
        on("", "O_NO1", first),
        TEditDecl(Q("연장"), Q("L_LENGTH1"), {}, false, Q("(Km)")).InGroup(first).OnSubPage(zone),
        on("지정연월일", "APP_DATE1", first),
        on("비고", "REMARK1", first),
        on("시   점", "S_POINT2", second),
        on("종   점", "E_POINT2", second),
        on("대통령령/고시번호", "ORDER2", second),
        on("", "O_NO2", second),
        TEditDecl(Q("연장"), Q("L_LENGTH2"), {}, false, Q("(Km)")).InGroup(second).OnSubPage(zone),
        on("지정연월일", "APP_DATE2", second),
        on("비고", "REMARK2", second),
        on("작성연월일", "W_DATE", {}),
        on("도면번호", "MAP_NO1", {}),
        TEditDecl(Q("비고"), Q("REMARKS"), {}, true).OnSubPage(zone)};
    TDetailDecl d;
    d.Name = Q("qryS_HaNa1");
    d.Caption = Q("유량");
    d.SubPage = Q("유  량");
    // The flow grid on the "유  량" sub-page lists the S_HANA1 rows of the river, ordered by S_CODE
    // as a number.
    d.Sql = Q("SELECT * FROM S_HANA1 WHERE R_STREAM LIKE :R_STREAM ORDER BY INT(S_CODE)");
    d.Columns = {{Q("SD_POINT"), Q("기준지점"), 70}, {Q("YEAR"), Q("년도"), 45},
                 {Q("Q_MAX"), Q("최대CMS"), 60},     {Q("Q_FLOOD"), Q("풍수CMS"), 60},
                 {Q("Q_ALEVEL"), Q("평수CMS"), 60},  {Q("Q_RESER"), Q("저수CMS"), 60},
                 {Q("Q_SHORT"), Q("갈수CMS"), 60},   {Q("Q_MIN"), Q("최소CMS"), 60},
                 {Q("Q_MEAN"), Q("평균CMS"), 60},    {Q("Q_TOTAL"), Q("총량"), 60}};
    p.Details = {d};
    // Both parameters are fixed, so "전체" prints the same rows as the selected-row scope for 나-1.
    p.Report = TReportDecl(Q("TfrmQR_HANA1"),
                           {Row("VR_STREAM", "R_STREAM", false), Row("VS_CODE", "S_CODE", false)});
    return p;
}

TPageDecl Na2()
{
    TPageDecl p = Section("tabHaNa2", "하천대장조서 나-2", "dgrdHaNa2",
                          OldSectionSelectSql(TOldSection::Na2), "BANK_NAME");
    p.Columns = WithKeys({HiddenColumn(Q("S_CODE")), {Q("BANK_NAME"), Q("제방명"), 110}});
    const QString works = Q("개수구간/개수계획 홍수량");
    const QString levee = Q("계수계획 홍수위,하목,기타 / 개수제방단면");
    const QString revet = Q("호안및 수제공");
    // Unlike the on helper in Na1, this one always sets both a sub-page and a group.
    auto on = [](const char *caption, const char *field, const QString &sub, const char *group) {
        return E(caption, field).OnSubPage(sub).InGroup(Q(group));
    };
    // Fields such as 개수구간기점, 홍수위위치 and 호안종점 are aliases computed by OldSectionSelectSql for HANA2,
    // not table columns. DATES is the table's DATE column under another name.
    p.Edits = {E("제방명", "BANK_NAME"),
               E("하천번호", "R_NO"),
               E("도면번호", "MAP_NO1"),
               E("작성연월일", "DATES"),
               on("본지류별", "M_T1", works, "개수구간"),
               on("좌우안별", "L_R1", works, "개수구간"),
               on("개수구역", "DEV_ZOON", works, "개수구간"),
               on("기점", "개수구간기점", works, "개수구간"),
               on("종점", "개수구간종점", works, "개수구간"),
               TEditDecl(Q("몽리면적"), Q("MONGRI_A"), {}, false, Q("(ha)"))
                   .OnSubPage(works)
                   .InGroup(Q("개수구간")),
               TEditDecl(Q("구간연장"), Q("DIST"), {}, false, Q("(m)"))
                   .OnSubPage(works)
                   .InGroup(Q("개수구간")),
               on("비고", "REMARK1", works, "개수구간"),
               on("본지류별", "M_T2", works, "개수계획 홍수량"),
               on("지점", "홍수량지점", works, "개수계획 홍수량"),
               TEditDecl(Q("지점으로부터의 거리"), Q("DIST_POINT"), {}, false, Q("(m)"))
                   .OnSubPage(works)
                   .InGroup(Q("개수계획 홍수량")),
               on("유역면적", "AREA", works, "개수계획 홍수량"),
               on("계획홍수량", "FLOOD_DIS", works, "개수계획 홍수량"),
               on("비고", "REMARK2", works, "개수계획 홍수량"),
               on("본지류별", "M_T3", levee, "개수계획 홍수위"),
               on("위치", "홍수위위치", levee, "개수계획 홍수위"),
               TEditDecl(Q("하구로부터의 거리"), Q("DIS_ESTC"), {}, false, Q("(m)"))
                   .OnSubPage(levee)
                   .InGroup(Q("개수계획 홍수위")),
               on("구배 1/", "HWL_GRADE", levee, "개수계획 홍수위"),
               TEditDecl(Q("계획홍수위표고"), Q("HWL1"), {}, false, Q("(m)"))
                   .OnSubPage(levee)
                   .InGroup(Q("개수계획 홍수위")),
               TEditDecl(Q("계획하폭"), Q("R_WIDTH1"), {}, false, Q("(m)"))
                   .OnSubPage(levee)
                   .InGroup(Q("개수계획 홍수위")),
               on("비고", "REMARK3", levee, "개수계획 홍수위"),
               on("개수구간별", "SORT", levee, "개수제방단면"),
               on("제방명칭", "BANK_NAME", levee, "개수제방단면"),
               on("본지류/좌우안별", "M_T4", levee, "개수제방단면"),
               TEditDecl(Q("연장"), Q("BANK_DIST"), {}, false, Q("(m)"))
                   .OnSubPage(levee)
                   .InGroup(Q("개수제방단면")),
               TEditDecl(Q("제방천단폭"), Q("BANK_WID1"), {}, false, Q("(m)"))
                   .OnSubPage(levee)
                   .InGroup(Q("개수제방단면")),
               TEditDecl(Q("소단폭"), Q("BERM_WID1"), {}, false, Q("(m)"))
                   .OnSubPage(levee)
                   .InGroup(Q("개수제방단면")),
               TEditDecl(Q("축제고평균"), Q("BANK_H2"), {}, false, Q("(m)"))
                   .OnSubPage(levee)
                   .InGroup(Q("개수제방단면")),
               TEditDecl(Q("축제고최대"), Q("BANK_H1"), {}, false, Q("(m)"))
                   .OnSubPage(levee)
                   .InGroup(Q("개수제방단면")),
               on("비 탈 구 배", "BANK_SLO1", levee, "개수제방단면"),
               on("", "BANK_SLO2", levee, "개수제방단면"),
               on("비고", "REMARK4", levee, "개수제방단면"),
               on("관계제방명", "BANK", revet, "호안"),
               on("본지류/좌우안별", "M_T5", revet, "호안"),
               on("형 식", "TYPE", revet, "호안"),
               on("기점", "호안기점", revet, "호안"),
               on("종점", "호안종점", revet, "호안")};
    // Each pass adds four fields to its own group. For example, i=2 gives "호안 (2)" with
    // REVET_DIST2, REVET_SLOP2, SLOP_LENG2 and A_V2, making twelve fields over the three passes.
    for (int i = 1; i <= 3; ++i) {
        const QString group = QStringLiteral("호안 (%1)").arg(i);
        const QString n = QString::number(i);
        p.Edits.push_back(
            TEditDecl(Q("연장 (m)"), Q("REVET_DIST") + n).OnSubPage(revet).InGroup(group));
        p.Edits.push_back(
            TEditDecl(Q("비탈경사"), Q("REVET_SLOP") + n).OnSubPage(revet).InGroup(group));
        p.Edits.push_back(
            TEditDecl(Q("비탈연장"), Q("SLOP_LENG") + n).OnSubPage(revet).InGroup(group));
        p.Edits.push_back(TEditDecl(Q("면적/광적"), Q("A_V") + n).OnSubPage(revet).InGroup(group));
    }
    // REMARKS is added after the loop, so it comes after the three revetment groups on the "호안및
    // 수제공" sub-page, outside any group.
    p.Edits.push_back(TEditDecl(Q("비고"), Q("REMARKS"), {}, true).OnSubPage(revet));
    p.Locate = Levee();
    p.Report = RowOrAll("TfrmQR_HaNa2");
    return p;
}

TPageDecl Da1()
{
    TPageDecl p = Section("tabHaDa1", "하천대장조서 다-1", "dgrdHaDa1",
                          OldSectionSelectSql(TOldSection::Da1));
    p.Columns =
        WithKeys({Id(), {Q("MAP_NO1"), Q("도면번호"), 70}, {Q("M_DATE"), Q("작성일자"), 100}});
    // 시점 and 종점 are the HADA1 aliases built with "번지선" between the station parts.
    p.Edits = {E("지정연월일", "APP_DATE"),
               E("고시번호", "NO1"),
               E("구역시점", "시점"),
               E("구역종점", "종점"),
               E("도면번호", "MAP_NUM1"),
               E("작성연월일", "M_DATE"),
               TEditDecl(Q("구역설명"), Q("DISCRIPT"), {}, true),
               TEditDecl(Q("설명"), Q("REMARKS"), {}, true),
               E("구역비고", "REMARK1")};
    // 다-1 and 다-2 locate on the same zone layer, STV017.
    p.Locate = Zone("STV017");
    p.Report = RowOrAll("TfrmQR_HADA1");
    return p;
}

TPageDecl Da2()
{
    TPageDecl p = Section("tabHaDa2", "하천대장조서 다-2", "dgrdHaDa2",
                          OldSectionSelectSql(TOldSection::Da2));
    p.Columns =
        WithKeys({Id(), {Q("MAP_NUM1"), Q("도면번호"), 70}, {Q("M_DATE"), Q("작성년월일"), 100}});
    const QString coast = Q("연안구역"), near = Q("인접구역");
    // The two groups repeat the same five captions, once for the 연안구역 fields and once for the 인접구역
    // fields, with their own station aliases.
    p.Edits = {E("지정연월일", "APP_DATE"),
               E("시  점", "연안구역시점").InGroup(coast),
               E("종  점", "연안구역종점").InGroup(coast),
               E("도면번호", "MAP_NUM1").InGroup(coast),
               E("비고", "REMARK1").InGroup(coast),
               E("설명", "DISCRIPT1").InGroup(coast),
               E("시  점", "인접구역시점").InGroup(near),
               E("종  점", "인접구역종점").InGroup(near),
               E("도면번호", "MAP_NUM2").InGroup(near),
               E("비고", "REMARK2").InGroup(near),
               E("설명", "DISCRIPT2").InGroup(near)};
    p.Locate = Zone("STV017");
    p.Report = RowOrAll("TfrmQR_HADA2");
    return p;
}

TPageDecl Da3()
{
    TPageDecl p = Section("tabHaDa3", "하천대장조서 다-3", "dgrdHaDa3",
                          OldSectionSelectSql(TOldSection::Da3));
    p.Columns =
        WithKeys({Id(), {Q("MAP_NU1"), Q("도면번호"), 70}, {Q("M_DATE"), Q("작성년월일"), 100}});
    p.Edits = {E("지정연월일", "APP_DATE"),
               E("고시번호", "APP_NO"),
               E("도면번호", "MAP_NU1"),
               E("시 점", "예정지시점"),
               E("종 점", "예정지종점"),
               E("", "REMARK1"),
               TEditDecl(Q("비고"), Q("DISCRIPT1"), {}, true)};
    // 다-3 locates its zones on STV018, not STV017.
    p.Locate = Zone("STV018");
    p.Report = RowOrAll("TfrmQR_HADA3");
    return p;
}

TPageDecl Da4()
{
    TPageDecl p = Section("tabHaDa4", "하천대장조서 다-4", "dgrdHaDa4",
                          OldSectionSelectSql(TOldSection::Da4));
    p.Columns =
        WithKeys({Id(), {Q("MAP_NU1"), Q("도면번호"), 70}, {Q("M_DATE"), Q("작성일자"), 100}});
    // The four 금지 aliases are built with "번지내" after the station text.
    p.Edits = {E("지정연월일", "APP_DATE"),
               E("고시번호", "APP_NO"),
               E("도면번호", "MAP_NU1"),
               E("시점1", "금지시점1"),
               E("종점1", "금지종점1"),
               E("시점2", "금지시점2"),
               E("종점2", "금지종점2"),
               E("", "REMARK1"),
               TEditDecl(Q("구역설명"), Q("DISCRIPT1"), {}, true)};
    // 다-4 sets no Locate, so it keeps whatever TPageDecl holds by default.
    p.Report = RowOrAll("TfrmQR_HADA4");
    return p;
}

TPageDecl Da5()
{
    TPageDecl p = Section("tabHaDa5", "하천대장조서 다-5", "dgrdHaDa5",
                          OldSectionSelectSql(TOldSection::Da5));
    p.Columns =
        WithKeys({Id(), {Q("MAP_NO2"), Q("도면명"), 70}, {Q("M_DATE"), Q("작성일자"), 100}});
    p.Edits = {E("명칭/종류", "NAME"),
               E("준공년도", "CP_DATE"),
               E("도면번호", "MAP_NO2"),
               TEditDecl(Q("구조 또는 능력"), Q("STRU_FA"), {}, true),
               E("시 점", "STA1"),
               E("종 점", "STA2"),
               TEditDecl(Q(""), Q("REMARKS"), {}, true),
               E("비고", "REMARK_1")};
    // STV016 is the layer named here; LayerOf below chooses per row between it and STV014.
    TLocateDecl locate(Q("STV016"), TLocateMethod::SelectByThreeKeys, Q("해당 부속물이 없습니다!"));
    // Bridges, dams and weirs (S01 to S06) are areas, the others points.
    locate.LayerOf = [](const TQueryTableModel &m, int r) {
        static const QStringList areas = {Q("S01"), Q("S02"), Q("S03"),
                                          Q("S04"), Q("S05"), Q("S06")};
        return areas.contains(m.StoredValue(r, Q("F_CODE")).toString().toUpper()) ? Q("STV014")
                                                                                  : Q("STV016");
    };
    p.Locate = locate;
    p.Report = RowOrAll("TfrmQR_HADA5");
    return p;
}

TPageDecl Da6()
{
    TPageDecl p = Section("tabHaDa6", "하천대장조서 다-6", "dgrdHaDa6",
                          OldSectionSelectSql(TOldSection::Da6));
    p.Columns = WithKeys({Id(), {Q("R_NO"), Q("하천번호"), 60}, {Q("MAP_NO1"), Q("도면번호"), 70}});
    const QString place = Q("위  치");
    p.Edits = {E("도", "DO").InGroup(place),
               E("군", "GUN").InGroup(place),
               E("면", "MYUN").InGroup(place),
               E("리", "RI").InGroup(place),
               E("기준점 번호", "SD_NO1"),
               E("", "SD_NO2"),
               E("좌 우 안", "LR"),
               TEditDecl(Q("표고"), Q("EL"), {}, false, Q("(m)")),
               E("X", "X"),
               E("Y", "Y"),
               E("관측연월일", "SUR_YEAR"),
               E("관측자", "SURVEYOR"),
               E("매설연월일", "LAY_YEAR"),
               E("매설자", "LAYER"),
               E("비고", "REMARK1")};
    // 다-6 locates its river markers on STV031.
    p.Locate =
        TLocateDecl(Q("STV031"), TLocateMethod::SelectByThreeKeys, Q("해당 하천표석이 없습니다!"));
    p.Report = RowOrAll("TfrmQR_HADA6");
    return p;
}

// The detail groups of 다-7 and 다-8 on their sub-pages: one grid per
// sub-page, the groups side by side.
TDetailDecl Works(const char *name, const char *table, const char *code, const char *sub,
                  const std::vector<std::pair<int, const char *>> &groups)
{
    TDetailDecl d;
    d.Name = Q(name);
    d.Caption = Q(sub);
    d.SubPage = Q(sub);
    // For example, Works(..., "S_HADA7", "HADA7_CODE", ...) gives SELECT * FROM S_HADA7 WHERE
    // R_STREAM LIKE :R_STREAM AND F_CODE = :F_CODE AND HADA7_CODE = :S_CODE ORDER BY INT(S_CODE).
    // The :S_CODE value is compared with the code column passed in.
    d.Sql =
        Q("SELECT * FROM %1 WHERE R_STREAM LIKE :R_STREAM AND F_CODE = :F_CODE AND %2 = :S_CODE "
          "ORDER BY INT(S_CODE)")
            .arg(Q(table), Q(code));
    // Each group adds five columns. For example, group 2 "호안" gives S_GU2_NO1 (호안 시점), S_GU2_NO2
    // (+), E_GU2_NO1 (호안 종점), E_GU2_NO2 (+) and DISC2 (호안 내역).
    for (const auto &[g, caption] : groups) {
        const QString n = QString::number(g);
        const QString c = Q(caption);
        d.Columns.push_back({Q("S_GU%1_NO1").arg(n), c + Q(" 시점"), 80});
        d.Columns.push_back({Q("S_GU%1_NO2").arg(n), Q("+"), 35});
        d.Columns.push_back({Q("E_GU%1_NO1").arg(n), c + Q(" 종점"), 80});
        d.Columns.push_back({Q("E_GU%1_NO2").arg(n), Q("+"), 35});
        d.Columns.push_back({Q("DISC") + n, c + Q(" 내역"), 110});
    }
    return d;
}

TPageDecl Da7()
{
    TPageDecl p = Section("tabHaDa7", "하천대장조서 다-7", "dgrdHaDa7",
                          OldSectionSelectSql(TOldSection::Da7));
    p.Columns =
        WithKeys({Id(), {Q("MAP_NO1"), Q("도면번호"), 70}, {Q("M_DATE"), Q("작성일자"), 100}});
    p.Edits = {E("본류별", "MB"),     E("좌우안별", "LR"),
               E("제 방 명", "BANK"), E("구간연장", "LENGTH1"),
               E("", "LENGTH2"),      E("(기)", "기점"),
               E("(종)", "종점"),     TEditDecl(Q("연 도"), Q("S_DATE"), {}, false, Q("부터")),
               E("", "E_DATE"),       E("공사비", "COST"),
               E("비고", "REMARK1")};
    // Both grids query S_HADA7. Group numbers carry on across the two sub-pages, 1 to 3 then 4 and
    // 5, so each grid reads different columns.
    p.Details = {
        Works("qryS_HaDa7_1", "S_HADA7", "HADA7_CODE", "축제/호안/취배수문",
              {{1, "축제"}, {2, "호안"}, {3, "취배수문"}}),
        Works("qryS_HaDa7_2", "S_HADA7", "HADA7_CODE", "기타/용지", {{4, "기타"}, {5, "용지"}})};
    p.Locate = Levee();
    p.Report = SelectedRow("TfrmQR_HADA7");
    return p;
}

TPageDecl Da8()
{
    TPageDecl p = Section("tabHaDa8", "하천대장조서 다-8", "dgrdHaDa8",
                          OldSectionSelectSql(TOldSection::Da8));
    p.Columns =
        WithKeys({Id(), {Q("MAP_NO1"), Q("도면번호"), 70}, {Q("M_DATE"), Q("작성일자"), 100}});
    p.Edits = {E("제방명", "BANK"),
               E("하천번호", "R_STREAM"),
               E("도면번호", "MAP_NO1"),
               E("연도", "S_DATE"),
               E("", "E_DATE"),
               E("공사비", "COST"),
               E("유지보수횟수", "BANK_MAINT"),
               E("비고", "REMARK1"),
               E("(기)", "기점"),
               E("(종)", "종점"),
               E("본류별", "MB"),
               E("좌우안별", "LR"),
               E("호안수제공", "BANK"),
               E("구간연장", "LENGTH1"),
               E("", "LENGTH2")};
    // 다-8 splits its groups as 1 and 2, then 3 and 4.
    p.Details = {
        Works("qryS_HaDa8_1", "S_HADA8", "HADA8_CODE", "저수호안/수제",
              {{1, "저수호안"}, {2, "수제"}}),
        Works("qryS_HaDa8_2", "S_HADA8", "HADA8_CODE", "기타/용지", {{3, "기타"}, {4, "용지"}})};
    p.Locate = Levee();
    p.Report = SelectedRow("TfrmQR_HADA8");
    return p;
}

}  // namespace

QString OldSectionSelectSql(TOldSection Section)
{
    // Only sections with split station columns get computed aliases. 가, 나-1, 다-5 and 다-6 select
    // the table unchanged.
    switch (Section) {
    case TOldSection::Ga: return Q("SELECT * FROM HAGA");
    case TOldSection::Na1: return Q("SELECT * FROM HANA1");
    case TOldSection::Na2:
        // 호안종점 alone formats its NO1 part with TNumberText::AsConverted; every other station text
        // keeps the default Trimmed.
        return SelectWith("HANA2",
                          {{"개수구간기점", Station(Q("DEV_S"))},
                           {"개수구간종점", Station(Q("DEV_E"))},
                           {"홍수량지점", Station(Q("FLOOD"))},
                           {"홍수위위치", Station(Q("HWL"))},
                           {"호안기점", Station(Q("REVET_S"))},
                           {"호안종점", Station(Q("REVET_E"), {}, {}, TNumberText::AsConverted)},
                           {"DATES", Q("DATE")}});
    case TOldSection::Da1:
        // 다-1 passes "번지선" as the Between text, whereas 다-4 passes "번지내" as the After text.
        return SelectWith("HADA1", {{"시점", Station(Q("S"), Q("번지선"))},
                                    {"종점", Station(Q("E"), Q("번지선"))}});
    case TOldSection::Da2:
        return SelectWith("HADA2", {{"연안구역시점", Station(Q("CS"))},
                                    {"연안구역종점", Station(Q("CE"))},
                                    {"인접구역시점", Station(Q("AS"))},
                                    {"인접구역종점", Station(Q("AE"))}});
    case TOldSection::Da3:
        return SelectWith("HADA3",
                          {{"예정지시점", Station(Q("S"))}, {"예정지종점", Station(Q("E"))}});
    case TOldSection::Da4: {
        const QString in = Q("번지내");
        return SelectWith("HADA4", {{"금지시점1", Station(Q("S1"), {}, in)},
                                    {"금지종점1", Station(Q("E1"), {}, in)},
                                    {"금지시점2", Station(Q("S2"), {}, in)},
                                    {"금지종점2", Station(Q("E2"), {}, in)}});
    }
    case TOldSection::Da5: return Q("SELECT * FROM HADA5");
    case TOldSection::Da6: return Q("SELECT * FROM HADA6");
    case TOldSection::Da7:
        return SelectWith("HADA7", {{"기점", Station(Q("S"))}, {"종점", Station(Q("E"))}});
    case TOldSection::Da8:
        return SelectWith("HADA8", {{"기점", Station(Q("S"))}, {"종점", Station(Q("E"))}});
    }
    // Reached only for a value outside the enumerators, giving an empty query.
    return {};
}

TRegisterDecl OldRiverStatusRegister()
{
    TRegisterDecl r;
    r.Name = Q("frmBK2_1");
    r.Caption = Q("하천현황대장조서 조회");
    // This order is the tab order of the window, and the section numbers (1) to (11) of the forms
    // follow it.
    r.Pages = {Ga(), Na1(), Na2(), Da1(), Da2(), Da3(), Da4(), Da5(), Da6(), Da7(), Da8()};
    return r;
}
