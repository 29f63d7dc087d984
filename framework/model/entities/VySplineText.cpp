/*
 * Implements text laid along a spline: the control points and sampled curve come from the spline
 * base, and this class adds the text (stored as CP949 bytes), a font tool, character spacing and
 * byte flags for TrueType, fit-to-length, along-points and show-spline. Draw picks the path (the
 * control points or the sampled curve), then the vector-font or TrueType routine; both draw the
 * curve first through DrawCurve, whose result decides whether text follows. Picking adds, to the
 * spline's own hit test, a band one font height to each side of every control-polygon segment. The
 * record appends the text, font, spacing and flags after the spline fields.
 */
#include "framework/model/entities/VySplineText.h"

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/core/VyScopeExit.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyFontFaces.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyScriptFormat.h"
#include "framework/model/system/VyPreferences.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace {
// Characters beyond this many are not laid out (a stored text can be long).
constexpr int kMaxPlacedCharacters = 4096;
}  // namespace

TVySplineText::TVySplineText(int nPoints, bool canGrow) : TVySpline(nPoints, canGrow)
{
    // Qualified, so this class's Initialize runs and sets the text defaults.
    TVySplineText::Initialize();
}

// Starts from five growable points, then applies the font and text.
TVySplineText::TVySplineText(bool useTrueType, const QString &text) : TVySplineText(5, true)
{
    const TVyPreferences &prefs = GlobalPreferences();
    // The default font depends on the text kind.
    FontTool()->Assign(useTrueType ? prefs.DefaultTTFont : prefs.DefaultFont);
    FTrueType = useTrueType ? 1 : 0;
    SetText(text);
    UpdateExtension();
}

TVySplineText::~TVySplineText() = default;

TVyFontTool *TVySplineText::FontTool()
{
    // The font tool is created on first use, so callers always get one.
    if (!FFont) FFont = std::make_unique<TVyFontTool>();
    return FFont.get();
}

void TVySplineText::Initialize()
{
    TVySpline::Initialize();
    FText.clear();
    FFont = std::make_unique<TVyFontTool>();
    // Defaults: spacing 0.1, text fitted to the curve's length, drawn along the curve, with the
    // curve shown.
    FInterCharSpacing = 0.1;
    FFittedToLen = 1;
    FAlongPoints = 0;
    FShowSpline = 1;
}

QString TVySplineText::Text() const
{
    return Cp949ToString(FText);
}

void TVySplineText::SetText(const QString &text)
{
    // The text is kept as CP949 bytes; Text decodes them back.
    FText = StringToCp949(text);
}

// ---------------------------------------------------------------- record

void TVySplineText::SaveToStream(TVyStream &s)
{
    // Field order must match LoadFromStream exactly.
    TVySpline::SaveToStream(s);
    WriteRawStrToStream(FText, s);
    FontTool()->SaveToStream(s);
    s.WriteDouble(FInterCharSpacing);
    s.WriteByte(FTrueType);
    s.WriteByte(FFittedToLen);
    s.WriteByte(FAlongPoints);
    s.WriteByte(FShowSpline);
    SetStoredSize(StorageSize());
}

void TVySplineText::LoadFromStream(TVyStream &s)
{
    // Reads the spline fields first, then this class's fields in the order SaveToStream wrote
    // them.
    TVySpline::LoadFromStream(s);
    FText = ReadRawStrFromStream(s);
    FontTool()->LoadFromStream(s);
    FInterCharSpacing = s.ReadDouble();
    FTrueType = s.ReadByte();
    FFittedToLen = s.ReadByte();
    FAlongPoints = s.ReadByte();
    FShowSpline = s.ReadByte();
    SetStoredSize(StorageSize());
}

int TVySplineText::StorageSize()
{
    // Polyline size plus the font name's CP949 length plus the text's byte length.
    return TVyPolyLine::StorageSize() + int(StringToCp949(FontTool()->Name).size()) +
           int(FText.size());
}

void TVySplineText::UpdateExtension()
{
    // The control points through the pending matrix: neither the curve nor
    // the text widens it.
    TVyEntity::UpdateExtension();
}

QString TVySplineText::AsString()
{
    // The TrueType flag is written as a boolean name and the text is quoted with inner quotes
    // doubled.
    return QStringLiteral("SplineText %1,\"%2\",%3")
        .arg(QLatin1String(BooleanNames[FTrueType ? 1 : 0]), ScriptQuoted(Text()),
             Points().AsString());
}

// ---------------------------------------------------------------- picking

