/*
 * Measures how much of each cadastral parcel an area covers and turns the results into grid text.
 * ComputeOverlay walks the parcels the area meets, measures each with AreaInside, labels it with
 * ParcelText and adds totals; OverlayGridRows then formats rows through AreaText and ShareText,
 * both rounding halves to even.
 */
#include "app/registers/analyses/CadastralOverlay.h"

#include <cmath>
#include <memory>

#include "app/registers/analyses/StructureTally.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/spatial/VyBoxClip.h"

namespace {

QString WithoutLeadingZeros(const QString &Text)
{
    QString t = Text.trimmed();
    int i = 0;
    while (i < t.size() - 1 && t.at(i) == QLatin1Char('0')) ++i;
    return t.mid(i);
}

QString Grouped(double Whole)
{
    const bool negative = Whole < 0;
    QString digits = QString::number(std::fabs(Whole), 'f', 0);
    // Commas go in from the right every three digits: 1234567 gives 1,234,567, and -1234 gives
    // -1,234.
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}

// Areas with fewer vertices are intersected whole.
constexpr int kWindowFrom = 64;

}  // namespace

double AreaInside(TVyBaseGIS &Map, TVyEntity &Shape, TVyEntity &Area)
{
    const TVyVector &ring = Area.DrawPoints();
    std::unique_ptr<TVyPolygon> part;
    // Clipping needs a one-part area of at least kWindowFrom vertices, a closed shape and an
    // untransformed area; otherwise the full area is intersected.
    if (ring.PartCount() == 1 && ring.Count() >= kWindowFrom && Shape.IsClosed() &&
        !Area.HasTransform()) {
        Shape.UpdateExtension();
        const TVyRect e = Shape.Extent();
        // The margin is 1% of the shape's larger side plus 0.01, so a 200 by 100 shape gets 2.01
        // on each side.
        const double m = 0.01 * std::max(e.X2 - e.X1, e.Y2 - e.Y1) + 0.01;
        TVyPolygon window(4, true);
        window.Points().AddPoints(
            ClipRingToBox(ring.ToArray(), {e.X1 - m, e.Y1 - m, e.X2 + m, e.Y2 + m}));
        window.UpdateExtension();
        part = Map.PolygonIntersect(Shape, window);
    } else {
        part = Map.PolygonIntersect(Shape, Area);
    }
    return part ? part->Area() : NAN;
}

double RoundHalfEven(double Value)
{
    // 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2; other values round normally.
    if (std::fabs(Value - std::trunc(Value)) == 0.5) return 2.0 * std::round(Value / 2.0);
    return std::round(Value);
}

QString ParcelText(const QString &MainNumber, const QString &SubNumber, const QString &SanCode)
{
    if (MainNumber.trimmed().isEmpty()) return {};
    QString text = WithoutLeadingZeros(MainNumber);
    const QString sub = WithoutLeadingZeros(SubNumber);
    // Main "0012", sub "003" and SAN_CODE "M01" give "산12-3"; a sub of "0" or empty adds no dash.
    if (!sub.isEmpty() && sub != QStringLiteral("0")) text += QLatin1Char('-') + sub;
    if (SanCode.trimmed().toUpper() == QStringLiteral("M01")) text = QStringLiteral("산") + text;
    return text;
}

TOverlayResult ComputeOverlay(TVyBaseGIS &Map, TVyEntity &Area, const QString &ParcelLayer,
                              const std::function<void(int, int)> &Progress)
{
    TOverlayResult result;
    TVyBaseLayer *layer = Map.Layers() ? Map.Layers()->LayerByName(ParcelLayer) : nullptr;
    if (!layer) throw EVyError(SLayerNameNotFound);
    const std::vector<int32_t> met = RecordsMeeting(Map, Area, ParcelLayer);
    int done = 0;
    for (int32_t recno : met) {
        const auto advance = [&] {
            ++done;
            // Progress counts skipped parcels too.
            if (Progress) Progress(done, int(met.size()));
        };
        std::unique_ptr<TVyEntity> parcel = layer->LoadEntityWithRecno(recno);
        if (!parcel) {
            ++result.Skipped;
            advance();
            continue;
        }
        double inside = NAN;
        try {
            inside = AreaInside(Map, *parcel, Area);
        } catch (const EVyError &e) {
            result.Error = QString::fromUtf8(e.what());
            // An intersection error returns at once with the rows and totals so far and no further
            // progress call.
            return result;
        }
        const double whole = parcel->Area();
        if (!std::isfinite(whole) || !std::isfinite(inside)) {
            ++result.Skipped;
            advance();
            continue;
        }
        TOverlayRow row;
        row.Parcel = ParcelText(LayerText(*layer, recno, QStringLiteral("BON_BUN")),
                                LayerText(*layer, recno, QStringLiteral("BU_BUN")),
                                LayerText(*layer, recno, QStringLiteral("SAN_CODE")));
        row.Whole = whole;
        row.Part = inside;
        row.Recno = recno;
        result.Rows.push_back(row);
        result.TotalWhole += whole;
        result.TotalPart += inside;
        advance();
    }
    return result;
}

QString AreaText(double Value)
{
    const double r = RoundHalfEven(Value);
    // Values rounding to 0, such as 0.4 or 0.5, show as empty; 1234.5 shows as 1,234.
    if (r == 0) return {};
    return Grouped(r);
}

QString ShareText(double Part, double Whole)
{
    if (Whole == 0 || !std::isfinite(Whole)) return QStringLiteral("0");
    // 25 of 200 is 12.5 percent and shows as 12.
    return QString::number(RoundHalfEven(Part / Whole * 100.0), 'f', 0);
}

std::vector<QStringList> OverlayGridRows(const TOverlayResult &Result)
{
    std::vector<QStringList> rows;
    for (const TOverlayRow &r : Result.Rows)
        rows.push_back({r.Parcel, AreaText(r.Whole), AreaText(r.Part), ShareText(r.Part, r.Whole)});
    // The total row needs a measured row and no error; otherwise a blank row takes its place.
    if (Result.Rows.empty() || !Result.Error.isEmpty())
        rows.push_back({QString(), QString(), QString(), QString()});
    else
        rows.push_back({QStringLiteral("합계"), AreaText(Result.TotalWhole),
                        AreaText(Result.TotalPart), QString()});
    return rows;
}
