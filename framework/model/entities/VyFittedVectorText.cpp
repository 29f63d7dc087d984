/*
 * Text whose glyphs are stretched to fill a rotated box of given height and width, optionally
 * framed, with a callout tip or a leader line to an anchor. Each setter stores a field and calls
 * UpdateExtension, which rebuilds the five corner points from base point, height, width and angle,
 * then widens the extent to the anchor when a frame is set. Draw saves pen and brush, draws the
 * frame and then the text line by line; DrawAlongPath instead places each glyph on a division of a
 * path. Handle edits reshape the stored box, and UpdateLayout and ApplyTransform read base,
 * height, width and angle back from the corners.
 */
#include "framework/model/entities/VyFittedVectorText.h"

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/core/VyScopeExit.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyEntityCanvas.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyBoxHandles.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyScriptFormat.h"
#include "framework/model/entities/VyVectorTextDraw.h"
#include "framework/model/spatial/VyPolygonClip.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/vectorfonts/VyVectorFonts.h"

#include <cmath>
#include <numbers>

namespace {
// Fill of the frame shadow drawn under each frame shape.
constexpr TColor kShadowColor = 0xC0C0C0;
// Operation code passed to PolygonClip when merging the frame box with the callout tip.
constexpr int kUnion = 3;

TVyPoint Mid(const TVyPoint &a, const TVyPoint &b)
{
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}

// Closed ring of five points, the first repeated at the end; any earlier points are removed.
void BoxVector(const TVyRect &r, TVyVector &v)
{
    v.Clear();
    v.AddPoints(
        TVyPointArray{{r.X1, r.Y1}, {r.X2, r.Y1}, {r.X2, r.Y2}, {r.X1, r.Y2}, {r.X1, r.Y1}});
}

// The crossing of segment a-b with segment c-d, when there is one.
bool Crossing(const TVyPoint &a, const TVyPoint &b, const TVyPoint &c, const TVyPoint &d,
              TVyPoint &at)
{
    const double rX = b.X - a.X, rY = b.Y - a.Y, sX = d.X - c.X, sY = d.Y - c.Y;
    const double den = rX * sY - rY * sX;
    // Parallel, collinear or zero-length segments give no single crossing and are rejected.
    if (std::fabs(den) < 1e-12) return false;
    // Parametric solve; e.g. a=(0,0), b=(2,0), c=(1,-1), d=(1,1): den=4, t=0.5, u=0.5, so the
    // crossing is (1,0).
    const double t = ((c.X - a.X) * sY - (c.Y - a.Y) * sX) / den;
    const double u = ((c.X - a.X) * rY - (c.Y - a.Y) * rX) / den;
    // Both ends are inclusive, so a crossing exactly at a segment end counts.
    if (t < 0 || t > 1 || u < 0 || u > 1) return false;
    at = {a.X + t * rX, a.Y + t * rY};
    return true;
}
}  // namespace

// At least five points, because the box is stored as a closed five-point ring.
TVyFittedVectorText::TVyFittedVectorText(int nPoints, bool canGrow)
    : TVyClosedEntity(nPoints < 5 ? 5 : nPoints, canGrow)
{
    TVyFittedVectorText::Initialize();
}

TVyFittedVectorText::TVyFittedVectorText(const TVyPoint &basePoint, const QString &text,
                                         double height, double width, double angle)
    : TVyFittedVectorText(5, true)
{
    FBasePoint = basePoint;
    // Empty text becomes "W", so there is always a line to measure when SetWidth fits the width.
    // The text is held as CP949 bytes.
    FText = StringToCp949(text.isEmpty() ? QStringLiteral("W") : text);
    FHeight = height;
    FAngle = angle;
    // Called last, because a width of zero or less is fitted from the font, text and height set
    // above.
    SetWidth(width);
}

TVyFittedVectorText::~TVyFittedVectorText() = default;