int TVySplineText::PointCode(const TVyPoint &point, double &distance, bool useDrawPoints,
                             bool testInside, double aperture, int &pickedIndex) const
{
    const int code =
        TVySpline::PointCode(point, distance, useDrawPoints, testInside, aperture, pickedIndex);
    // A hit inside the curve or better wins without testing the bands.
    if (code >= pcInside) return code;
    const TVyVector &pts = Points();
    // No bands without a segment or a font.
    if (pts.Count() < 2 || !FFont) return code;
    // A band of one font height on each side of every control-polygon
    // segment, reaching one font height beyond its ends.
    const double h = std::fabs(FFont->Height);
    for (int i = 0; i + 1 < pts.Count(); ++i) {
        const TVyPoint r = pts.GetPoint(i), s = pts.GetPoint(i + 1);
        const TVyPoint m{(r.X + s.X) / 2, (r.Y + s.Y) / 2};
        double d = Dist2D(m, r);
        // A zero-length segment uses the font height as its half-length.
        if (d == 0) d = h;
        if (!(d > 0) || !std::isfinite(d)) continue;
        // Scaling about the midpoint by h / d + 1 pushes each end h further out: d = 5 and h = 2
        // give f = 1.4, so the ends move from 5 to 7 away from m.
        const double f = h / d + 1;
        const TVyMatrix grow = ScaleMatrix2D(f, f, m);
        const TVyPoint r2 = TransformPoint2D(r, grow), s2 = TransformPoint2D(s, grow);
        const double quarter = std::numbers::pi / 2;
        TVyPolygon band(5, true);
        {
            // Notifications are suspended while the band's points are added.
            const TVyNotifySuspension quiet(band.Points());
            // r2 lies h beyond r, so turning it by a quarter turn each way about r gives points h
            // to either side of r; the same is done at s.
            band.Points().AddPoint(TransformPoint2D(r2, RotateMatrix2D(-quarter, r)));
            band.Points().AddPoint(TransformPoint2D(r2, RotateMatrix2D(quarter, r)));
            band.Points().AddPoint(TransformPoint2D(s2, RotateMatrix2D(-quarter, s)));
            band.Points().AddPoint(TransformPoint2D(s2, RotateMatrix2D(quarter, s)));
            band.Points().AddPoint(band.Points().GetPoint(0));
        }
        // The band needs its extension before PointCode can test it.
        band.UpdateExtension();
        int picked = pcNothing;
        double bandDistance = 0;
        const int c = band.PointCode(point, bandDistance, false, true, aperture, picked);
        // The first band that is hit gives the result.
        if (c >= pcInside) {
            distance = bandDistance;
            pickedIndex = picked;
            return c;
        }
    }
    return code;
}

// ---------------------------------------------------------------- drawing

std::vector<TVySplineText::TCharPlace>
TVySplineText::PlaceCharacters(const TVyVector &path, const TDoubleArray *widths) const
{
    std::vector<TCharPlace> out;
    const QString text = Text();
    // At most kMaxPlacedCharacters characters are placed.
    const int n = std::min<int>(int(text.size()), kMaxPlacedCharacters);
    if (n == 0 || path.Count() < 2) return out;
    TVyVector points(n + 1);
    points.CanGrow = true;
    TVyIntegerList indices;
    // Divide fills points along the path for the n characters, using widths when given, and
    // indices with a point index per character.
    points.Divide(path, n, widths, &indices);
    if (points.Count() < 2) return out;
    const int last = points.Count() - 1;
    // Characters beyond the path's end sit at its last point.
    while (indices.Count() < n) indices.Add(last);
    for (int k = 0; k < n; ++k) {
        const int i = std::clamp<int>(indices[k], 0, last);
        // The last point takes the angle of the segment before it, so b always exists.
        const int a = i == last ? i - 1 : i;
        const int b = a + 1;
        out.push_back({points.GetPoint(a), Angle2D(points.GetPoint(a), points.GetPoint(b))});
    }
    return out;
}

bool TVySplineText::DrawCurve(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                              TVyDrawMode mode, const QRegion *clipRegion)
{
    // The curve is drawn when it is shown, or always in rubber-band and selection modes.
    if (FShowSpline || mode == dmRubberPen || mode == dmSelection) {
        // The selection shows the curve with a visible pen for this drawing
        // only; the stored pen is left as it is.
        const TVyPenTool kept = *PenTool();
        // The pen is restored on leaving, even when drawing throws.
        const TVyScopeExit restore([&] { *PenTool() = kept; });
        if (mode == dmSelection) PenTool()->Style = 1;
        TVySpline::Draw(grapher, canvas, clip, mode, clipRegion);
    }
    // Text follows only outside rubber-band and selection drawing.
    return mode != dmRubberPen && mode != dmSelection;
}

