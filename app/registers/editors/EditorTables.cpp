// The eighteen table editors of the attribute editing window.
#include "app/registers/editors/EditorDecl.h"

namespace {

using TCols = std::vector<TEditorColumn>;

// Code-list names of the data module: San serves the mountain-land columns and Lr the
// left/right-bank columns.
const QString San = QStringLiteral("qrySan_Code");
const QString Lr = QStringLiteral("qryLR_CODE");

// The whole key of the two-part tables: river and serial.
QStringList RiverSerial()
{
    return {QStringLiteral("R_STREAM"), QStringLiteral("S_CODE")};
}

// The whole key of the three-part tables: river, kind and serial.
QStringList RiverKindSerial()
{
    return {QStringLiteral("R_STREAM"), QStringLiteral("F_CODE"), QStringLiteral("S_CODE")};
}

// The key columns as the grid shows them.
TCols KeyColumns(bool WithKind)
{
    // The order is river, then kind when WithKind, then serial. These columns have no code list
    // and no page, so they sit in the panel's first part.
    TCols c{{QStringLiteral("R_STREAM"), QStringLiteral("하천코드")}};
    if (WithKind) c.push_back({QStringLiteral("F_CODE"), QStringLiteral("구분코드")});
    c.push_back({QStringLiteral("S_CODE"), QStringLiteral("일련번호")});
    return c;
}

// Appending keeps More's order, and that order becomes grid order.
void Add(TCols &To, const TCols &More)
{
    To.insert(To.end(), More.begin(), More.end());
}

// A location: district code, free address, parcel main and sub number,
// optionally the station main and sub number, and the mountain-land code;
// Suffix names the end ("S", "E", "A" ...), Page the panel's page.
TCols Location(const QString &Suffix, const QString &Page, bool Stations, const QString &Jibun = {})
{
    // With Suffix "S" and no Jibun, the parcel prefix is "JIBUN_S", so the parcel fields become
    // JIBUN_S1 and JIBUN_S2.
    const QString j = Jibun.isEmpty() ? QStringLiteral("JIBUN_") + Suffix : Jibun;
    // With Suffix "E" the first two fields are DCODE_E and DCODE_E_S, all on Page.
    TCols c{{QStringLiteral("DCODE_") + Suffix, QStringLiteral("동코드"), {}, Page},
            {QStringLiteral("DCODE_%1_S").arg(Suffix), QStringLiteral("기타주소"), {}, Page},
            {j + u'1', QStringLiteral("지번본번"), {}, Page},
            {j + u'2', QStringLiteral("지번부번"), {}, Page}};
    if (Stations) {
        // The %1 placeholder takes Suffix first and %2 takes the digit, so Suffix "A" gives ST_A1
        // and ST_A2.
        c.push_back(
            {QStringLiteral("ST_%1%2").arg(Suffix).arg(1), QStringLiteral("측점본번"), {}, Page});
        c.push_back(
            {QStringLiteral("ST_%1%2").arg(Suffix).arg(2), QStringLiteral("측점부번"), {}, Page});
    }
    // The mountain-land column always comes last and is coded from San: DCODE_S_SAN for "S".
    c.push_back(
        {QStringLiteral("DCODE_%1_SAN").arg(Suffix), QStringLiteral("산지구분"), San, Page});
    return c;
}

// Columns by name with captions, on one page.
TCols OnPage(const QString &Page, const std::vector<std::pair<const char *, const char *>> &Cols,
             const QString &CodeList = {})
{
    // Every column gets the same Page and CodeList, so one call serves only columns that share
    // both.
    TCols c;
    for (const auto &[f, caption] : Cols)
        c.push_back({QString::fromUtf8(f), QString::fromUtf8(caption), CodeList, Page});
    return c;
}

TCols Plain(const std::vector<std::pair<const char *, const char *>> &Cols)
{
    // An empty page puts the columns in the panel's first part, with no code list.
    return OnPage({}, Cols);
}

// One coded column, on the first part unless a page is given.
TEditorColumn Coded(const char *Field, const char *Caption, const QString &List,
                    const QString &Page = {})
{
    return {QString::fromUtf8(Field), QString::fromUtf8(Caption), List, Page};
}

// The flood periods of the basin and plan tables.
const char *const Periods[] = {"5", "10", "20", "30", "50", "80", "100", "150", "200"};

// Only the basic and decision editors turn StayOnTop off.
TEditorDecl HaBasic()
{
    TEditorDecl d{QStringLiteral("frmHa_Basic"), QStringLiteral("하천기본정보 수정"),
                  QStringLiteral("HA_BASIC"), RiverSerial()};
    d.StayOnTop = false;
    // INS_NO sits among the key columns in the grid, but it is not part of Key.
    d.Columns = {{QStringLiteral("R_STREAM"), QStringLiteral("하천코드")},
                 {QStringLiteral("INS_NO"), QStringLiteral("수립번호")},
                 {QStringLiteral("S_CODE"), QStringLiteral("일련번호")}};
    Add(d.Columns, Plain({{"NAME", "하천명"},
                          {"TBASIN_A", "전체유역면적"},
                          {"TBASIN_L", "총유로연장"},
                          {"NA_TL", "국가하천총연장"},
                          {"CON_DATE", "계획수립일자"},
                          {"CON_CO", "계획수립회사"},
                          {"CON_ENGINEER", "책일기술자"},
                          {"S_NAME", "시점명"},
                          {"E_NAME", "종점명"},
                          {"CON_LENGTH", "계획연장"},
                          {"SNO_BON", "시점측점본번"},
                          {"SNO_BU", "시점측점부번"},
                          {"ENO_BON", "종점측점본번"},
                          {"ENO_BU", "종점측점부번"}}));
    return d;
}

TEditorDecl Basin()
{
    TEditorDecl d{QStringLiteral("frmBasin"), QStringLiteral("하천유역정보 수정"),
                  QStringLiteral("BASIN"), RiverSerial()};
    d.Columns = {{QStringLiteral("R_STREAM"), QStringLiteral("하천코드")},
                 {QStringLiteral("S_CODE"), QStringLiteral("일련번호")}};
    Add(d.Columns, Plain({{"P_POINT", "주요지점번호"},
                          {"P_NAME", "주요지점명"},
                          {"S_BON", "시점측점본번"},
                          {"S_BU", "시점측점부번"},
                          {"E_BON", "종점측점본번"},
                          {"E_BU", "종점측점부번"},
                          {"BASIN_A", "유역면적"},
                          {"STREAM_L", "유로연장"},
                          {"BASIN_MH", "유역평균폭"},
                          {"BASIN_S", "형상계수"},
                          {"FLOOD_FR", "계획홍수빈도"},
                          {"FLOOD_Q", "계획홍수량"}}));
    // The pages are set first because the loops below read d.Pages[0] and d.Pages[1].
    d.Pages = {QStringLiteral("강우량(mm/일)"), QStringLiteral("홍수량(mm/일)")};
    // Nine columns per page: "50" gives FR50_S captioned "50년빈도(강)". The rain page ends with
    // REMARK_S.
    for (const char *p : Periods)
        d.Columns.push_back({QStringLiteral("FR%1_S").arg(p),
                             QStringLiteral("%1년빈도(강)").arg(p),
                             {},
                             d.Pages[0]});
    d.Columns.push_back({QStringLiteral("REMARK_S"), QStringLiteral("면강우량"), {}, d.Pages[0]});
    // The flood page repeats the nine periods as FR5_Q to FR200_Q and ends with REMARK_Q.
    for (const char *p : Periods)
        d.Columns.push_back({QStringLiteral("FR%1_Q").arg(p),
                             QStringLiteral("%1년빈도(홍)").arg(p),
                             {},
                             d.Pages[1]});
    d.Columns.push_back({QStringLiteral("REMARK_Q"), QStringLiteral("홍수량"), {}, d.Pages[1]});
    return d;
}

// Key holds only "d". R_STREAM and S_CODE are shown but are not key, so several rows may share a
// river and serial.
TEditorDecl HydPlan()
{
    // The auto-number column "d" is the row's whole key.
    TEditorDecl d{QStringLiteral("frmHyd_Plan"),
                  QStringLiteral("하천계획제원 수정"),
                  QStringLiteral("HYD_PLAN"),
                  {QStringLiteral("d")}};
    d.Columns = {{QStringLiteral("R_STREAM"), QStringLiteral("하천코드")},
                 {QStringLiteral("S_CODE"), QStringLiteral("일련번호")},
                 {QStringLiteral("d"), QStringLiteral("순번")}};
    Add(d.Columns, Plain({{"BON", "측점본번"},
                          {"BU", "측점부번"},
                          {"L_DIST", "구간거리"},
                          {"SUM_DIST", "누가거리"},
                          {"BOTTOM_H", "최심하상고"},
                          {"M_H", "평형하상고"},
                          {"C_FLOOD", "계획홍수량"},
                          {"WIDTH", "현하폭"},
                          {"C_WIDTH", "계획하폭"},
                          {"L_BANK_H", "좌안제방고"},
                          {"R_BANK_H", "우안제방고"},
                          {"SAME_H", "일제관측수위"},
                          {"C_EL", "계획홍수위"},
                          {"REMARK1", "비고1"},
                          {"REMARK2", "비고2"}}));
    // The before and after pages are set ahead of the loops that read them.
    d.Pages = {QStringLiteral("개수전홍수위(m)"), QStringLiteral("개수후홍수위(m)")};
    // "100" gives B_100EL on the before page and A_100EL on the after page.
    for (const char *p : Periods)
        d.Columns.push_back({QStringLiteral("B_%1EL").arg(p),
                             QStringLiteral("%1년(개수전)").arg(p),
                             {},
                             d.Pages[0]});
    for (const char *p : Periods)
        d.Columns.push_back({QStringLiteral("A_%1EL").arg(p),
                             QStringLiteral("%1년(개수후)").arg(p),
                             {},
                             d.Pages[1]});
    return d;
}

TEditorDecl Hacode()
{
    TEditorDecl d{QStringLiteral("frmHacode"), QStringLiteral("하천개황 수정"),
                  QStringLiteral("HACODE"), RiverKindSerial()};
    // The pages are set before Location reads d.Pages[0] and d.Pages[1].
    d.Pages = {QStringLiteral("시점"), QStringLiteral("종점")};
    d.Columns = KeyColumns(true);
    Add(d.Columns, Plain({{"NAME", "하천명"},
                          {"MAINSTREAM", "수계명"},
                          {"R_NO", "지류차수"},
                          {"R_0", "본류명"},
                          {"R_1", "1차지류명"},
                          {"R_2", "2차지류명"},
                          {"R_3", "3차지류명"},
                          {"R_4", "4차지류명"},
                          {"R_5", "5차지류명"},
                          {"APP_DATE", "지정년월일"}}));
    // The legal basis is coded from qryRaw_Code and sits in the panel's first part.
    d.Columns.push_back(Coded("RAW_CODE", "지정근거", QStringLiteral("qryRaw_Code")));
    Add(d.Columns, Plain({{"GOSI_NM", "고시번호"}, {"OFFICE", "관리청"}}));
    // These locations have no station columns. Each end's description follows on the same page.
    Add(d.Columns, Location(QStringLiteral("S"), d.Pages[0], false));
    d.Columns.push_back({QStringLiteral("DESC_S"), QStringLiteral("시점설명"), {}, d.Pages[0]});
    Add(d.Columns, Location(QStringLiteral("E"), d.Pages[1], false));
    d.Columns.push_back({QStringLiteral("DESC_E"), QStringLiteral("종점설명"), {}, d.Pages[1]});
    Add(d.Columns, Plain({{"Q_S", "계획홍수량(시점)"},
                          {"Q_E", "계획홍수량(종점)"},
                          {"EL_S", "계획홍수위(시점)"},
                          {"EL_E", "계획홍수위(종점)"},
                          {"WIDTH_S", "계획하폭(시점)"},
                          {"WIDTH_E", "계획하폭(종점)"},
                          {"LENGTH", "하천연장"},
                          {"M_DATE", "작성일자"}}));
    return d;
}

// Survey points have a single place, so DCODE and DCODE_S are plain columns, not built by
// Location.
TEditorDecl Survey()
{
    TEditorDecl d{QStringLiteral("frmSurvey"), QStringLiteral("측량기준점 현황 수정"),
                  QStringLiteral("SURVEY"), RiverKindSerial()};
    d.Columns = KeyColumns(true);
    Add(d.Columns, Plain({{"SD_NO", "기준점번호"},
                          {"EL", "표고"},
                          {"X", "X"},
                          {"Y", "Y"},
                          {"DCODE", "동코드"},
                          {"DCODE_S", "기타주소"}}));
    d.Columns.push_back(Coded("LR_CODE", "좌우안", Lr));
    Add(d.Columns, Plain({{"LAY_YEAR", "매설년월일"}, {"LAYER", "매설자"}, {"REMARK", "비고"}}));
    return d;
}

TEditorDecl Quant()
{
    TEditorDecl d{QStringLiteral("frmQuant"), QStringLiteral("유수상황 수정"),
                  QStringLiteral("QUANT"), RiverKindSerial()};
    d.Columns = KeyColumns(true);
    Add(d.Columns, Plain({{"SC_POINT", "기준점"},
                          {"Q_YEAR", "년도"},
                          {"Q_MAX", "최대(CMS)"},
                          {"Q_MIN", "최소(CMS)"},
                          {"Q_MEAN", "평균(CMS)"},
                          {"Q_FLOOD", "풍수(CMS)"},
                          {"Q_ALEVEL", "평수(CMS)"},
                          {"Q_RESER", "저수(CMS)"},
                          {"Q_SHORT", "갈수(CMS)"}}));
    return d;
}

// Both ends have station columns: ST_S1 and ST_S2 on the start page, ST_E1 and ST_E2 on the end
// page.
TEditorDecl District()
{
    TEditorDecl d{QStringLiteral("frmDistrict"), QStringLiteral("구역지정현황 수정"),
                  QStringLiteral("DISTRICT"), RiverKindSerial()};
    d.Pages = {QStringLiteral("시점"), QStringLiteral("종점")};
    d.Columns = KeyColumns(true);
    Add(d.Columns, Plain({{"NAME", "명칭"}, {"APP_DATE", "지정년월일"}, {"GOSI", "구역고시번호"}}));
    Add(d.Columns, Location(QStringLiteral("S"), d.Pages[0], true));
    Add(d.Columns, Location(QStringLiteral("E"), d.Pages[1], true));
    Add(d.Columns, Plain({{"L_DIST", "구간거리"},
                          {"AREA", "면적"},
                          {"ROW_SORT", "법구분항목"},
                          {"MAP_NUM", "도면번호"},
                          {"DISCRIPT", "비고"}}));
    d.Columns.push_back(Coded("LR_CODE", "좌우구분", Lr));
    return d;
}

// The four page captions are set before any column reads them.
TEditorDecl Bank()
{
    TEditorDecl d{QStringLiteral("frmBank"), QStringLiteral("개수현황(제방) 수정"),
                  QStringLiteral("BANK"), RiverKindSerial()};
    d.Pages = {QStringLiteral("시점및종점"), QStringLiteral("개수구간및계획"),
               QStringLiteral("제방 둑마루"), QStringLiteral("소단/축제/비탈구배")};
    d.Columns = KeyColumns(true);
    d.Columns.push_back({QStringLiteral("NAME"), QStringLiteral("제방명")});
    d.Columns.push_back(Coded("LR_CODE", "좌우안", Lr));
    // Both ends go on the same page, so their captions would repeat. The prefixes below tell them
    // apart: "동코드" becomes "시점동코드" and "종점동코드".
    TCols start = Location(QStringLiteral("S"), d.Pages[0], true);
    TCols end = Location(QStringLiteral("E"), d.Pages[0], true);
    for (auto &c : start) c.Caption = QStringLiteral("시점") + c.Caption;
    for (auto &c : end) c.Caption = QStringLiteral("종점") + c.Caption;
    Add(d.Columns, start);
    Add(d.Columns, end);
    // The remaining pages are filled in page order, and the grid follows that order.
    Add(d.Columns, OnPage(d.Pages[1], {{"MONGLI_A", "몽리면적"},
                                       {"REMARK1", "개수구간비고"},
                                       {"DIST_ESTU", "하구거리"},
                                       {"FLOOD1", "계획홍수량1"},
                                       {"FLOOD2", "계획홍수량2"},
                                       {"HWL1", "계획홍수시점"},
                                       {"HWL2", "계획홍수종점"},
                                       {"R_WIDTH1", "계획하폭1"},
                                       {"R_WIDTH2", "계획하폭2"},
                                       {"REMARK2", "개수계획비고"}}));
    Add(d.Columns, OnPage(d.Pages[2], {{"BANK_DIST", "제방연장"},
                                       {"BANK_H_S", "상류측표고"},
                                       {"BANK_H_E", "하류측표고"},
                                       {"BANK_WID1", "마루폭1"},
                                       {"BANK_WID2", "마루폭2"},
                                       {"BANK_WID3", "마루폭3"},
                                       {"BERM_WID1", "턱폭1"},
                                       {"BERM_WID2", "턱폭2"},
                                       {"MAINTAIN", "주요유지보수"}}));
    Add(d.Columns, OnPage(d.Pages[3], {{"SODAN_WITH", "소단폭"},
                                       {"SODAN_IN", "소단폭제내지"},
                                       {"SODAN_OUT", "소단폭제외지"},
                                       {"B_WIDTH", "천단폭"},
                                       {"B_SLOPE1", "비탈구배1"},
                                       {"B_SLOPE2", "비탈구배2"},
                                       {"BMAX_HIGHT", "최대축제고"},
                                       {"BMIN_HIGHT", "평균축제고"}}));
    return d;
}

// The start and end locations have stations, each on its own page.
TEditorDecl BankRevet()
{
    TEditorDecl d{QStringLiteral("frmS_Bank_Revet"), QStringLiteral("개수현황(호안) 수정"),
                  QStringLiteral("S_BANK_REVET"), RiverKindSerial()};
    d.Pages = {QStringLiteral("시점"), QStringLiteral("종점")};
    d.Columns = KeyColumns(true);
    d.Columns.push_back({QStringLiteral("REVET_NAME"), QStringLiteral("명칭")});
    d.Columns.push_back(Coded("TYPE_CODE", "형식", QStringLiteral("qryRevet_Code")));
    Add(d.Columns, Location(QStringLiteral("S"), d.Pages[0], true));
    Add(d.Columns, Location(QStringLiteral("E"), d.Pages[1], true));
    // BANK_CODE is a plain column holding a bank serial, with no code list.
    Add(d.Columns, Plain({{"REVET_DIST", "연장"}, {"BANK_CODE", "제방일련번호"}}));
    d.Columns.push_back(Coded("LR_CODE", "좌우안", Lr));
    Add(d.Columns, Plain({{"REVET_SLOPE", "비탈구배"},
                          {"REVET_S_L", "비탈연장"},
                          {"REVET_AREA", "면적"},
                          {"REMARK", "비고"}}));
    return d;
}

// The listed rows are those of the river chosen in the window.
TEditorDecl Structure()
{
    TEditorDecl d{QStringLiteral("frmStructure"), QStringLiteral("개수/유수(부속물)현황 수정"),
                  QStringLiteral("STRUCTURE"), RiverKindSerial()};
    d.Rows = TEditorRows::River;
    d.Columns = KeyColumns(true);
    // The single place is written out without a suffix (DCODE, JIBUN_1, ST_1), and its
    // mountain-land column DCODE_SAN follows below.
    Add(d.Columns, Plain({{"NAME", "부속물명"},
                          {"DCODE", "동코드"},
                          {"DCODE_S", "기타주소"},
                          {"JIBUN_1", "지번본번"},
                          {"JIBUN_2", "지번부번"},
                          {"ST_1", "측점본번"},
                          {"ST_2", "측점부번"}}));
    d.Columns.push_back(Coded("DCODE_SAN", "산지구분", San));
    Add(d.Columns, Plain({{"STR_STYLE", "구조"},
                          {"STR_SIZE", "규모"},
                          {"STR_YEAR", "설치년도"},
                          {"STR_LAYER", "설치자"},
                          {"REMARK", "비고"},
                          {"BANK_CODE", "제방일련번호"},
                          {"USE_CODE", "유수일련번호"}}));
    d.Columns.push_back(Coded("LR_CODE", "좌우안", Lr));
    return d;
}

// "부속대장" opens frmS_UseChange, which is declared below under that name.
TEditorDecl Use()
{
    TEditorDecl d{QStringLiteral("frmUse"), QStringLiteral("유수사용시설 수정"),
                  QStringLiteral("USE"), RiverKindSerial()};
    d.Rows = TEditorRows::River;
    d.SubEditor = QStringLiteral("frmS_UseChange");
    d.Pages = {QStringLiteral("취수시설(주소)"), QStringLiteral("취수시설(기타)"),
               QStringLiteral("유수사용장소")};
    d.Columns = KeyColumns(true);
    Add(d.Columns, Plain({{"S_NAME", "조서일련번호"}, {"MAP_NO", "도면번호"}}));
    d.Columns.push_back(Coded("OBJECT_CODE", "취수목적", QStringLiteral("qryUSEOBJECT_CODE")));
    // Suffix "A" puts the intake location on the first page (DCODE_A … DCODE_A_SAN). Suffix "B"
    // puts the place of use on the third.
    Add(d.Columns, Location(QStringLiteral("A"), d.Pages[0], true));
    Add(d.Columns, OnPage(d.Pages[1], {{"STR_STYLE", "구조"},
                                       {"SE_AMOUNT", "시설용량"},
                                       {"APP_USE_W", "취수허가량"},
                                       {"P_NAME", "피허가자"}}));
    Add(d.Columns, Location(QStringLiteral("B"), d.Pages[2], true));
    Add(d.Columns, OnPage(d.Pages[2], {{"USE_TYPE", "유수사용용도"},
                                       {"W_PERSON", "유수급수인구"},
                                       {"W_MONRI", "몽리면적"}}));
    // The permit columns carry no page and still come after the paged columns in grid order.
    Add(d.Columns, Plain({{"AD_DATE", "허가일자"},
                          {"AD_OFFICE", "허가기관"},
                          {"AD_PER_S", "허가기간(시작)"},
                          {"AD_PER_E", "허가기간(종료)"}}));
    d.Columns.push_back(Coded("LR_CODE", "좌우간", Lr));
    return d;
}

// The rows are those of one water-use facility. USE_CODE names the column with the parent's serial
// and is also shown as a plain column.
TEditorDecl UseChange()
{
    TEditorDecl d{QStringLiteral("frmS_UseChange"), QStringLiteral("유수사용시설(부속) 수정"),
                  QStringLiteral("S_USECHANGE"), RiverKindSerial()};
    d.Rows = TEditorRows::UseParent;
    d.ParentField = QStringLiteral("USE_CODE");
    d.Columns = KeyColumns(true);
    Add(d.Columns, Plain({{"USE_CODE", "유수일련번호"},
                          {"CH_NO", "변경번호"},
                          {"CH_DATE", "변경일자"},
                          {"CH_NOTE", "변경내용"},
                          {"REMARK", "비고"}}));
    return d;
}

// "부속대장" opens frmS_DamStruct, whose parent column is DAM_CODE.
TEditorDecl Dam()
{
    TEditorDecl d{QStringLiteral("frmDam"), QStringLiteral("댐/하구둑설치현황 수정"),
                  QStringLiteral("DAM"), RiverKindSerial()};
    d.SubEditor = QStringLiteral("frmS_DamStruct");
    d.Pages = {QStringLiteral("본체"), QStringLiteral("구체"), QStringLiteral("여수로및수문/수위"),
               QStringLiteral("발전")};
    d.Columns = KeyColumns(true);
    Add(d.Columns, Plain({{"S_NAME", "조서일련번호"},
                          {"NAME", "댐/하구둑명"},
                          {"OBJECT", "목적"},
                          {"WORKER", "설치자명"},
                          {"TERM_S", "공사기간(시작)"},
                          {"TERM_E", "공사기간(종료)"},
                          {"REMARK1", "비고"}}));
    // Left and right banks share the first page, so their captions are prefixed "좌안" and "우안".
    TCols left = Location(QStringLiteral("L"), d.Pages[0], true);
    TCols right = Location(QStringLiteral("R"), d.Pages[0], true);
    for (auto &c : left) c.Caption = QStringLiteral("좌안") + c.Caption;
    for (auto &c : right) c.Caption = QStringLiteral("우안") + c.Caption;
    Add(d.Columns, left);
    Add(d.Columns, right);
    Add(d.Columns,
        OnPage(d.Pages[0],
               {{"FORM", "형식"}, {"Q_PLAN", "계획홍수량"}, {"GEO", "기초지반 및 지질"}}));
    Add(d.Columns, OnPage(d.Pages[1], {{"EL1", "마루표고"},
                                       {"EL2", "여수로마루표고"},
                                       {"LENGTH", "마루길이"},
                                       {"WIDTH", "마루폭"},
                                       {"L_WIDTH", "바닥폭"},
                                       {"UP_SLOP", "경사(상류측)"},
                                       {"DO_SLOP", "경사(하류측)"},
                                       {"VOLUME", "댐체적"}}));
    Add(d.Columns, OnPage(d.Pages[2], {{"ROAD_FORM", "여수로형식"},
                                       {"ROAD_V", "여수로규모"},
                                       {"ROAD_Q", "여수로설계방류량"},
                                       {"DOOR_FORM", "수문형식"},
                                       {"DOOR_V", "수문규모"},
                                       {"DOOR_Q", "수문설계방류량"},
                                       {"P_WL", "계획홍수위"},
                                       {"N_WL", "상시만수위"},
                                       {"F_WL", "홍수기제한수위"},
                                       {"L_WL", "최저수위"},
                                       {"AREA1", "유역면적"},
                                       {"AREA2", "만수면적"},
                                       {"VOL1", "총저수량"},
                                       {"VOL2", "유효저수량"},
                                       {"VOL3", "사수용량"}}));
    Add(d.Columns, OnPage(d.Pages[3], {{"P_USE1", "발전(최대)"},
                                       {"A_USE1", "농업(최대)"},
                                       {"I_USE1", "공업(최대)"},
                                       {"D_USE1", "생활(최대)"},
                                       {"P_USE2", "발전(상시평균)"},
                                       {"A_USE2", "농업(상시평균)"},
                                       {"I_USE2", "공업(상시평균)"},
                                       {"D_USE2", "생활(상시평균)"},
                                       {"KW", "발전시설용량"},
                                       {"KWH", "연간발전량"},
                                       {"Q_YEAR", "연간용수공급총량"},
                                       {"Q_CONT", "홍수조절용량"}}));
    // MAP_NO has no page, so it sits in the panel's first part even though it is last in grid
    // order.
    d.Columns.push_back({QStringLiteral("MAP_NO"), QStringLiteral("도면번호")});
    return d;
}

TEditorDecl DamStruct()
{
    TEditorDecl d{QStringLiteral("frmS_DamStruct"), QStringLiteral("댐/하구둑설치(부속) 수정"),
                  QStringLiteral("S_DAMSTRUCT"), RiverKindSerial()};
    // The rows are those of one dam. DAM_CODE holds the dam's serial and also appears as the last
    // plain column.
    d.Rows = TEditorRows::DamParent;
    d.ParentField = QStringLiteral("DAM_CODE");
    d.Columns = KeyColumns(true);
    d.Columns.push_back({QStringLiteral("S_S_NAME"), QStringLiteral("부속물명")});
    d.Columns.push_back(Coded("SORT_CODE", "부속시설종류", QStringLiteral("qryStructType_Code")));
    Add(d.Columns, Plain({{"AD_DATE", "허가년월일"},
                          {"AD_PER_S", "허가기간(시작)"},
                          {"AD_PER_E", "허가기간(종료)"},
                          {"CON_DATE_S", "공사기간(시작)"},
                          {"CON_DATE_E", "공사기간(종료)"},
                          {"WORKER", "공사시행자명"},
                          {"ENGINEER", "관리기술자"},
                          {"REMARK", "비고"},
                          {"DAM_CODE", "댐일련번호"}}));
    return d;
}

// Like the basic editor, this one does not stay on top.
TEditorDecl Decision()
{
    TEditorDecl d{QStringLiteral("frmDecision"), QStringLiteral("구역결정조서 수정"),
                  QStringLiteral("DECISION"), RiverKindSerial()};
    d.StayOnTop = false;
    d.Pages = {QStringLiteral("시점"), QStringLiteral("종점")};
    d.Columns = KeyColumns(true);
    Add(d.Columns, Plain({{"NAME", "구역명"},
                          {"NAME_NO", "구역번호"},
                          {"MAP_NO", "도면번호"},
                          {"DIST_PHO_NO", "사진번호"},
                          {"BANK_NAME", "제방명"}}));
    Add(d.Columns, Location(QStringLiteral("S"), d.Pages[0], true));
    Add(d.Columns, Location(QStringLiteral("E"), d.Pages[1], true));
    Add(d.Columns, Plain({{"BANK_STATUS", "제방현황"},
                          {"RIVER_BOTTOM_MAP", "하상도"},
                          {"CURRENT_STATUS", "현황"},
                          {"CONTROL_EDGE", "관리경계"},
                          {"DECISIONS", "결정사항"}}));
    d.Columns.push_back(Coded("LR_CODE", "좌우안", Lr));
    Add(d.Columns, Plain({{"BANK_CODE", "제방일련번호"}, {"DISTR_CODE", "구역일련번호"}}));
    return d;
}

// The parcel table has the two-part key of river and serial.
TEditorDecl Jibun()
{
    TEditorDecl d{QStringLiteral("frmJibun"), QStringLiteral("지번조서 수정"),
                  QStringLiteral("JIBUN"), RiverSerial()};
    d.Columns = {{QStringLiteral("R_STREAM"), QStringLiteral("하천코드")},
                 {QStringLiteral("S_CODE"), QStringLiteral("일련번호")}};
    // The parcel numbers are plain BON and BN, not built by Location.
    Add(d.Columns,
        Plain({{"DCODE", "동코드"}, {"DCODE_S", "기타주소"}, {"BON", "본번"}, {"BN", "부번"}}));
    d.Columns.push_back(Coded("CLASS_CODE", "지목", QStringLiteral("qryJiMok_Code")));
    Add(d.Columns, Plain({{"NAME", "번호"},
                          {"DCODE_SO", "소유자동코드"},
                          {"BON_SO", "소유자본번"},
                          {"BN_SO", "소유자부번"},
                          {"DES_SO", "소유자기타주소"},
                          {"OWNER", "소유자성명"},
                          {"DISTRICT_CODE", "구역구분번호"}}));
    d.Columns.push_back(Coded("SORT_CODE", "구역구분", QStringLiteral("qryDistrict_Code")));
    d.Columns.push_back(Coded("LR_CODE", "좌우안", Lr));
    d.Columns.push_back({QStringLiteral("MAP_CODE"), QStringLiteral("도면번호")});
    d.Columns.push_back(Coded("SAN_CODE", "산지", San));
    d.Columns.push_back(Coded("PRI_CODE", "사유지", QStringLiteral("qryPri_Code")));
    Add(d.Columns, Plain({{"GONG_BU", "공부면적"}, {"PART_AREA", "편입면적"}}));
    return d;
}

// Pages must hold at least two captions, because Pages[0] and Pages[1] are read. Both callers pass
// two.
TCols ApprovalColumns(const QStringList &Pages)
{
    TCols c = KeyColumns(true);
    Add(c, Plain({{"R_NAME", "하천명"}, {"APP_NO", "신청번호"}}));
    Add(c, OnPage(Pages[0], {{"PER_DATE", "허가일"},
                             {"PER_NO", "허가번호"},
                             {"WORK_CODE", "공사명"},
                             {"APP_PERSON", "피허가자명"},
                             {"APP_ADDRESS", "피허가자주소"},
                             {"LOCATION", "공사위치/점용장소"},
                             {"START_DATE", "착공일"},
                             {"END_DATE", "준공일"},
                             {"PER_OBJECT", "점용목적"},
                             {"PER_DETAIL", "점용내역"},
                             {"DETAIL", "내역"},
                             {"PER_AREA", "점용면적"},
                             {"PER_START", "허가 시작일"},
                             {"PER_END", "허가 완료일"}}));
    // The permanent-occupancy code follows the first page's plain columns on that same page.
    c.push_back(Coded("ENDLESS_OX", "영구점용유무", QStringLiteral("qryEnd_Code"), Pages[0]));
    Add(c, OnPage(Pages[1], {{"IN_Q", "수입"},
                             {"OUT_Q", "지출"},
                             {"OFFICE", "관리청"},
                             {"APP_DATE", "신청일"},
                             {"GOSI_NUM", "고시번호"},
                             {"GOSI_DATE", "고시일"},
                             {"PERMIT_SEND_DATE", "허가통보일"},
                             {"REMARK", "비고"}}));
    // The coded column sits between the page's plain columns, so WORK_STAR and WORK_FINI come
    // after it.
    c.push_back(Coded("OFFICE_OX", "비관리청유무", QStringLiteral("qryOffice_Code"), Pages[1]));
    Add(c, OnPage(Pages[1], {{"WORK_STAR", "공사시작"}, {"WORK_FINI", "공사완료"}}));
    return c;
}

TEditorDecl Approval()
{
    TEditorDecl d{QStringLiteral("frmApproval"), QStringLiteral("인허가 수정"),
                  QStringLiteral("APPROVAL"), RiverKindSerial()};
    // These rows are those of the chosen river, as for the permit editors.
    d.Rows = TEditorRows::ApprovalRiver;
    // The pages are set before ApprovalColumns, which reads both captions.
    d.Pages = {QStringLiteral("점용및허가"), QStringLiteral("관리및고시")};
    d.Columns = ApprovalColumns(d.Pages);
    return d;
}

TEditorDecl SApproval()
{
    TEditorDecl d{QStringLiteral("frmS_Approval"), QStringLiteral("인허가연장 수정"),
                  QStringLiteral("S_APPROVAL"), RiverKindSerial()};
    d.Rows = TEditorRows::ApprovalRiver;
    // These pages are the same as the permit editor's, so the two permit editors share every
    // column up to here.
    d.Pages = {QStringLiteral("점용및허가"), QStringLiteral("관리및고시")};
    d.Columns = ApprovalColumns(d.Pages);
    // The extension columns carry no page. They land in the panel's first part and follow all the
    // paged columns in grid order.
    d.Columns.push_back(Coded("CHANGE_OX", "연장만료구분", QStringLiteral("qryChane_Code")));
    Add(d.Columns, Plain({{"CHANGE_NO", "연장횟수"},
                          {"EXPIRE_DATE", "연장/만료승인일자"},
                          {"CHANGE_DATE", "연장사유"}}));
    return d;
}

}  // namespace

const std::vector<TEditorDecl> &TableEditors()
{
    // The list is built once, on the first call, and then shared. It holds eighteen declarations
    // in tree order, and addresses into it stay valid for the program's life.
    static const std::vector<TEditorDecl> editors{
        HaBasic(),  Basin(),     HydPlan(),   Hacode(),    Survey(),   Quant(),
        District(), Bank(),      BankRevet(), Structure(), Use(),      UseChange(),
        Dam(),      DamStruct(), Decision(),  Jibun(),     Approval(), SApproval()};
    return editors;
}

const TEditorDecl *FindTableEditor(const QString &Name)
{
    // The search is linear and ignores case, so "FRMBANK" finds "frmBank". The first match wins,
    // and null means no editor has that name.
    for (const TEditorDecl &d : TableEditors())
        if (d.Name.compare(Name, Qt::CaseInsensitive) == 0) return &d;
    return nullptr;
}