void TVyFittedVectorText::Initialize()
{
    TVyClosedEntity::Initialize();
    const TVyFontTool &f = GlobalPreferences().DefaultFont;
    FFont = VectorFontByName(f.Name);
    FColor = f.Color;
    FCharSpacing = 0.1;
    FLineSpacing = 0.02;
    // Pen style and brush pattern default to 0. DrawFrame and DrawText force their own styles and
    // only keep the other tool settings.
    PenTool()->Style = 0;
    BrushTool()->Pattern = 0;
    BrushTool()->ForeColor = 0xFFFFFF;
}

// ---------------------------------------------------------------- fields

TVyVectorFont *TVyFittedVectorText::Font() const
{
    // May be null; GetFontName, Draw and DrawAlongPath test for this, and DrawText relies on those
    // tests.
    return LiveVectorFont(FFont);
}

void TVyFittedVectorText::SetFont(TVyVectorFont *font)
{
    FFont = font;
    UpdateExtension();
}

QString TVyFittedVectorText::GetFontName() const
{
    const TVyVectorFont *f = Font();
    return f ? f->Name() : QString();
}

void TVyFittedVectorText::SetFontName(const QString &name)
{
    SetFont(VectorFontByName(name));
}

QString TVyFittedVectorText::Text() const
{
    return Cp949ToString(FText);
}

void TVyFittedVectorText::SetText(const QString &text)
{
    FText = StringToCp949(text);
    UpdateExtension();
}

void TVyFittedVectorText::SetBasePoint(const TVyPoint &p)
{
    FBasePoint = p;
    UpdateExtension();
}

void TVyFittedVectorText::SetHeight(double h)
{
    FHeight = h;
    UpdateExtension();
}

void TVyFittedVectorText::SetWidth(double w)
{
    FWidth = w;
    // A width of zero or less means "fit to the widest line". For example, a line extent of 3.2
    // font units at height 10 gives width 32. Without a font the width stays as given.
    if (const TVyVectorFont *f = Font(); f && w <= 0) {
        double widest = 0;
        for (const QString &line : VectorTextLines(Text())) {
            const TVyRect e = f->GetLineExtent(line, FCharSpacing);
            widest = std::max(widest, (e.X2 - e.X1) * FHeight);
        }
        FWidth = widest;
    }
    UpdateExtension();
}

void TVyFittedVectorText::SetAngle(double a)
{
    FAngle = a;
    UpdateExtension();
}

void TVyFittedVectorText::SetCharSpacing(double s)
{
    FCharSpacing = s;
    UpdateExtension();
}

void TVyFittedVectorText::SetLineSpacing(double s)
{
    FLineSpacing = s;
    UpdateExtension();
}

void TVyFittedVectorText::SetFrameStyle(uint8_t s)
{
    FFrameStyle = s;
    UpdateExtension();
}

void TVyFittedVectorText::SetAnchor(const TVyPoint &p)
{
    FAnchor = p;
    UpdateExtension();
}

// ---------------------------------------------------------------- layout

void TVyFittedVectorText::SetCorners()
{
    TVyVector &pts = Points();
    // Notifications are held while the ring is rebuilt, so observers see only the finished box.
    const TVyNotifySuspension quiet(pts);
    const bool grow = pts.CanGrow;
    // Growth is forced on so five points can be added to a vector created without it, then the old
    // setting is restored.
    pts.CanGrow = true;
    const TVyPoint p = FBasePoint;
    const TVyMatrix turn = RotateMatrix2D(FAngle, p);
    const TVyPoint corners[5] = {
        p, {p.X, p.Y - FHeight}, {p.X + FWidth, p.Y - FHeight}, {p.X + FWidth, p.Y}, p};
    pts.SetCount(0);
    for (const TVyPoint &c : corners) pts.AddPoint(FAngle != 0 ? TransformPoint2D(c, turn) : c);
    pts.CanGrow = grow;
}

void TVyFittedVectorText::UpdateExtension()
{
    SetCorners();
    TVyEntity::UpdateExtension();
    // With a frame, the extent also covers the anchor, taken through the pending matrix, so a
    // callout tip or leader line is inside the redraw area.
    if (FFrameStyle != 0) {
        TVyRect e = Extent();
        const TVyPoint a =
            HasTransform() ? TransformPoint2D(FAnchor, GetTransformMatrix()) : FAnchor;
        e.X1 = std::min(e.X1, a.X);
        e.Y1 = std::min(e.Y1, a.Y);
        e.X2 = std::max(e.X2, a.X);
        e.Y2 = std::max(e.Y2, a.Y);
        SetExtent(e);
    }
}

