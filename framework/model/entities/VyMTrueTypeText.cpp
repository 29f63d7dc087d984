/*
 * Implements a TrueType text laid out in a box whose five stored points are derived from point 0,
 * the box width and height, and the font angle. BuildBox is the one place those points are laid
 * out, and UpdateExtension always runs it before the entity extent is recomputed. Any change to
 * width, height, angle or base point therefore reaches the outline through UpdateExtension. After
 * editing or a transform, UpdateLayout and ApplyTransform read the box fields and the angle back
 * from the points. Records add the two alignments and the box size after the text fields; drawing
 * splits the text at its line breaks and draws each line from the box's base corner.
 */
#include "framework/model/entities/VyMTrueTypeText.h"

#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/core/VyScopeExit.h"
#include "framework/model/entities/VyBoxHandles.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/entities/VyScriptFormat.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/core/VyVector.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <cmath>
#include <numbers>

TVyMTrueTypeText::TVyMTrueTypeText(int nPoints, bool canGrow) : TVyTrueTypeText(nPoints, canGrow) {}

TVyMTrueTypeText::TVyMTrueTypeText(const TVyPoint &basePoint, const QString &text, double boxWidth,
                                   double boxHeight, double height, double angle)
    : TVyMTrueTypeText(5, true)
{
    TVyFontTool &f = *FontTool();
    f.Name = GlobalPreferences().DefaultTTFont.Name;
    f.Height = height;
    f.Angle = float(angle);
    SetText(text);
    FBoxWidth = boxWidth;
    FBoxHeight = boxHeight;
    // The point slots are ensured before PutPoint(0), and the suspension keeps that write from
    // firing an update before BuildBox has laid out the other four corners.
    EnsureFivePoints();
    {
        const TVyNotifySuspension quiet(Points());
        Points().PutPoint(0, basePoint);
    }
    BuildBox();
    UpdateExtension();
}

void TVyMTrueTypeText::SetBoxWidth(double value)
{
    FBoxWidth = value;
    // While the points' events are off, as during a batch change or a load, the extent is left to
    // the code that turns them back on.
    if (!Points().DisableEvents) UpdateExtension();
}

void TVyMTrueTypeText::SetBoxHeight(double value)
{
    FBoxHeight = value;
    if (!Points().DisableEvents) UpdateExtension();
}

void TVyMTrueTypeText::BuildBox()
{
    EnsureFivePoints();
    TVyVector &pts = Points();
    const TVyNotifySuspension quiet(pts);
    const TVyPoint p = pts.GetPoint(0);
    const double angle = FontTool()->Angle;
    const TVyMatrix r = RotateMatrix2D(angle, p);
    // Corners run base, down by the height, far corner, right by the width, then back to the base,
    // so the outline is a closed ring of five; base (0,0), width 4, height 2 gives
    // (0,0),(0,-2),(4,-2),(4,0),(0,0) before turning.
    const TVyPoint box[5] = {
        p, {p.X, p.Y - FBoxHeight}, {p.X + FBoxWidth, p.Y - FBoxHeight}, {p.X + FBoxWidth, p.Y}, p};
    // The base point stays exactly where it is; the other corners turn.
    for (int i = 0; i < 5; ++i)
        pts.PutPoint(i, angle != 0 && i % 4 != 0 ? TransformPoint2D(box[i], r) : box[i]);
}

void TVyMTrueTypeText::UpdateExtension()
{
    BuildBox();
    TVyEntity::UpdateExtension();
}

// ---------------------------------------------------------------- record

void TVyMTrueTypeText::SaveToStream(TVyStream &s)
{
    // An entity without points is saved as it is; otherwise the five box points are ensured first.
    if (Points().Count() > 0) EnsureFivePoints();
    SaveTextFields(s);
    s.WriteByte(FHorzAlign);
    s.WriteByte(FVertAlign);
    s.WriteDouble(FBoxWidth);
    s.WriteDouble(FBoxHeight);
    SetStoredSize(StorageSize());
}

