/*
 * Declares the two pages of the old water-use register as data. Each page's master query lists one
 * table's rows for the chosen river, using LIKE on :VR_STREAM, and orders them by the numeric
 * value of S_CODE. Its grid keeps R_STREAM, F_CODE and S_CODE as hidden keys, and one detail query
 * reads the second table's rows by those same three names. The locate step finds the selected
 * row's structure on a map layer by three keys, and the report declaration hands the same keys to
 * the print job as VR_STREAM, VF_CODE and VS_CODE. OldWaterUseRegister joins the permit page and
 * the dam page, in that order.
 */
#include "app/registers/oldregisters/OldWaterUsePages.h"

#include "app/registers/common/ReportPreview.h"
#include "app/shell/kit/QueryTableModel.h"

namespace {

// Decodes a UTF-8 literal. The captions and several column names here are Korean, so reading them
// as Latin-1 would garble them.
QString Q(const char *text)
{
    return QString::fromUtf8(text);
}

// Makes one edit from a caption, a column, an optional memo flag and a suffix. In the lists below,
// a suffix of "~" or "/" is always followed by a captionless edit that holds the second value of
// the pair, as in AD_PER1_S ~ AD_PER1_E.
TEditDecl E(const char *caption, const char *field, bool memo = false, const char *suffix = "")
{
    return TEditDecl(Q(caption), Q(field), {}, memo, Q(suffix));
}

// The grid: the serial and one name, then the hidden keys the locate, the
// drawing and the print steps read.
std::vector<TGridColumn> Columns(const char *field, const char *caption)
{
    return {{Q("S_CODE"), Q("ID"), 35}, {Q(field), Q(caption), 150}, HiddenColumn(Q("R_STREAM")),
            HiddenColumn(Q("F_CODE")),  HiddenColumn(Q("S_CODE")),   HiddenColumn(Q("하천명"))};
}

// The detail rows of the master row's river, kind and serial.
TDetailDecl Detail(const char *name, const char *table)
{
    TDetailDecl d;
    d.Name = Q(name);
    // The river key is compared with LIKE, and the kind and serial must match exactly. The
    // parameter names are the same as the grid's hidden columns R_STREAM, F_CODE and S_CODE. The
    // table name is spliced in with arg, so callers pass only fixed literal names.
    d.Sql = QStringLiteral("SELECT * FROM %1 WHERE R_STREAM LIKE :R_STREAM AND F_CODE = :F_CODE "
                           "AND S_CODE = :S_CODE")
                .arg(Q(table));
    return d;
}

std::vector<TReportParam> ReportParams()
{
    // Maps the report's placeholders to the master row's keys: VR_STREAM from R_STREAM, VF_CODE
    // from F_CODE and VS_CODE from S_CODE. OldWaterUseJob's query binds exactly these three names,
    // so renaming one here breaks printing.
    return {{Q("VR_STREAM"), Q("R_STREAM"), {}, false},
            {Q("VF_CODE"), Q("F_CODE")},
            {Q("VS_CODE"), Q("S_CODE")}};
}

TPageDecl PermitPage()
{
    TPageDecl p;
    p.Name = kSuGaPage;
    p.Caption = Q("수리대장조서 가");
    p.GridName = Q("dgrdSuGa1");
    // INT(S_CODE) sorts the serials as numbers, so "10" follows "9" instead of falling between "1"
    // and "2" as a text sort would place it.
    p.Sql = Q("SELECT * FROM SUGA1 WHERE R_STREAM LIKE :VR_STREAM ORDER BY INT(S_CODE)");
    // VR_STREAM is taken from the chosen river. Because the query uses LIKE, a value containing %
    // matches several rivers.
    p.Params = {{Q("VR_STREAM"), TParamSource::River}};
    p.LookUps = RiverNameLookUps();
    p.Columns = Columns("OFFICE", "관리청");
    const QString river = Q("하천"), facility = Q("시설");
    p.Edits = {
        E("구분", "CLASS").InGroup(river),
        E("하천종류", "R_SORT").InGroup(river),
        E("하천명칭", "R_TITLE").InGroup(river),
        E("시 설 명", "NAME").InGroup(facility),
        E("목 적", "OBJECT").InGroup(facility),
        E("조서(가)번호", "NO1"),
        E("조서(나)번호", "NO2"),
        E("도 면 번 호", "MAP_NO"),
        E("관 리 청", "OFFICE"),
        E("취수량등", "USE_W"),
        E("시 점", "STA1"),
        E("종 점", "STA2"),
        E("피허가자", "P_NAME"),
    };
    TDetailDecl d = Detail("qrySuGa2", "SUGA2");
    d.Caption = Q("수리대장조서 가-2");
    const QString works = Q(" 주요공작물 "), related = Q(" 관련시설 "), permit = Q("허가"),
                  change = Q(" 변경 "), remark = Q(" 비고 ");
    d.Edits = {
        E("명칭또는종류", "NAME1").InGroup(works),
        E("준공년월일", "CP_DATE").InGroup(works),
        E("구조또는능력", "STR_FA").InGroup(works),
        E("명칭또는종류", "NAME2").InGroup(related),
        E("목적", "OBJECT").InGroup(related),
        E("설치자명", "WORKER1").InGroup(related),
        E("조서(가)번호", "NO1").InGroup(related),
        E("년월일", "AD_DATE").InGroup(permit),
        E("기 간", "AD_PER1_S", false, "~").InGroup(permit),
        E("", "AD_PER1_E").InGroup(permit),
        E("연 장", "AD_PER2_S", false, "~").InGroup(permit),
        E("", "AD_PER2_E").InGroup(permit),
        E("번 호", "CH_NO").InGroup(change),
        E("년월일", "CH_DATE").InGroup(change),
        E("내 용", "CH_NOTE", true).InGroup(change),
        E("", "REMARK1", true).InGroup(remark),
    };
    p.Details = {d};
    // Structures S01 to S06 lie on STV014, the others on STV016.
    TLocateDecl locate(Q("STV016"), TLocateMethod::SelectByThreeKeys, Q("해당 부속물이 없습니다!"));
    // Chooses the layer per row from its stored F_CODE, upper-cased first, so "s03" also goes to
    // STV014. Any other code, such as "S07" or an empty value, gets STV016. The list is a static
    // local, built on the first call and reused after that.
    locate.LayerOf = [](const TQueryTableModel &m, int row) {
        static const QStringList onSTV014 = {Q("S01"), Q("S02"), Q("S03"),
                                             Q("S04"), Q("S05"), Q("S06")};
        return onSTV014.contains(m.StoredValue(row, Q("F_CODE")).toString().toUpper())
                   ? Q("STV014")
                   : Q("STV016");
    };
    p.Locate = locate;
    p.Report = TReportDecl(kSuGa1Form, ReportParams());
    return p;
}

TPageDecl DamPage()
{
    TPageDecl p;
    p.Name = kSuNaPage;
    p.Caption = Q("수리대장조서 나");
    p.GridName = Q("dgrdSuNa1");
    p.Sql = Q("SELECT * FROM SUNA1 WHERE R_STREAM LIKE :VR_STREAM ORDER BY INT(S_CODE)");
    p.Params = {{Q("VR_STREAM"), TParamSource::River}};
    p.LookUps = RiverNameLookUps();
    p.Columns = Columns("DAM_NAME", "댐명");
    // The master edits go on sub-page "나 - 1", and the detail's edits go on "나 - 2" through
    // d.SubPage below, which splits a dam record over two sub-pages.
    const QString one = Q("나 - 1"), two = Q("나 - 2");
    const QString river = Q("하천"), size = Q("규모"), reservoir = Q("저수지"),
                  use = Q("사용수량(최대/상시)");
    p.Edits = {
        E("댐 명", "DAM_NAME").OnSubPage(one),
        E("목 적", "OBJECT").OnSubPage(one),
        E("설치자명", "WORKER").OnSubPage(one),
        E("조서(나)번호", "NO2").OnSubPage(one),
        E("하천명칭", "NAME").InGroup(river).OnSubPage(one),
        E("하천종류", "SORT").InGroup(river).OnSubPage(one),
        E("하천형식", "FORM").InGroup(river).OnSubPage(one),
        E("위치(좌)", "L_STA").InGroup(river).OnSubPage(one),
        E("(우)", "R_STA").InGroup(river).OnSubPage(one),
        E("댐높이(m)", "EL1").InGroup(size).OnSubPage(one),
        E("월류제높이(m)", "EL2").InGroup(size).OnSubPage(one),
        E("정장(m)", "LENGTH").InGroup(size).OnSubPage(one),
        E("정폭(m)", "WIDTH").InGroup(size).OnSubPage(one),
        E("저폭(m)", "L_WIDTH").InGroup(size).OnSubPage(one),
        E("경사(상류)", "UP_SLOPE").InGroup(size).OnSubPage(one),
        E("(하류)", "DO_SLOPE").InGroup(size).OnSubPage(one),
        E("체적", "VOLUMNE").InGroup(size).OnSubPage(one),
        E("유역면적", "AREA1").InGroup(reservoir).OnSubPage(one),
        E("만수면적", "AREA2").InGroup(reservoir).OnSubPage(one),
        E("저수량(총)", "VOL1").InGroup(reservoir).OnSubPage(one),
        E("(유효)", "VOL2").InGroup(reservoir).OnSubPage(one),
        E("배수거리", "R_SORT").InGroup(reservoir).OnSubPage(one),
        E("", "F_DIST").InGroup(reservoir).OnSubPage(one),
        E("", "N_DIST").InGroup(reservoir).OnSubPage(one),
        E("계획홍수위", "P_WL").InGroup(reservoir).OnSubPage(one),
        E("상시만수위", "N_WL").InGroup(reservoir).OnSubPage(one),
        E("최저수위", "L_WL").InGroup(reservoir).OnSubPage(one),
        E("발전", "P_USE1", false, "/").InGroup(use).OnSubPage(one),
        E("", "P_USE2").InGroup(use).OnSubPage(one),
        E("농업", "A_USE1", false, "/").InGroup(use).OnSubPage(one),
        E("", "A_USE2").InGroup(use).OnSubPage(one),
        E("공업", "I_USE1", false, "/").InGroup(use).OnSubPage(one),
        E("", "I_USE2").InGroup(use).OnSubPage(one),
        E("생활", "D_USE1", false, "/").InGroup(use).OnSubPage(one),
        E("", "D_USE2").InGroup(use).OnSubPage(one),
        E("관 리 청", "OFFICE").OnSubPage(one),
        E("조서(나)번호", "NO1").OnSubPage(one),
        E("도면번호", "MAP_NO").OnSubPage(one),
        E("작성일자", "M_DATE").OnSubPage(one),
        E("설명", "REMARKS", true).OnSubPage(one),
        E("비고", "REMARK1", true).OnSubPage(one),
    };
    TDetailDecl d = Detail("qrySuNa2", "SUNA2");
    d.Caption = Q("수리대장조서 나-2");
    d.SubPage = two;
    const QString equipment = Q("부속설비"), change = Q("변경");
    d.Edits = {
        E("홍 수 도", "EQ1").InGroup(equipment),
        E("기타 방류 설비", "EQ2").InGroup(equipment),
        E("저수지직접취수설비", "EQ3").InGroup(equipment),
        E("집수시설", "EQ4").InGroup(equipment),
        E("관측시설", "EQ5").InGroup(equipment),
        E("통보시설", "EQ6").InGroup(equipment),
        E("경보시설", "EQ7").InGroup(equipment),
        E("집수시설", "EQ8").InGroup(equipment),
        E("허가기간", "AD_PER_S", false, "~"),
        E("", "AD_PER_E"),
        E("허가년월일", "AD_DATE"),
        E("공 기", "TERM_S", false, "~"),
        E("", "TERM_E"),
        E("공사시행자명", "WORKER"),
        E("번호", "CH_NO").InGroup(change),
        E("년월일", "CH_DATE").InGroup(change),
        E("", "CH_NOTE", true).InGroup(change),
        E("비고", "REMARK1", true),
    };
    p.Details = {d};
    // There is no LayerOf here, so every dam is looked up on STV014 alone.
    p.Locate = TLocateDecl(Q("STV014"), TLocateMethod::SelectByThreeKeys, Q("해당 댐이 없습니다!"));
    p.Report = TReportDecl(kSuNa1Form, ReportParams());
    return p;
}

}  // namespace

// The pages appear in this order: the permit page (SUGA1) first, then the dam page (SUNA1).
TRegisterDecl OldWaterUseRegister()
{
    TRegisterDecl r;
    r.Name = Q("frmBK2_2");
    r.Caption = Q("수리대장조서 조회");
    r.Pages = {PermitPage(), DamPage()};
    return r;
}
