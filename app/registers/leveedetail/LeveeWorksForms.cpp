/*
 * Builds the SQL and the layout of the levee works record report. LeveeWorksSql lists BANK_DETAIL
 * works with their levee's name and a written-out start location. LeveeSketchSql gives one BANK
 * row with both end addresses joined from DONG. LeveeWorksForm lays out one detail band as two
 * columns of labelled blocks. Each block is placed below the last through the y value that
 * FormBlock returns, and the field names in the cells must match the columns of LeveeWorksSql's
 * rows.
 */
#include "app/registers/leveedetail/LeveeWorksForms.h"

#include "app/registers/common/FormTable.h"
#include "app/registers/searches/SearchAddress.h"

namespace {

// A number mask with thousands separators and no decimals, used for every won amount.
const QString kWon = QStringLiteral("#,##0");

// Share is the cell's relative width within its row, 1 by default. The arguments are reordered
// into the TFormCell field order: caption, value, after-text, mask, share.
TFormCell C(const char *Caption, const char *Value, const char *After = "", double Share = 1,
            const QString &Mask = {})
{
    return {QString::fromUtf8(Caption), QString::fromUtf8(Value), QString::fromUtf8(After), Mask,
            Share};
}

}  // namespace

QString LeveeWorksSql()
{
    // 시점 joins the trimmed D_CODE_S, JIBUN_1 and, only when JIBUN_2 is not blank, "-" and JIBUN_2.
    // For example, "X " with "12" and "3" gives "X12-3". A null JIBUN_2 becomes '' through & '',
    // so it gives no dash. The LEFT JOIN keeps works that have no matching BANK row, with a null
    // NAME, and Int(S_CODE) sorts the serials by number instead of as text.
    return QStringLiteral(
        "SELECT A.*, B.NAME, Trim(A.D_CODE_S) & A.JIBUN_1 & "
        "IIf(Trim(A.JIBUN_2 & '') = '', '', '-' & A.JIBUN_2) AS 시점 "
        "FROM BANK_DETAIL A LEFT JOIN (SELECT S_CODE, F_CODE, NAME FROM BANK "
        "WHERE R_STREAM = :VR_STREAM) B ON A.BANK_CODE = B.S_CODE AND A.F_CODE = B.F_CODE "
        "WHERE A.R_STREAM = :VR_STREAM AND A.F_CODE LIKE :VF_CODE AND A.S_CODE LIKE :VS_CODE "
        "ORDER BY Int(A.S_CODE)");
}

QString LeveeSketchSql()
{
    TAddressFields start = StartAddress(QStringLiteral("B"), QStringLiteral("DS"));
    TAddressFields end = EndAddress(QStringLiteral("B"), QStringLiteral("DE"));
    // Both addresses take the same flags: the district stays in the text and the second jibun is
    // trimmed.
    start.TrimDistrict = end.TrimDistrict = false;
    start.TrimJibun2 = end.TrimJibun2 = true;
    return QStringLiteral("SELECT B.R_STREAM, B.F_CODE, B.S_CODE, B.NAME, B.LR_CODE, B.BANK_DIST, "
                          "B.ST_S1 AS 시작, "
                          "B.ST_E1 AS 끝, B.DIST_ESTU, B.REMARK1, %1 AS 기점, %2 AS 종점 "
                          "FROM (BANK B LEFT JOIN DONG DS ON B.DCODE_S = DS.D_CODE) "
                          "LEFT JOIN DONG DE ON B.DCODE_E = DE.D_CODE "
                          "WHERE B.R_STREAM = :VR_STREAM AND B.S_CODE = :VS_CODE")
        .arg(AddressSql(start), AddressSql(end));
}