// ---------------------------------------------------------------- record

void TVyFittedVectorText::SaveToStream(TVyStream &s)
{
    // The field order here must match LoadFromStream exactly. The font is stored as its index in
    // the font list.
    s.WriteInt32(ID());
    s.WriteDouble(FBasePoint.X);
    s.WriteDouble(FBasePoint.Y);
    s.WriteInt32(VectorFontIndex(Font()));
    WriteRawStrToStream(FText, s);
    s.WriteDouble(FHeight);
    s.WriteDouble(FWidth);
    s.WriteDouble(FAngle);
    s.WriteInt32(int32_t(FColor));
    s.WriteDouble(FCharSpacing);
    s.WriteDouble(FLineSpacing);
    s.WriteByte(FFrameStyle);
    s.WriteDouble(FAnchor.X);
    s.WriteDouble(FAnchor.Y);
    s.WriteByte(FNoShadow);
    PenTool()->SaveToStream(s);
    BrushTool()->SaveToStream(s);
    SetStoredSize(StorageSize());
}

void TVyFittedVectorText::LoadFromStream(TVyStream &s)
{
    // Runs even when a read throws partway, so corners, extent and stored size always follow
    // whatever fields were read.
    const TVyScopeExit finish([this] {
        UpdateExtension();
        SetStoredSize(StorageSize());
    });
    SetID(s.ReadInt32());
    FBasePoint.X = s.ReadDouble();
    FBasePoint.Y = s.ReadDouble();
    FFont = VectorFontAt(s.ReadInt32());
    FText = ReadRawStrFromStream(s);
    FHeight = s.ReadDouble();
    FWidth = s.ReadDouble();
    FAngle = s.ReadDouble();
    FColor = TColor(s.ReadInt32());
    FCharSpacing = s.ReadDouble();
    FLineSpacing = s.ReadDouble();
    FFrameStyle = s.ReadByte();
    FAnchor.X = s.ReadDouble();
    FAnchor.Y = s.ReadDouble();
    FNoShadow = s.ReadByte();
    PenTool()->LoadFromStream(s);
    BrushTool()->LoadFromStream(s);
}

int TVyFittedVectorText::StorageSize()
{
    // FText holds encoded bytes, so this adds the byte count, not the character count.
    return TVyEntity::StorageSize() + int(FText.size());
}

// ---------------------------------------------------------------- script

QString TVyFittedVectorText::AttribsAsString()
{
    return QStringLiteral("VectorFont \"%1\"").arg(GetFontName());
}

QString TVyFittedVectorText::AsString()
{
    // The angle is held in radians and written in degrees (π/2 becomes 90); the colour is written
    // in hex.
    return QStringLiteral("FittedText (%1,%2),\"%3\",%4,%5,%6,$%7")
        .arg(ScriptReal(FBasePoint.X), ScriptReal(FBasePoint.Y), ScriptQuoted(Text()),
             ScriptReal(FHeight), ScriptReal(FWidth), ScriptReal(FAngle * 180 / std::numbers::pi),
             ScriptHex(uint32_t(FColor)));
}

// ---------------------------------------------------------------- drawing