void TVyMTrueTypeText::LoadFromStream(TVyStream &s)
{
    {
        const TVyNotifySuspension quiet(Points());
        // BindPoints runs as this scope ends, whether the read finished, stopped at a short record
        // or left with another error, and always before FinishLoad.
        const TVyScopeExit rebind([this] { BindPoints(); });
        try {
            LoadTextFields(s);
            FHorzAlign = s.ReadByte();
            FVertAlign = s.ReadByte();
            FBoxWidth = s.ReadDouble();
            FBoxHeight = s.ReadDouble();
        } catch (const EVyStreamError &) {
            // A short record leaves the fields it did not reach as they were.
        }
    }
    FinishLoad();
}

// ---------------------------------------------------------------- script

QString TVyMTrueTypeText::AsString()
{
    const TVyPoint p = GetBasePoint();
    // The font height and angle follow the box, as the script reader reads
    // them back.
    const TVyFontTool &f = *FontTool();
    // Arguments in order: base X and Y, quoted text, horizontal and vertical alignment, box width
    // and height, font height, and the angle turned from radians to degrees.
    return QStringLiteral("MTrueTypeText (%1,%2),\"%3\",%4,%5,%6,%7,%8,%9")
        .arg(ScriptReal(p.X), ScriptReal(p.Y), ScriptQuoted(Text()))
        .arg(int(FHorzAlign))
        .arg(int(FVertAlign))
        .arg(ScriptReal(FBoxWidth), ScriptReal(FBoxHeight), ScriptReal(f.Height),
             ScriptReal(double(f.Angle) * 180 / std::numbers::pi));
}

// ---------------------------------------------------------------- editing

void TVyMTrueTypeText::UpdateControlPoint(int index, const TVyPoint &n, TVyGrapher *grapher)
{
    // Only the points change here; UpdateLayout takes the box from them.
    if (index < 0 || index > 9) return;
    // ReshapeStoredBoxOutline changes the stored points in place, taking control handles 8 and 9
    // as extra inputs; indexes outside 0..9 were already ignored above.
    const std::unique_ptr<TVyVector> handles = GetControlPoints(grapher);
    TVyBoxOutline o;
    if (!ReshapeStoredBoxOutline(Points(), o, index, n, handles->GetPoint(8), handles->GetPoint(9)))
        return;
}

void TVyMTrueTypeText::UpdateLayout(TVyGrapher *)
{
    // Fewer than five points means there is no box yet, so the fields are left alone.
    if (Points().Count() < 5) return;
    const TVyVector &pts = Points();
    // Height is the length of edge 0–1, width the length of edge 1–2, and the angle is that edge's
    // direction; points (0,0),(0,-2),(4,-2) give height 2, width 4 and angle 0.
    FBoxHeight = Dist2D(pts.GetPoint(0), pts.GetPoint(1));
    FBoxWidth = Dist2D(pts.GetPoint(1), pts.GetPoint(2));
    FontTool()->Angle = float(Angle2D(pts.GetPoint(1), pts.GetPoint(2)));
    UpdateExtension();
}

void TVyMTrueTypeText::ApplyTransform()
{
    // The box is rebuilt first so all five points match the current fields before the pending
    // transform moves them.
    BuildBox();
    const TVyMatrix m = GetTransformMatrix();
    TVyVector &pts = Points();
    {
        const TVyNotifySuspension quiet(pts);
        for (int i = 0; i < 5; ++i) pts.PutPoint(i, TransformPoint2D(pts.GetPoint(i), m));
    }
    // A scaling or turning transform thus ends up in the angle, width and height, and
    // ResetTransform drops the matrix so it is not applied again on top.
    FontTool()->Angle = float(Angle2D(pts.GetPoint(0), pts.GetPoint(3)));
    FBoxHeight = Dist2D(pts.GetPoint(0), pts.GetPoint(1));
    FBoxWidth = Dist2D(pts.GetPoint(0), pts.GetPoint(3));
    ResetTransform();
    UpdateExtension();
}

// ---------------------------------------------------------------- drawing

