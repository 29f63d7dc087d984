// The forms of the sections 다-7 and 다-8: the levee's works, one line per
// works row (the groups' stretches as station numbers, each with its
// description).
#include "app/registers/oldregisters/OldRiverForms.h"
#include "app/registers/oldregisters/OldSheet.h"
#include "app/registers/common/OfficialSheet.h"

namespace {

QString Q(const char *text)
{
    return QString::fromUtf8(text);
}

struct TGroupHead {
    const char *Caption;
    const char *Column;   // the group's texts: <Column>시점, <Column>종점
    const char *Stretch;  // the head of its stretch cell
};

// Builds a works form from its group list. The head holds the river number, the name and the
// drawing number, then a ruled levee line of the first row's values. Below that come the column
// heads: the year, one stretch-and-description pair per group, the cost and the remark. The detail
// row repeats this column layout.
TVyReportForm Works(const char *name, int number, const char *title, const char *subtitle,
                    const std::vector<TGroupHead> &groups)
{
    // A subtitle takes an extra line and pushes every head item down 7 mm (27 instead of 20). The
    // value info + 35 passed to OldSheet is where the column heads end (info + 19 + 16).
    const double info = subtitle ? 27 : 20;
    TVyReportForm f = OldSheet(Q(name), number, Q(title), info + 35, Q("M_DATE"), {},
                               Q("작성년월일"), subtitle ? Q(subtitle) : QString());
    TVyReportBand &head = OldSheetHead(f);
    head.Text(95, info, 22, 7, Q("하천번호 :")).Size(10);
    FirstRowValue(head, 117, info, 40, 7, Q("R_STREAM")).Size(10);
    OldRiverNameLabel(head, 165, info);
    head.Text(265, info, 24, 7, Q("도 면 번 호 :")).Size(10);
    FirstRowValue(head, 289, info, 60, 7, Q("MAP_NO1")).Size(10);
    const double y = info + 9;
    // The levee's line: heads and the first row's values in ruled cells.
    struct TCell {
        double Width;
        const char *Head;    // a head, or
        const char *Column;  // a value of the first row
    };
    const TCell line[] = {
        {25, "본지류별", nullptr}, {30, nullptr, "MB"},       {25, "좌우안별", nullptr},
        {25, nullptr, "LR"},       {30, "개수구역", nullptr}, {10, "기", nullptr},
        {50, nullptr, "기점"},     {10, "종", nullptr},       {50, nullptr, "종점"},
        {25, "구간연장", nullptr}, {25, nullptr, "LENGTH1"},  {25, "제  방  명", nullptr},
        {40, nullptr, "BANK"}};
    // Cells are placed left to right by adding each width. The 13 widths sum to 370.
    double at = 0;
    for (const TCell &c : line) {
        // An entry with a Head draws a ruled head. Otherwise the cell is framed and shows the
        // first row's value of Column, inset 1 mm.
        if (c.Head) {
            CellRow(head, at, y, 8, {HeadCell(c.Width, Q(c.Head))});
        } else {
            head.Frame(at, y, c.Width, 8);
            FirstRowValue(head, at + 1, y, c.Width - 2, 8, Q(c.Column)).Size(8).Centred();
        }
        at += c.Width;
    }
    // The column heads: the year, each group's stretch and description,
    // the cost and the remark.
    const double share = (kOldSheetWidth - 24 - 26 - 20) / double(groups.size());
    const double top = y + 10;
    CellRow(head, 0, top, 16, {HeadCell(24, Q("개수내역\n연도"))});
    double x = 24;
    for (const TGroupHead &g : groups) {
        CellRow(head, x, top, 8, {HeadCell(share, Q(g.Caption))});
        // Within a group, the stretch takes 55 % and the description 45 %. The detail row uses the
        // same split, so the values stay under their heads.
        CellRow(head, x, top + 8, 8,
                {HeadCell(share * 0.55, Q(g.Stretch)), HeadCell(share * 0.45, Q("내역"))});
        x += share;
    }
    CellRow(head, x, top, 16, {HeadCell(26, Q("공 사 비")), HeadCell(20, Q("비    고"))});

    TVyReportBand &row = f.AddBand(TVyBandKind::Detail, 14);
    row.Frame(0, 0, 24, 14);
    row.Field(1, 0, 22, 7, Q("S_DATE")).Size(8).Centred();
    row.Field(1, 7, 22, 7, Q("E_DATE")).Size(8).Centred();
    x = 24;
    int n = 1;
    for (const TGroupHead &g : groups) {
        row.Frame(x, 0, share * 0.55, 14);
        row.Field(x + 1, 0, share * 0.55 - 2, 7, Q(g.Column) + Q("시점")).Size(8).Centred();
        row.Field(x + 1, 7, share * 0.55 - 2, 7, Q(g.Column) + Q("종점")).Size(8).Centred();
        row.Frame(x + share * 0.55, 0, share * 0.45, 14);
        // Descriptions are numbered by group position, so 다-7 reads DISC1 to DISC5 and 다-8 reads
        // DISC1 to DISC4. The stretch texts come from the group's Column, for example 축제시점 and
        // 축제종점.
        row.Memo(x + share * 0.55 + 0.5, 0.5, share * 0.45 - 1, 13,
                 Q("DISC") + QString::number(n++))
            .Size(7.5);
        x += share;
    }
    CellRow(row, x, 0, 14,
            {FieldCell(26, Q("COST"), Q("#,##0"), 8), FieldCell(20, Q("REMARK1"), {}, 7.5)});
    return f;
}

}  // namespace

TVyReportForm HaDa7Form()
{
    return Works("frmQR_HADA7", 10, "하 천 현 황 대 장 조 서 (다-7)", "(기성제대장)",
                 {{"축    제", "축제", "구간"},
                  {"호    안(고수)", "호안", "구간"},
                  {"취,배수문", "취배수문", "위치"},
                  {"기    타", "기타", "위치"},
                  {"용     지", "용지", "위치"}});
}

TVyReportForm HaDa8Form()
{
    return Works("frmQR_HADA8", 11, "하 천 현 황 대 장 조 서 (다-8)", nullptr,
                 {{"저수호안", "저수호안", "구간"},
                  {"수    제", "수제", "구간"},
                  {"기    타", "기타", "위치"},
                  {"용     지", "용지", "위치"}});
}