TVyReportForm LeveeWorksForm()
{
    TVyReportForm f = RegisterForm(QStringLiteral("frmQR_BK7"), QStringLiteral("제방공사기록대장"),
                                   true, QMarginsF{30, 20, 20, 11});
    // One detail band 262 high holds the whole sheet; the page is 370 wide, with the left column
    // at x 0 and width 180 and the right column from x 190.
    auto &b = f.AddBand(TVyBandKind::Detail, 262);
    b.Text(0, 0, 370, 12, QStringLiteral("제 방 공 사 기 록 대 장")).Size(20).Bold().Centred();
    b.Line(140, 12.5, 230, 12.5).Pen(0.4);

    const double half = 180, right = 190, row = 9.5;
    double y = 16;
    // Each FormBlock returns the y below its block, and the +2 in the calls after it leaves a gap
    // between blocks.
    y = FormBlock(b, 0, y, half, {},
                  {{C("수계명", "lblStream"), C("하천명", "lblRiver")},
                   {C("제방명", "NAME"), C("공사명", "WORK_NAME")},
                   {C("위  치", "시점")}},
                  row, 0);
    y = FormBlock(b, 0, y + 2, half, QStringLiteral("회  계"),
                  {{C("회  계 별", "AC_TYPE"), C("장", "AC_JANG"), C("관", "AC_GUAN")},
                   {C("항", "AC_HANG"), C("세항", "AC_SHANG"), C("복", "AC_MOK")}},
                  row);
    y = FormBlock(b, 0, y + 2, half, QStringLiteral("시행자"),
                  {{C("상  호", "WORKER"), C("대  표", "WORKER_PRE")},
                   {C("주민등록번호", "WORKER_ID"), C("전  화", "WORKER_NUM")},
                   {C("주   소", "WORKER_ADD")}},
                  row);
    y = FormBlock(b, 0, y + 2, half, QStringLiteral("설계개요"),
                  {{C("당 초", "PLAN_INI")}, {C("변 경", "PLAN_CHA")}}, row);
    // The left column's last block ends it, so its returned y is not kept.
    FormBlock(b, 0, y + 2, half, QStringLiteral("계  약"),
              {{C("공 고 방 법", "CONT_METH"), C("계 약 종 류", "CONT_TYPE")},
               {C("예 정 가 격", "CONT_WON1", "원정", 1, kWon),
                C("낙 찰 금 액", "CONT_WON2", "원정", 1, kWon)},
               {C("비        율", "CONT_RAT", "%", 1, QStringLiteral("0.00")),
                C("계약보증 계약고의 10/100", "CONT_INSUR1")},
               {C("금액(예가와 낙가의 차액)", "CONT_WON3", "원", 1, kWon),
                C("보  증  인1", "CONT_CO1"), C("보  증  인2", "CONT_CO2")},
               {C("계 약 요 청", "CONT_REQU"), C("동 승 일 자", "CONT_FRIE"),
                C("현장설명일", "CONT_EXPL1")},
               {C("설명자성명", "CONT_EXPL2"), C("경쟁집행및 수의계약견적일", "CONT_ESTI")},
               {C("하자보증금", "CONT_HAJA"), C("하자기간", "CONT_HAJA1", "부터"),
                C("", "CONT_HAJA2", "까지")},
               {C("하자보증서 보증기간", "CONT_PRI1", "부터"), C("", "CONT_PRI2", "까지"),
                C("계약수수료", "CONT_COMM", "원")}},
              row);

    // The right column starts again at the same top as the left one.
    y = 16;
    const double w = 370 - right;
    y = FormBlock(b, right, y, w, QStringLiteral("예  산"),
                  {{C("내  시", "ESTI_DATE1"), C("금  액", "ESTI_WON1", "원", 1, kWon)},
                   {C("배  정", "ESTI_DATE2"), C("금  액", "ESTI_WON2", "원", 1, kWon)}},
                  row);
    // The design amounts: 구분 by the six amount kinds.
    const double top = y + 2, first = 34, cell = (w - first) / 6;
    std::vector<double> cols, rows = {row, 2 * row, 3 * row, 4 * row};
    for (int i = 0; i < 6; ++i) cols.push_back(first + cell * i);
    // Five rows, one header row and four amount kinds, make a grid 47.5 high at a row height of
    // 9.5. cols and rows hold the inner line positions.
    b.Grid(right, top, w, 5 * row, cols, rows);
    const char *const heads[7] = {"구  분",   "공  사  비", "관급자재비", "관대여증기료",
                                  "보 상 비", "부가가치세", "합  계"};
    const char *const kinds[4] = {"설계금액", "1차설계변경액", "2차설계변경액", "3차설계변경액"};
    b.Text(right, top, first, row, QString::fromUtf8(heads[0])).Size(8).Centred();
    for (int i = 1; i < 7; ++i)
        b.Text(right + first + cell * (i - 1), top, cell, row, QString::fromUtf8(heads[i]))
            .Size(8)
            .Centred();
    for (int k = 0; k < 4; ++k) {
        const double ry = top + row * (k + 1);
        b.Text(right, ry, first, row, QString::fromUtf8(kinds[k])).Size(8).Centred();
        // The field names run PLAN{kind}_NO{column}. For example, the second design change (k = 2)
        // in the VAT column (i = 5) reads PLAN3_NO5. The 1-unit inset and the width of cell − 2
        // keep the numbers off the grid lines.
        for (int i = 1; i < 7; ++i)
            b.Field(right + first + cell * (i - 1) + 1, ry, cell - 2, row,
                    QStringLiteral("PLAN%1_NO%2").arg(k + 1).arg(i), kWon)
                .Size(8)
                .RightAligned();
    }
    // The next block is placed below the grid, not from a FormBlock return.
    y = top + 5 * row;
    y = FormBlock(
        b, right, y + 2, w, QStringLiteral("설  계"),
        {{C("설계완료일", "DES_FINI"), C("승인요청일", "DES_APP"), C("승인시행일", "DES_DO")},
         {C("승인조건", "DES_CONDI")},
         {C("개  요 :", "DES_DEFI")}},
        row);
    y = FormBlock(
        b, right, y + 2, w, QStringLiteral("공사 기간"),
        {{C("계 약 일", "WORK_CONT"), C("착 공 일", "WORK_STAR"), C("준 공 일", "WORK_FINI")},
         {C("존공예정일", "CONT_PLAN"), C("준공검사일", "CON_SEEK"),
          C("설계상공기 착공후", "CON_PERI", "일간")}},
        row);
    std::vector<TFormRow> reports;
    const char *const reportNames[5] = {"건설부착수보고", "건설부준공보고", "해당도공사인계",
                                        "조달청착공보고", "조달청준공보고"};
    // Each report row pairs its caption cell (REPORT_n) with the matching REPORT_DEn field at
    // share 2, twice the caption cell's share.
    for (int i = 0; i < 5; ++i)
        reports.push_back({TFormCell{QString::fromUtf8(reportNames[i]),
                                     QStringLiteral("REPORT_%1").arg(i + 1),
                                     {},
                                     {},
                                     1},
                           TFormCell{{}, QStringLiteral("REPORT_DE%1").arg(i + 1), {}, {}, 2}});
    y = FormBlock(b, right, y + 2, w, QStringLiteral("보고 및 통지"), reports, row);
    y = FormBlock(b, right, y + 2, w, QStringLiteral("비고"),
                  {{C("계약번호", "CONT_NUM"), C("권유번호", "CAN_NUM")},
                   {C("기성회수", "GISUNG_NUM", "회"), C("영 업 자 납세번호", "TAX_NUM")}},
                  row);
    FormBlock(
        b, right, y + 2, w, QStringLiteral("관계자"),
        {{C("현장대리인 종별", "AGENT_ITEM"), C("면허번호", "AGENT_NUM"), C("성명", "AGENT_NAME")},
         {C("현장감독 성명: 정", "P_POSITION"), C("", "P_NAME"), C("부", "BP_POSITION"),
          C("", "BP_NAME")}},
        row);
    return f;
}