void TVyFittedVectorText::DrawFrame(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                                    TVyDrawMode mode, const QRegion *clipRegion)
{
    // A framed text is laid out unrotated: drawing the frame clears the angle and rebuilds the
    // corners.
    if (FAngle != 0) {
        FAngle = 0;
        UpdateExtension();
    }
    const TVyMatrix m = GetTransformMatrix();
    TVyRect box = EmptyRect;
    // The axis-aligned box of the four distinct corners after the pending matrix.
    for (int i = 0; i < 4; ++i) {
        const TVyPoint p = TransformPoint2D(Points().GetPoint(i), m);
        box = {std::min(box.X1, p.X), std::min(box.Y1, p.Y), std::max(box.X2, p.X),
               std::max(box.Y2, p.Y)};
    }
    // The margin is one eighth of the smaller side, e.g. 1 for width 40 and height 8. It is also
    // the shadow offset.
    const double e = std::min(FWidth, FHeight) / 8;
    box = {box.X1 - e, box.Y1 - e, box.X2 + e, box.Y2 + e};
    const TVyPoint anchor = TransformPoint2D(FAnchor, m);

    TVyPenTool outline = *PenTool();
    outline.Style = 1;
    outline.Width = 0;
    TVyBrushTool fill = *BrushTool();
    fill.Pattern = 1;
    fill.GradientFill = 0;
    TVyPenTool none = outline;
    none.Style = 0;
    TVyBrushTool silver = fill;
    silver.ForeColor = kShadowColor;
    auto drawShape = [&](const TVyVector &v, const TVyPenTool &pen, const TVyBrushTool &brush) {
        // Identity matrix, because every shape passed here is already in transformed coordinates.
        EntityDrawClosed(v, canvas, clip, v.Extension(), grapher, pen, brush, IdentityMatrix, mode,
                         nullptr, clipRegion);
    };

    // Style 3 is a leader line. It runs from the point where the centroid-to-anchor segment leaves
    // the padded box, taking the crossing nearest the anchor, to the anchor. An anchor inside the
    // box gives no crossing, and nothing is drawn.
    if (FFrameStyle == 3) {
        const TVyPoint c = TransformPoint2D(Centroid(), m);
        TVyVector b(5);
        BoxVector(box, b);
        bool found = false;
        TVyPoint start;
        for (int i = 0; i < 4; ++i) {
            TVyPoint at;
            if (!Crossing(c, anchor, b.GetPoint(i), b.GetPoint(i + 1), at)) continue;
            if (!found || Dist2D(at, anchor) < Dist2D(start, anchor)) start = at;
            found = true;
        }
        if (!found) return;
        TVyVector line(2);
        line.AddPoints(TVyPointArray{start, anchor});
        EntityDrawOpened(line, canvas, clip, line.Extension(), grapher, outline, IdentityMatrix,
                         mode, clipRegion);
        return;
    }

    std::vector<std::unique_ptr<TVyVector>> shapes;
    // Style 2 is a callout, drawn only when the anchor is outside the box. Its tip is a triangle
    // whose base is perpendicular to the centre-to-anchor line, half-width one third of the box
    // height. For example, centre (0,0), anchor (10,0), box height 6 gives base points (0,2) and
    // (0,-2).
    if (FFrameStyle == 2 &&
        !(anchor.X >= box.X1 && anchor.X <= box.X2 && anchor.Y >= box.Y1 && anchor.Y <= box.Y2)) {
        const TVyPoint c{(box.X1 + box.X2) / 2, (box.Y1 + box.Y2) / 2};
        const double d = Dist2D(c, anchor);
        const double half = (box.Y2 - box.Y1) / 3;
        const TVyPoint n{-(anchor.Y - c.Y) / d * half, (anchor.X - c.X) / d * half};
        TVyPolygon boxShape(5, true), tip(4, true);
        BoxVector(box, boxShape.Points());
        tip.Points().AddPoints(TVyPointArray{
            {c.X + n.X, c.Y + n.Y}, anchor, {c.X - n.X, c.Y - n.Y}, {c.X + n.X, c.Y + n.Y}});
        boxShape.UpdateExtension();
        tip.UpdateExtension();
        std::vector<std::unique_ptr<TVyEntity>> result;
        PolygonClip(kUnion, {&boxShape}, {&tip}, result);
        // Each piece of the union becomes one shape to draw; copies are kept because the clip
        // results are owned by `result`.
        for (auto &r : result) {
            auto v = std::make_unique<TVyVector>(r->Points().Count());
            v->Assign(r->Points());
            shapes.push_back(std::move(v));
        }
    }
    // Plain box when there is no callout or the union produced nothing.
    if (shapes.empty()) {
        auto v = std::make_unique<TVyVector>(5);
        BoxVector(box, *v);
        shapes.push_back(std::move(v));
    }
    // The shadow is drawn only in normal mode. Each vertex is shifted by (+e,−e), except the
    // anchor, so the tip still points at the same spot.
    if (!NoShadow() && mode == dmNormal) {
        for (const auto &v : shapes) {
            TVyVector shadow(v->Count());
            shadow.Assign(*v);
            shadow.DisableEvents = true;
            for (int i = 0; i < shadow.Count(); ++i) {
                const TVyPoint p = shadow.GetPoint(i);
                if (!(p == anchor)) shadow.PutPoint(i, {p.X + e, p.Y - e});
            }
            drawShape(shadow, none, silver);
        }
    }
    // Outlines are filled after the shadows so they cover them.
    for (const auto &v : shapes) drawShape(*v, outline, fill);
}