void TVyMTrueTypeText::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                            TVyDrawMode mode, const QRegion *clipRegion)
{
    const TVyPreferences &prefs = GlobalPreferences();
    // Texts can be hidden by the preferences; an entity with no points draws nothing.
    if (!prefs.ShowTexts || Points().Count() < 1) return;
    EnsureFivePoints();
    TVyFontTool &f = *FontTool();
    const TVyPoint p = Points().GetPoint(0);

    // In normal mode only, the shadow is drawn first as a temporary copy at the shadow offset,
    // with the same box, font and alignments but the shadow colour, so the text lies over it.
    if (Shadow() && mode == dmNormal) {
        const TVyPoint d = ShadowShift(grapher);
        TVyMTrueTypeText shadow({p.X + d.X, p.Y + d.Y}, Text(), FBoxWidth, FBoxHeight, f.Height,
                                f.Angle);
        shadow.FontTool()->Assign(f);
        shadow.FontTool()->Color = prefs.ShadowColor;
        shadow.SetHorzAlignment(FHorzAlign);
        shadow.SetVertAlignment(FVertAlign);
        shadow.Draw(grapher, canvas, clip, mode, clipRegion);
    }

    // hp is the font height in screen pixels; under a pending transform it is the vertical span of
    // a height-sized square mapped through the matrix, so a scaling transform changes the drawn
    // size.
    const double hw = grapher.SizeToWorld(f.Height);
    const TVyMatrix m = GetTransformMatrix();
    int hp;
    if (HasTransform()) {
        const TVyRect r = TransformBoundingBox({p.X, p.Y, p.X + hw, p.Y + hw}, m);
        hp = std::abs(grapher.WorldDistToScreenY(std::fabs(r.Y2 - r.Y1)));
    } else {
        hp = grapher.WorldDistToScreenY(hw);
    }
    const TPoint at = grapher.WorldToScreen(TransformPoint2D(p, m));
    // At two pixels or less only a single dot in the font colour marks the base point.
    if (hp <= 2) {
        canvas.save();
        canvas.setPen(VyToQColor(f.Color));
        canvas.drawPoint(at.X, at.Y);
        canvas.restore();
        return;
    }
    double angle = f.Angle;
    // Angles below 1e-6 are treated as zero, so a near-level text is drawn without rotation.
    if (std::fabs(angle) < 1e-6) angle = 0;
    if (mode == dmSelection) DrawBoxOutline(grapher, canvas, clip, mode, clipRegion);

    const QFont font = CanvasFont(hp);
    const QFontMetrics fm(font);
    // The layout rectangle is the unturned box; a turn is applied about the
    // base point afterwards.
    const TPoint q =
        grapher.WorldToScreen(TransformPoint2D({p.X + FBoxWidth, p.Y - FBoxHeight}, m));
    // width is the box's screen width from the base point to the far corner; lineX uses it for
    // centred (1) and right (2) lines, and any other value puts the line at the left edge.
    const double width = q.X - at.X;
    // Lines break at CR LF, CR or LF, so "a\r\nb" gives two lines.
    const QStringList lines = Text().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QPainterPath path;
    auto lineX = [&](const QString &line) {
        const double adv = fm.horizontalAdvance(line);
        switch (FHorzAlign) {
        case 1: return (width - adv) / 2;
        case 2: return width - adv;
        default: return 0.0;
        }
    };
    const double degrees = angle * 180 / std::numbers::pi;
    // Rubber-band drawing turns the lines into outline paths, each baseline one line spacing below
    // the last plus the ascent, and draws them as polygons turned about the base point.
    if (mode == dmRubberPen) {
        for (int i = 0; i < lines.size(); ++i)
            path.addText(QPointF(at.X + lineX(lines[i]), at.Y + i * fm.lineSpacing() + fm.ascent()),
                         font, lines[i]);
        DrawPathAsPolygons(path, grapher, canvas, clip, mode, clipRegion, angle,
                           TransformPoint2D(p, m), false);
        return;
    }
    canvas.save();
    canvas.setFont(font);
    canvas.setPen(VyToQColor(f.Color));
    // The origin moves to the base point and the canvas turns by the negated angle, so the lines
    // are laid out in unturned box coordinates.
    canvas.translate(at.X, at.Y);
    if (angle != 0) canvas.rotate(-degrees);
    for (int i = 0; i < lines.size(); ++i)
        canvas.drawText(QPointF(lineX(lines[i]), i * fm.lineSpacing() + fm.ascent()), lines[i]);
    canvas.restore();
}
