/*
 * TVyNone stores only its ID and reports a stored size of zero. TVyPointEntity writes a fixed
 * 24-byte record (ID 4, X 8, Y 8, colour 4) and, on load, rebuilds its one point with events off
 * before refreshing its extent. The dot's radius comes from the grapher's vertical DPI, so it
 * keeps one screen size at any map scale.
 */
#include "framework/model/entities/VyPointEntities.h"

#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/entities/VyScriptFormat.h"
#include "framework/model/system/VyPreferences.h"

#include <QPainter>

// ---------------------------------------------------------------- none

TVyNone::TVyNone(int nPoints, bool canGrow) : TVyEntity(nPoints, canGrow)
{
    // Overrides the canGrow argument: the placeholder's point list stays fixed whatever the caller
    // asks.
    Points().CanGrow = false;
}

void TVyNone::SaveToStream(TVyStream &s)
{
    s.WriteInt32(ID());
    SetStoredSize(0);
}

void TVyNone::LoadFromStream(TVyStream &s)
{
    SetID(s.ReadInt32());
    SetStoredSize(0);
}

// ---------------------------------------------------------------- point

TVyPointEntity::TVyPointEntity(int nPoints, bool canGrow) : TVyEntity(nPoints, canGrow) {}

TVyPointEntity::TVyPointEntity(const TVyPoint &point, TColor color) : TVyEntity(1, false)
{
    FColor = color;
    AddPoints({point}, false);
}

int TVyPointEntity::MarkerRadius(const TVyGrapher &grapher)
{
    const TVyPreferences &p = GlobalPreferences();
    // A zero or negative divisor falls back to 48. The division is on integers, so at 96 dpi the
    // radius is 96 / 48 = 2 plus PointMarkerExtra pixels.
    const int divisor = p.PointMarkerDivisor > 0 ? p.PointMarkerDivisor : 48;
    return grapher.DpiY() / divisor + p.PointMarkerExtra;
}

void TVyPointEntity::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                          TVyDrawMode mode, const QRegion *)
{
    if (Points().Count() < 1) return;
    const TVyPoint p = TransformPoint2D(Points().GetPoint(0), GetTransformMatrix());
    // Only the centre is tested, so a dot whose centre lies just outside clip is skipped even if
    // its circle reaches into it.
    if (!PointInRect2D(p, clip)) return;
    const int r = MarkerRadius(grapher);
    const TPoint d = grapher.WorldToScreen(p);
    const QRect circle(d.X - r, d.Y - r, 2 * r, 2 * r);
    QPen pen = canvas.pen();
    if (mode == dmRubberPen || mode == dmSelection) {
        pen.setColor(VyToQColor(GlobalPreferences().SelectionPen.Color));
        canvas.setPen(pen);
        canvas.drawEllipse(circle);
    }
    pen.setColor(VyToQColor(FColor));
    canvas.setPen(pen);
    canvas.drawEllipse(circle);
}

void TVyPointEntity::SaveToStream(TVyStream &s)
{
    s.WriteInt32(ID());
    // An empty list writes the origin so the record keeps its fixed size.
    const TVyPoint p = Points().Count() > 0 ? Points().GetPoint(0) : TVyPoint{0, 0};
    s.WriteDouble(p.X);
    s.WriteDouble(p.Y);
    s.WriteInt32(FColor);
    SetStoredSize(StorageSize());
}

void TVyPointEntity::LoadFromStream(TVyStream &s)
{
    // Asks for the whole record before the point list is cleared.
    s.CheckAvailable(RecordSize);
    TVyVector &pts = Points();
    pts.DisableEvents = true;
    pts.Clear();
    SetID(s.ReadInt32());
    const double x = s.ReadDouble();
    const double y = s.ReadDouble();
    FColor = s.ReadInt32();
    // Growth is opened for this one point only, and events stay off until it is in; the extent is
    // then recomputed once.
    pts.CanGrow = true;
    pts.AddPoint({x, y});
    pts.CanGrow = false;
    pts.DisableEvents = false;
    UpdateExtension();
    SetStoredSize(StorageSize());
}

QString TVyPointEntity::AttribsAsString()
{
    return QStringLiteral("Pen %1,$%2,%3,%4")
        .arg(1)
        .arg(ScriptHex(uint32_t(FColor)))
        .arg(ScriptReal(0))
        .arg(QLatin1String(BooleanNames[0]));
}

QString TVyPointEntity::AsString()
{
    return QStringLiteral("Point %1").arg(Points().AsString());
}