void TVyFittedVectorText::DrawText(const TVyVector *path, bool equalSpacing, TVyGrapher &grapher,
                                   QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
                                   const QRegion *clipRegion)
{
    // Non-null here because Draw and DrawAlongPath return early without a font.
    const TVyVectorFont &font = *Font();
    TVyPenTool pen = *PenTool();
    pen.Style = 1;
    pen.Width = 0;
    pen.Color = FColor;
    const TVyMatrix m = GetTransformMatrix();
    const QString text = VectorTextMeasured(Text());
    const TVyPoint p = FBasePoint;
    // Scale factors that map a line's font extent onto w by h. For example, an extent 5 units wide
    // fitted to w=20 gives sx=4. A zero extent gives a scale of 0.
    auto scales = [&](const QString &line, double w, double h, double &sx, double &sy) {
        const TVyRect e = font.GetLineExtent(line, FCharSpacing);
        sx = e.X2 - e.X1 != 0 ? w / (e.X2 - e.X1) : 0;
        sy = e.Y2 - e.Y1 != 0 ? h / (e.Y2 - e.Y1) : 0;
        return e;
    };
    // One line from its start, pen position advancing along X.
    auto drawLine = [&](const QString &line, const TVyRect &e, double sx, double sy,
                        const TVyPoint &start, const TVyMatrix &place) {
        double x = 0;
        for (const QChar c : line) {
            if (c == u' ') {
                // A space advances half a font unit plus the character spacing.
                x += (FCharSpacing + 0.5) * sx;
                continue;
            }
            if (c == u'\r') continue;
            const TVyVectorChar &g = GlyphOrDefault(font, c);
            // Offset by the extent's low corner, so the line's left and bottom edges land on
            // `start`.
            DrawVectorGlyph(g, sx, sy, {start.X - e.X1 * sx + x, start.Y - e.Y1 * sy}, place,
                            grapher, canvas, clip, pen, mode, clipRegion);
            x += (g.Box().X2 + FCharSpacing) * sx;
        }
    };

    if (path) {
        double sx = 0, sy = 0;
        const TVyRect e = scales(text, FWidth, FHeight, sx, sy);
        // The first part of the path, as one part.
        int32_t first = 0, last = path->Count();
        // Only the first part of a multi-part path carries text.
        path->PartRange(0, first, last);
        TVyVector line(std::max(1, last - first));
        for (int32_t i = first; i < last; ++i) line.AddPoint(path->GetPoint(i));
        TVyVector along(line.Count() + text.size());
        TVyIntegerList indices;
        TDoubleArray widths;
        if (!equalSpacing)
            for (const QChar c : text) {
                const TVyRect w = font.GetTextExtent(QString(c), FHeight, 0, 0);
                widths.push_back((w.X2 - w.X1) * (1 + FCharSpacing));
            }
        // Divides the path into one position per character; `indices` maps each character to its
        // point in `along`.
        along.Divide(line, int32_t(text.size()), equalSpacing ? nullptr : &widths, &indices);
        // When division yields nothing, the path's own vertices are used and every character falls
        // to the last one.
        if (along.Count() == 0) {
            along.Assign(line);
            indices.Clear();
        }
        if (along.Count() == 0) return;
        for (qsizetype k = 0; k < text.size(); ++k) {
            const QChar c = text[k];
            if (c == u' ' || c == u'\r') continue;
            // Characters without an index are placed on the last point.
            const int idx = k < indices.Count() ? indices[int(k)] : along.Count() - 1;
            const TVyPoint at = along.GetPoint(idx);
            double dir = 0;
            // The glyph follows the direction toward the next point, or from the previous point at
            // the end of the path.
            if (idx + 1 < along.Count())
                dir = Angle2D(at, along.GetPoint(idx + 1));
            else if (idx > 0)
                dir = Angle2D(along.GetPoint(idx - 1), at);
            // The glyph is turned about its own position, then the entity's pending matrix is
            // applied.
            const TVyMatrix place = MultiplyMatrix(m, RotateMatrix2D(dir, at));
            const TVyVectorChar &g = GlyphOrDefault(font, c);
            DrawVectorGlyph(g, sx, sy, {at.X, at.Y - e.Y1 * sy}, place, grapher, canvas, clip, pen,
                            mode, clipRegion);
        }
        return;
    }

    const TVyMatrix place = MultiplyMatrix(m, RotateMatrix2D(FAngle, p));
    QStringList lines = VectorTextLines(Text());
    if (lines.size() > MaxLines) lines = lines.mid(0, MaxLines);
    // A single line fills the whole height, starting at the bottom edge of the box.
    if (lines.size() == 1) {
        double sx = 0, sy = 0;
        const TVyRect e = scales(lines[0], FWidth, FHeight, sx, sy);
        drawLine(lines[0], e, sx, sy, {p.X, p.Y - FHeight}, place);
        return;
    }
    // Each line gets an equal band, less the gap. For example, height 30, 3 lines and spacing 0.02
    // give bands of 10, a gap of 0.3, glyphs 9.7 high, and line j's bottom edge at p.Y−(j+1)·10.
    const double hl = FHeight / lines.size();
    const double gap = FLineSpacing * FHeight / 2;
    for (qsizetype j = 0; j < lines.size(); ++j) {
        double sx = 0, sy = 0;
        const TVyRect e = scales(lines[j], FWidth, hl - gap, sx, sy);
        drawLine(lines[j], e, sx, sy, {p.X, p.Y - double(j + 1) * hl}, place);
    }
}

