/*
 * Builds the printed parcel list. A first-page header draws ruled column heads from the kEdges
 * column edges, and a detail band prints the fields of ParcelRegisterFields, one per column. The
 * two functions must agree in order, since detail field i lands between kEdges[i] and kEdges[i+1].
 */
#include "app/registers/parcels/ParcelRegisterForm.h"

#include "app/registers/common/FormTable.h"

namespace {

// Column edges (mm from the left margin) of the nine printed columns.
const std::vector<double> kEdges = {0, 16, 36, 56, 72, 92, 106, 124, 170, 190};

}  // namespace

QStringList ParcelRegisterFields()
{
    // Order matters: position i is printed in column i of the form, and the same list is passed to
    // the preview. So 지목Code and 번지 come from the grid's lookup and computed fields.
    return {QStringLiteral("MAP_CODE"),  QStringLiteral("SGG_NAME"),   QStringLiteral("UMD_NAME"),
            QStringLiteral("D_NAME"),    QStringLiteral("번지"),       QStringLiteral("지목Code"),
            QStringLiteral("PART_AREA"), QStringLiteral("사용자주소"), QStringLiteral("OWNER")};
}

TVyReportForm ParcelRegisterForm()
{
    TVyReportForm f = RegisterForm(QStringLiteral("frmQR_BK4"), QStringLiteral("지번조서출력"),
                                   false, QMarginsF{10, 10, 10, 10});

    auto &h = f.AddBand(TVyBandKind::FirstPageHeader, 40);
    h.Text(0, 2, 190, 12, QStringLiteral("구역의 지번외 조서")).Size(18).Bold().Centred();
    h.Text(120, 16, 70, 6, QStringLiteral("[DATE] [TIME]")).Size(8).RightAligned();
    const double top = 24, mid = 32, bottom = 40;
    std::vector<double> inner;
    for (size_t i = 1; i + 1 < kEdges.size(); ++i) inner.push_back(kEdges[i]);
    h.Frame(0, top, 190, bottom - top);
    // Group heads span two rows. Inner lines strictly inside 16–92 or 124–190 start at mid, so 36,
    // 56, 72 and 170 divide only the lower row, while 16, 92, 106 and 124 run the full height.
    for (double x : inner) {
        const bool split = x > kEdges[1] && x < kEdges[5];  // under "하천소유지"
        const bool owner = x > kEdges[7] && x < kEdges[9];  // under "토 지 소 유 자"
        h.Line(x, split || owner ? mid : top, x, bottom);
    }
    h.Line(kEdges[1], mid, kEdges[5], mid);
    h.Line(kEdges[7], mid, kEdges[9], mid);
    h.Line(kEdges[1], top, kEdges[1], mid);
    h.Line(kEdges[5], top, kEdges[5], mid);
    h.Line(kEdges[6], top, kEdges[6], mid);
    h.Line(kEdges[7], top, kEdges[7], mid);
    const auto head = [&h](double x0, double x1, double y0, double y1, const QString &t) {
        h.Text(x0, y0, x1 - x0, y1 - y0, t).Size(9).Centred();
    };
    head(kEdges[0], kEdges[1], top, bottom, QStringLiteral("지적도번호"));
    head(kEdges[1], kEdges[5], top, mid, QStringLiteral("하천소유지"));
    head(kEdges[1], kEdges[2], mid, bottom, QStringLiteral("군"));
    head(kEdges[2], kEdges[3], mid, bottom, QStringLiteral("면"));
    head(kEdges[3], kEdges[4], mid, bottom, QStringLiteral("리"));
    head(kEdges[4], kEdges[5], mid, bottom, QStringLiteral("번   지"));
    head(kEdges[5], kEdges[6], top, bottom, QStringLiteral("지  목"));
    head(kEdges[6], kEdges[7], top, bottom, QStringLiteral("편입면적"));
    head(kEdges[7], kEdges[9], top, mid, QStringLiteral("토 지 소 유 자"));
    head(kEdges[7], kEdges[8], mid, bottom, QStringLiteral("주         소"));
    head(kEdges[8], kEdges[9], mid, bottom, QStringLiteral("성명"));

    auto &d = f.AddBand(TVyBandKind::Detail, 7);
    const QStringList fields = ParcelRegisterFields();
    for (int i = 0; i < fields.size(); ++i) {
        // Each field is inset by 1 mm on each side; column 0 prints at x 1 with width 14.
        const double x0 = kEdges[size_t(i)], x1 = kEdges[size_t(i) + 1];
        auto &item = d.Field(x0 + 1, 0, x1 - x0 - 2, 7, fields[i],
                             i == 6 ? QStringLiteral("#,##0.00") : QString())
                         .Size(8);
        // Column 6 (PART_AREA) is right aligned with two decimals. Column 7, the owner address,
        // keeps the default alignment, and the others are centred.
        if (i == 6)
            item.RightAligned();
        else if (i != 7)
            item.Centred();
        d.Line(x0, 0, x0, 7);
    }
    d.Line(190, 0, 190, 7);
    d.Line(0, 7, 190, 7);
    f.AddBand(TVyBandKind::LastPageFooter, 8);
    return f;
}
