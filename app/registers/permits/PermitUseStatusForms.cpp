/*
 * Builds the two report forms of the permit register and the query behind the second. Both lay out
 * rows of caption and value cells with FormBlock. PermitSketchForm places on one title band a
 * heading, two label blocks, a framed image named imgApp under the last block, and a date and time
 * footer. PermitRegisterForm places a heading and one block of field cells on a detail band, which
 * prints once per query row.
 */
#include "app/registers/permits/PermitUseStatusForms.h"

#include "app/registers/common/FormTable.h"

namespace {

// Packs a caption, the label or field name that fills the cell, an optional display mask, and
// Share as the cell's last member (default 1). The register form gives 2 to the work name and the
// address.
TFormCell C(const char *Caption, const char *Value, double Share = 1, const QString &Mask = {})
{
    return {QString::fromUtf8(Caption), QString::fromUtf8(Value), {}, Mask, Share};
}

}  // namespace

TVyReportForm PermitSketchForm()
{
    TVyReportForm f = RegisterForm(QStringLiteral("frmQR_CA2"), QStringLiteral("인허가 위치도"),
                                   false, QMarginsF{10, 10, 10, 10});
    auto &b = f.AddBand(TVyBandKind::Title, 277);
    b.Text(0, 2, 190, 14, QStringLiteral("인허가 위치도")).Size(18).Bold().Centred();
    b.Line(60, 16, 130, 16).Pen(0.4);
    // FormBlock returns the vertical position after the block, and the next block starts there.
    double y = FormBlock(b, 0, 22, 190, {}, {{C("허가번호", "lblLicenseNum")}}, 10, 0, 30, 10);
    y = FormBlock(b, 0, y, 190, QStringLiteral("인허가 개요"),
                  {{C("수계명 :", "lblStreamName"), C("하천명 :", "lblRiverName")},
                   {C("점용목적", "lblObject")},
                   {C("점용내역", "lblContent")},
                   {C("허가시작일 :", "lblStart"), C("허가종료일 :", "lblLast")},
                   {C("공사명", "lblName")}},
                  10, 30, 30, 10);
    // The image sits half a unit inside the frame on every side: 189 by 149 at 0.5 and y + 4.5,
    // within the 190 by 150 frame at 0 and y + 4.
    b.Frame(0, y + 4, 190, 150);
    b.ImageFile(0.5, y + 4.5, 189, 149, {}).Named(QStringLiteral("imgApp"));
    b.Text(110, 268, 80, 6, QStringLiteral("[DATE] [TIME]")).Size(9).RightAligned();
    return f;
}

// R_STREAM must match exactly, while F_CODE and S_CODE take LIKE patterns, so "%" selects every
// kind or serial of the river.
QString PermitRegisterSql()
{
    return QStringLiteral(
        "SELECT * FROM APPROVAL WHERE R_STREAM = :VR_STREAM AND F_CODE LIKE :VF_CODE AND "
        "S_CODE LIKE :VS_CODE ORDER BY Int(S_CODE)");
}

TVyReportForm PermitRegisterForm()
{
    TVyReportForm f = RegisterForm(QStringLiteral("frmQR_CA2_1"), QStringLiteral("인허가 사용현황"),
                                   true, QMarginsF{30, 20, 20, 11});
    auto &b = f.AddBand(TVyBandKind::Detail, 262);
    b.Text(0, 0, 370, 14, QStringLiteral("인 허 가  사 용 현 황")).Size(20).Bold().Centred();
    b.Line(140, 14.5, 230, 14.5).Pen(0.4);
    // Prints the area with thousands separators and two decimals, for example 12345.6 as
    // "12,345.60". IN_Q and OUT_Q use plain "0.00".
    const QString area = QStringLiteral("#,##0.00");
    // "점용유무Code" and "관리청유무Code" are not APPROVAL columns. They are the lookup fields added by the
    // register's print handler, and lblStream and lblRiver are labels filled by the caller.
    FormBlock(
        b, 0, 22, 370, {},
        {{C("수 계 명", "lblStream"), C("하 천 명", "lblRiver")},
         {C("하 천 코 드", "R_STREAM"), C("일 련 번 호", "S_CODE"), C("신 청 번 호", "APP_NO")},
         {C("공 사 명", "WORK_CODE", 2), C("영구점용유무", "점용유무Code")},
         {C("허 가 일", "PER_DATE"), C("허 가 번 호", "PER_NO")},
         {C("공 사 위 치 , 점 용 장 소", "LOCATION")},
         {C("점 용 목 적", "PER_OBJECT"), C("점 용 면 적", "PER_AREA", 1, area),
          C("착  공  일", "START_DATE"), C("준  공  일", "END_DATE")},
         {C("허 가 시 작 일", "PER_START"), C("허 가 만 료 일", "PER_END")},
         {C("공  사    착  공", "WORK_STAR"), C("공  사    준  공", "WORK_FINI")},
         {C("주 요 공 정 , 공 작 물 내 역", "DETAIL")},
         {C("점  용  내  역", "PER_DETAIL")},
         {C("인수량(초)", "IN_Q", 1, QStringLiteral("0.00")),
          C("주수량(초)", "OUT_Q", 1, QStringLiteral("0.00")), C("신 청 일 자", "APP_DATE"),
          C("관 리 청", "OFFICE")},
         {C("피 허 가 자 명", "APP_PERSON"), C("주             소", "APP_ADDRESS", 2)},
         {C("비                 고", "REMARK")},
         {C("허 가 송 부 일 자", "PERMIT_SEND_DATE"), C("비관리청 유무", "관리청유무Code")}},
        14, 0, 44, 10);
    return f;
}