void TVyFittedVectorText::DrawAlongPath(const TVyVector &path, bool equalSpacing,
                                        TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                                        TVyDrawMode mode, const QRegion *clipRegion)
{
    // No text, texts hidden, no font or an empty path: nothing to draw.
    if (FText.isEmpty() || !GlobalPreferences().ShowTexts || !Font() || path.Count() == 0) return;
    const TVyPenTool keptPen = *PenTool();
    const TVyBrushTool keptBrush = *BrushTool();
    // Pen and brush are restored on every exit, including exceptions, since rubber-band mode
    // changes the pen style below.
    const TVyScopeExit restore([&] {
        *PenTool() = keptPen;
        *BrushTool() = keptBrush;
    });
    if (mode == dmRubberPen) PenTool()->Style = 1;
    DrawText(&path, equalSpacing, grapher, canvas, clip, mode, clipRegion);
}

void TVyFittedVectorText::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                               TVyDrawMode mode, const QRegion *clipRegion)
{
    // Needs the full five-point box ring laid out by SetCorners.
    if (FText.isEmpty() || !GlobalPreferences().ShowTexts || !Font() || Points().Count() < 5)
        return;
    const TVyPenTool keptPen = *PenTool();
    const TVyBrushTool keptBrush = *BrushTool();
    const TVyScopeExit restore([&] {
        *PenTool() = keptPen;
        *BrushTool() = keptBrush;
    });
    if (mode == dmRubberPen) PenTool()->Style = 1;
    // The frame is drawn first so the text lies over it.
    if (FFrameStyle > 0) DrawFrame(grapher, canvas, clip, mode, clipRegion);
    DrawText(nullptr, false, grapher, canvas, clip, mode, clipRegion);
}

void DrawFittedTextAlongPath(TVyEntity &fittedText, const TVyVector &path, TVyGrapher &grapher,
                             QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
                             const QRegion *clipRegion)
{
    // Entities of any other class are ignored. Characters are spaced equally along the path.
    if (auto *t = dynamic_cast<TVyFittedVectorText *>(&fittedText))
        t->DrawAlongPath(path, true, grapher, canvas, clip, mode, clipRegion);
}

