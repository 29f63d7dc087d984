// The four hydrology list views: basin information, hydrology, plan
// specifications per station and flood levels per station.
#include "app/registers/hydrology/HydrologyView.h"
#include "app/shell/kit/WindowRegistry.h"

namespace {

// The return periods that make up the period field names, such as FR5_S and FR200_Q in BASIN and
// B_5EL and A_200EL in HYD_PLAN.
const char *const Periods[] = {"5", "10", "20", "30", "50", "80", "100", "150", "200"};

// A value shown empty when it is 0.
QString EmptyWhenZero(const QString &Field)
{
    // Both %1 are replaced by the field, so "BASIN_A" gives "IIF(BASIN_A = 0, Null, BASIN_A) AS
    // BASIN_A1". Because of this the declarations refer to these values by their names with the
    // "1" suffix.
    return QStringLiteral("IIF(%1 = 0, Null, %1) AS ").arg(Field) + Field + u'1';
}

// The query has 10 plain columns, 6 single values and 18 period values, ordered by point name. The
// basin view and the hydrology view both use it.
QString BasinSql()
{
    QStringList cols{QStringLiteral("R_STREAM"), QStringLiteral("S_CODE"),
                     QStringLiteral("P_POINT"),  QStringLiteral("P_NAME"),
                     QStringLiteral("S_BON"),    QStringLiteral("S_BU"),
                     QStringLiteral("E_BON"),    QStringLiteral("E_BU"),
                     QStringLiteral("REMARK_S"), QStringLiteral("REMARK_Q")};
    for (const char *f : {"BASIN_A", "STREAM_L", "BASIN_MH", "BASIN_S", "FLOOD_FR", "FLOOD_Q"})
        cols << EmptyWhenZero(QString::fromLatin1(f));
    for (const char *kind : {"S", "Q"})
        for (const char *p : Periods) cols << EmptyWhenZero(QStringLiteral("FR%1_%2").arg(p, kind));
    return QStringLiteral("SELECT %1 FROM BASIN WHERE R_STREAM LIKE :VR_STREAM ORDER BY P_NAME")
        .arg(cols.join(QStringLiteral(", ")));
}

QString PlanSql()
{
    // BU_B shows a sub-number of '0' as blank; the grid and the station search use BU_B, while the
    // report prints BU.
    QStringList cols{QStringLiteral("R_STREAM"),
                     QStringLiteral("S_CODE"),
                     QStringLiteral("BON"),
                     QStringLiteral("BU"),
                     QStringLiteral("IIF(BU = '0', '', BU) AS BU_B"),
                     QStringLiteral("L_DIST"),
                     QStringLiteral("SUM_DIST"),
                     QStringLiteral("L_BANK_H"),
                     QStringLiteral("R_BANK_H"),
                     QStringLiteral("REMARK1"),
                     QStringLiteral("REMARK2")};
    for (const char *f : {"BOTTOM_H", "M_H", "C_FLOOD", "WIDTH", "C_WIDTH", "SAME_H", "C_EL"})
        cols << EmptyWhenZero(QString::fromLatin1(f));
    for (const char *kind : {"B", "A"})
        for (const char *p : Periods) cols << EmptyWhenZero(QStringLiteral("%1_%2EL").arg(kind, p));
    // The INT(TRIM()) conversions sort stations by their numeric main and sub numbers rather than
    // as text.
    return QStringLiteral("SELECT %1 FROM HYD_PLAN WHERE R_STREAM LIKE :VR_STREAM "
                          "ORDER BY INT(TRIM(BON)), INT(TRIM(BU))")
        .arg(cols.join(QStringLiteral(", ")));
}

std::vector<TGridColumn> PointColumns()
{
    return {{QStringLiteral("P_NAME"), QStringLiteral("지점명"), 110},
            {QStringLiteral("P_POINT"), QStringLiteral("지점기호"), 70}};
}

std::vector<TGridColumn> StationColumns()
{
    return {{QStringLiteral("BON"), QStringLiteral("측점본번"), 70},
            {QStringLiteral("BU_B"), QStringLiteral("측점부번"), 70}};
}

// All six fields stand beside the grid (Page −1) in one column. The report repeats them at 30 mm
// each after the two point columns, 245 mm in all.
THydrologyDecl Basin()
{
    THydrologyDecl d;
    d.Name = QStringLiteral("frmVN1");
    d.Caption = QStringLiteral("유역정보");
    d.Sql = BasinSql();
    d.Columns = PointColumns();
    const std::pair<const char *, const char *> fields[] = {
        {"유역면적", "BASIN_A1"}, {"유로연장", "STREAM_L1"},     {"유역평균폭", "BASIN_MH1"},
        {"형상계수", "BASIN_S1"}, {"계획홍수빈도", "FLOOD_FR1"}, {"계획홍수량", "FLOOD_Q1"}};
    for (const auto &[caption, field] : fields)
        d.Fields.push_back({QString::fromUtf8(caption), QString::fromLatin1(field)});
    d.ReportName = QStringLiteral("frmQR_VN1");
    d.ReportTitle = QStringLiteral("하  천  유  역  정  보");
    d.ReportColumns = {{QStringLiteral("지점명"), QStringLiteral("P_NAME"), 40},
                       {QStringLiteral("지점기호"), QStringLiteral("P_POINT"), 25}};
    for (const auto &[caption, field] : fields)
        d.ReportColumns.push_back({QString::fromUtf8(caption), QString::fromLatin1(field), 30});
    return d;
}

THydrologyDecl Hydrology()
{
    THydrologyDecl d;
    d.Name = QStringLiteral("frmVN2");
    d.Caption = QStringLiteral("수문정보");
    d.Sql = BasinSql();
    d.Columns = PointColumns();
    // Page 0 holds the rainfall (S) fields and page 1 the flood (Q) fields, in the order of the
    // kinds loop below.
    d.PageNames = {QStringLiteral("tshtJuk"), QStringLiteral("tshtHong")};
    d.Pages = {QStringLiteral("강우량(mm/일)"), QStringLiteral("홍수량(㎥/s)")};
    d.ReportName = QStringLiteral("frmQR_VN2");
    d.ReportTitle = QStringLiteral("하  천  수  문  정  보");
    d.ReportColumns = {{QStringLiteral("지점명"), QStringLiteral("P_NAME"), 24},
                       {QStringLiteral("지점기호"), QStringLiteral("P_POINT"), 14}};
    const QString groups[] = {QStringLiteral("빈도별 강우량(mm/일)"),
                              QStringLiteral("빈도별 홍수량(㎥/s)")};
    int page = 0;
    for (const char *kind : {"S", "Q"}) {
        for (const char *p : Periods) {
            // arg(p, kind, "1") fills the three placeholders in turn, so p = "5" and kind "S" give
            // "FR5_S1".
            const QString field = QStringLiteral("FR%1_%2%3").arg(p, kind, QStringLiteral("1"));
            d.Fields.push_back({QStringLiteral("%1년빈도").arg(p), field, page});
            d.ReportColumns.push_back({QStringLiteral("%1년").arg(p), field, 11, groups[page]});
        }
        // The remark is selected without EmptyWhenZero, so it keeps its own name. Each page ends
        // up with ten fields (nine periods plus the remark), which fits one ten-row column.
        const QString remark = QStringLiteral("REMARK_%1").arg(kind);
        d.Fields.push_back(
            {page == 0 ? QStringLiteral("면강우량") : QStringLiteral("홍수량"), remark, page});
        // Each group spans 9×11+18 = 117 mm; together with the 38 mm of point columns the report
        // is 272 mm wide, which needs no scaling.
        d.ReportColumns.push_back({QStringLiteral("비고"), remark, 18, groups[page]});
        ++page;
    }
    return d;
}

THydrologyDecl PlanPerStation()
{
    THydrologyDecl d;
    d.Name = QStringLiteral("frmVN3_1");
    d.Caption = QStringLiteral("측점별 하천제원");
    d.Sql = PlanSql();
    d.Columns = StationColumns();
    // Stations adds the location button, which searches with the row's BON and BU_B.
    d.Stations = true;
    const std::pair<const char *, const char *> fields[] = {
        {"구간 거리", "L_DIST"},    {"최심하상고", "BOTTOM_H1"}, {"평형하상고", "M_H1"},
        {"현 하 폭", "WIDTH1"},     {"계획 하폭", "C_WIDTH1"},   {"좌안제방고", "L_BANK_H"},
        {"우안제방고", "R_BANK_H"}, {"일제관측수위", "SAME_H1"}, {"계획홍수위", "C_EL1"},
        {"계획홍수량", "C_FLOOD1"}};
    // The ten fields fill exactly one ten-row column beside the grid.
    for (const auto &[caption, field] : fields)
        d.Fields.push_back({QString::fromUtf8(caption), QString::fromLatin1(field)});
    d.ReportName = QStringLiteral("frmQR_VN3_1");
    d.ReportTitle = QStringLiteral("측 점 별 하 천 제 원");
    const std::pair<const char *, const char *> report[] = {
        {"측점본번", "BON"},         {"측점부번", "BU"},          {"구간거리", "L_DIST"},
        {"누가거리", "SUM_DIST"},    {"최심하상고", "BOTTOM_H1"}, {"평형하상고", "M_H1"},
        {"일제관측수위", "SAME_H1"}, {"계획홍수량", "C_FLOOD1"},  {"현하폭", "WIDTH1"},
        {"계획하폭", "C_WIDTH1"},    {"좌안제방고", "L_BANK_H"},  {"우안제방고", "R_BANK_H"},
        {"계획홍수위", "C_EL1"}};
    // Thirteen columns of 21 mm make 273 mm, just inside the 277 mm page width.
    for (const auto &[caption, field] : report)
        d.ReportColumns.push_back({QString::fromUtf8(caption), QString::fromLatin1(field), 21});
    return d;
}

THydrologyDecl FloodPerStation()
{
    THydrologyDecl d;
    d.Name = QStringLiteral("frmVN3_2");
    d.Caption = QStringLiteral("측점별 홍수위");
    d.Sql = PlanSql();
    d.Columns = StationColumns();
    d.Stations = true;
    d.PageNames = {QStringLiteral("tshtPre"), QStringLiteral("tshtAfter")};
    d.Pages = {QStringLiteral("개수전홍수위(m)"), QStringLiteral("개수후홍수위(m)")};
    d.ReportName = QStringLiteral("frmQR_VN3_2");
    d.ReportTitle = QStringLiteral("측 점 별 홍 수 위");
    d.ReportColumns = {{QStringLiteral("본번"), QStringLiteral("BON"), 10},
                       {QStringLiteral("부번"), QStringLiteral("BU"), 9},
                       {QStringLiteral("구간거리"), QStringLiteral("L_DIST"), 13},
                       {QStringLiteral("누가거리"), QStringLiteral("SUM_DIST"), 13}};
    const QString groups[] = {QStringLiteral("빈도별 개수전 홍수위(m)"),
                              QStringLiteral("빈도별 개수후 홍수위(m)")};
    int page = 0;
    // Before-improvement (B) levels go on page 0 and after-improvement (A) levels on page 1. Each
    // page takes nine periods and one remark.
    for (const char *kind : {"B", "A"}) {
        for (const char *p : Periods) {
            const QString field = QStringLiteral("%1_%2EL1").arg(kind, p);
            d.Fields.push_back({QStringLiteral("%1년").arg(p), field, page});
            d.ReportColumns.push_back({QStringLiteral("%1년").arg(p), field, 10.5, groups[page]});
        }
        // page+1 selects REMARK1 for page 0 and REMARK2 for page 1, which are the plain remark
        // columns of PlanSql.
        const QString remark = QStringLiteral("REMARK%1").arg(page + 1);
        d.Fields.push_back({QStringLiteral("비고"), remark, page});
        d.ReportColumns.push_back({QStringLiteral("비고"), remark, 14, groups[page]});
        ++page;
    }
    // These two fields have no page index, so they stand beside the grid. The report width is
    // 45+2×(9×10.5+14) = 262 mm.
    d.Fields.push_back({QStringLiteral("측점본번"), QStringLiteral("BON")});
    d.Fields.push_back({QStringLiteral("측점부번"), QStringLiteral("BU")});
    return d;
}

}  // namespace

// Each registered factory builds a fresh declaration and a new view whenever its window is opened.
USTRAVI_REGISTER_WINDOW("frmVN1",
                        [](TWorkContext &c) -> QWidget * { return new THydrologyView(c, Basin()); })
USTRAVI_REGISTER_WINDOW("frmVN2", [](TWorkContext &c) -> QWidget * {
    return new THydrologyView(c, Hydrology());
})
USTRAVI_REGISTER_WINDOW("frmVN3_1", [](TWorkContext &c) -> QWidget * {
    return new THydrologyView(c, PlanPerStation());
})
USTRAVI_REGISTER_WINDOW("frmVN3_2", [](TWorkContext &c) -> QWidget * {
    return new THydrologyView(c, FloodPerStation());
})