void TVySplineText::DrawVectorFont(const TVyVector &path, TVyGrapher &grapher, QPainter &canvas,
                                   const TVyRect &clip, TVyDrawMode mode, const QRegion *clipRegion)
{
    if (!DrawCurve(grapher, canvas, clip, mode, clipRegion)) return;
    if (!GlobalPreferences().ShowTexts || path.Count() == 0) return;
    const TVyFontTool &f = *FontTool();
    // The vector text starts at the path's first point with the font height turned into world
    // units.
    TVyFittedVectorText text(path.GetPoint(0), Text(), grapher.SizeToWorld(f.Height), -1, 0);
    text.SetFontName(f.Name);
    text.SetColor(f.Color);
    text.SetCharSpacing(FInterCharSpacing);
    text.DrawAlongPath(path, FFittedToLen != 0, grapher, canvas, clip, mode, clipRegion);
}

void TVySplineText::DrawTrueType(const TVyVector &path, TVyGrapher &grapher, QPainter &canvas,
                                 const TVyRect &clip, TVyDrawMode mode, const QRegion *clipRegion)
{
    const TVyFontTool &f = *FontTool();
    // A height in points is turned into world units for this drawing only.
    const double height =
        f.Height < 0 ? grapher.PointsToWorld(std::trunc(std::fabs(f.Height))) : f.Height;
    const int px = std::abs(grapher.WorldDistToScreenY(height));
    // At two pixels or less neither curve nor text is drawn.
    if (px <= 2) return;
    if (!DrawCurve(grapher, canvas, clip, mode, clipRegion)) return;
    // Fonts need a GUI application.
    if (!GlobalPreferences().ShowTexts || !qGuiApp) return;

    QFont font = VyMakeFont(f.Name.isEmpty() ? QStringLiteral("Arial") : f.Name, f.Style,
                            std::min(px, 2048));
    if (!GlobalPreferences().AntialiasTrueType) font.setStyleStrategy(QFont::NoAntialias);
    const QString text = Text();
    TDoubleArray widths;
    // When fitted, no widths are passed and the characters spread over the path; otherwise each
    // advance is turned into world units and widened by the spacing, so 10 pixels at spacing 0.1
    // give 11 pixels' worth.
    if (!FFittedToLen) {
        const QFontMetrics fm(font);
        for (const QChar c : text)
            widths.push_back(grapher.ScreenDistToWorldX(fm.horizontalAdvance(c)) *
                             (1 + FInterCharSpacing));
    }
    const std::vector<TCharPlace> places = PlaceCharacters(path, FFittedToLen ? nullptr : &widths);
    // Places lie in untransformed coordinates, so the pending matrix is applied to each position.
    const TVyMatrix m = GetTransformMatrix();
    canvas.save();
    canvas.setFont(font);
    canvas.setPen(VyToQColor(f.Color));
    canvas.setBackgroundMode(Qt::TransparentMode);
    for (size_t k = 0; k < places.size(); ++k) {
        // The angle is rounded to tenths of a degree: pi/4 gives 450, drawn as a -45 degree
        // rotation because screen Y points down.
        const double tenths = std::nearbyint(places[k].Angle * 1800 / std::numbers::pi);
        const TPoint at = grapher.WorldToScreen(TransformPoint2D(places[k].At, m));
        canvas.save();
        canvas.translate(at.X, at.Y);
        if (tenths != 0) canvas.rotate(-tenths / 10);
        // Each character is drawn separately at its own place; places never outnumber the text's
        // characters.
        canvas.drawText(QPointF(0, 0), QString(text[qsizetype(k)]));
        canvas.restore();
    }
    canvas.restore();
}

void TVySplineText::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                         TVyDrawMode mode, const QRegion *clipRegion)
{
    if (Points().Count() == 0) return;
    TVyVector path(1);
    path.CanGrow = true;
    // The path is copied, so drawing works on a vector of its own.
    path.Assign(FAlongPoints ? Points() : DrawPoints());
    if (FTrueType)
        DrawTrueType(path, grapher, canvas, clip, mode, clipRegion);
    else
        DrawVectorFont(path, grapher, canvas, clip, mode, clipRegion);
}