// ---------------------------------------------------------------- editing

TVyPoint TVyFittedVectorText::MoveHandle() const
{
    const TVyPoint ref = GlobalPreferences().ReferencePoint;
    // A reference point set in the preferences overrides the box centre.
    if (!(ref == InvalidPoint)) return ref;
    const TVyVector &p = Points();
    // Box centre: the midpoint of the left-edge midpoint and the right-edge midpoint.
    return Mid(Mid(p.GetPoint(0), p.GetPoint(1)), Mid(p.GetPoint(2), p.GetPoint(3)));
}

std::unique_ptr<TVyVector> TVyFittedVectorText::GetControlPoints(TVyGrapher *)
{
    if (Points().Count() < 5) UpdateExtension();
    auto v = std::make_unique<TVyVector>(11);
    TVyBoxOutline o;
    for (int i = 0; i < 5; ++i) o[size_t(i)] = Points().GetPoint(i);
    for (const TVyPoint &p : BoxEdgeHandles(o)) v->AddPoint(p);
    // The anchor, move and rotate handles follow the edge handles; GetControlPointType and
    // UpdateControlPoint treat them as indexes 8, 9 and 10.
    v->AddPoint(FAnchor);
    const TVyPoint move = MoveHandle();
    const TVyPoint right = Mid(o[2], o[3]);
    v->AddPoint(move);
    // The rotate handle sits two thirds of the way from the move handle to the midpoint of the
    // right edge.
    v->AddPoint({move.X + (right.X - move.X) * 2 / 3, move.Y + (right.Y - move.Y) * 2 / 3});
    return v;
}

TVyControlPointType TVyFittedVectorText::GetControlPointType(int index) const
{
    if (index == 9) return cptMove;
    if (index == 10) return cptRotate;
    return cptNode;
}

void TVyFittedVectorText::UpdateControlPoint(int index, const TVyPoint &n, TVyGrapher *grapher)
{
    if (index < 0 || index > 10) return;
    if (index == 8) {
        // The anchor handle only moves the anchor for callout and leader frames; otherwise
        // dragging it changes nothing.
        if (FFrameStyle == 2 || FFrameStyle == 3) FAnchor = n;
        return;
    }
    const std::unique_ptr<TVyVector> handles = GetControlPoints(grapher);
    TVyBoxOutline o;
    // Indexes above the anchor shift down by one, because the anchor is not part of the box
    // outline. The current move and rotate handles are passed as references.
    ReshapeStoredBoxOutline(Points(), o, index > 8 ? index - 1 : index, n, handles->GetPoint(9),
                            handles->GetPoint(10));
}

void TVyFittedVectorText::UpdateLayout(TVyGrapher *)
{
    // The reverse of SetCorners. Height is corner 0 to 1, width is corner 1 to 2, and the angle is
    // the direction of the bottom edge.
    if (Points().Count() < 5) return;
    const TVyVector &p = Points();
    FBasePoint = p.GetPoint(0);
    FHeight = Dist2D(p.GetPoint(0), p.GetPoint(1));
    FWidth = Dist2D(p.GetPoint(1), p.GetPoint(2));
    FAngle = Angle2D(p.GetPoint(1), p.GetPoint(2));
    UpdateExtension();
}

void TVyFittedVectorText::ApplyTransform()
{
    // Bakes the pending matrix into the fields. The corners are rebuilt and transformed, base,
    // angle and size are read from them, the anchor is moved too, and the matrix is then cleared.
    SetCorners();
    const TVyMatrix m = GetTransformMatrix();
    TVyPoint c[5];
    for (int i = 0; i < 5; ++i) c[i] = TransformPoint2D(Points().GetPoint(i), m);
    FAngle = Angle2D(c[0], c[3]);
    FHeight = Dist2D(c[0], c[1]);
    FWidth = Dist2D(c[0], c[3]);
    FBasePoint = c[0];
    if (FFrameStyle != 0) FAnchor = TransformPoint2D(FAnchor, m);
    ResetTransform();
    UpdateExtension();
}
