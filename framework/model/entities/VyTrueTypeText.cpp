/*
 * Lays out, stores, edits and draws a one-line TrueType text entity. The five points are always
 * rebuilt from point 0: LayoutBox measures the text with the font metrics, with a hook tests
 * install, or with a rough estimate when there is no GUI application, and turns the box by the
 * font angle. The record stores only point 0 plus pen, brush, shadow, font and the raw CP949
 * bytes, and a load rebuilds the box through UpdateExtension. The ten control handles reshape the
 * box, but only the font height and angle are kept from a drag. The width always comes back from
 * measuring.
 */
#include "framework/model/entities/VyTrueTypeText.h"

#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/core/VyScopeExit.h"
#include "framework/model/entities/VyBoxHandles.h"
#include "framework/model/core/VyCodec.h"
#include "framework/model/drawing/VyColor.h"
#include "framework/model/drawing/VyEntityCanvas.h"
#include "framework/model/drawing/VyFontFaces.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/drawing/VyGradient.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyHatches.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/drawing/VyPolygonFills.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/system/VySystem.h"
#include "framework/model/core/VyRecordList.h"
#include "framework/model/entities/VyScriptFormat.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/core/VyVector.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>
#include <numbers>

namespace {

// A function-local static, so one hook is shared by every text and created on first use;
// SetTextMeasure overwrites it.
TVyTrueTypeText::TVyTextMeasure &MeasureHook()
{
    static TVyTrueTypeText::TVyTextMeasure hook;
    return hook;
}

bool HaveGuiApp()
{
    // False both for a plain QCoreApplication and when there is no application instance at all.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

// Logical vertical DPI of the primary screen, rounded; 96 when there is no GUI application or no
// screen.
int ScreenDpiY()
{
    if (HaveGuiApp())
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return int(std::nearbyint(screen->logicalDotsPerInchY()));
    return 96;
}

// Largest pixel size a font is built with; bigger texts are measured at
// this size and scaled.
constexpr int kMaxMeasurePixels = 2048;

// Without a GUI application there is no font system (command-line tools):
// half the pixel size per narrow character, the whole per wide one.
QSize EstimateText(int px, const QString &text)
{
    // Summed in 64 bits and capped at INT32_MAX / 2, so a very long text cannot overflow the int
    // width. Example: px 20 and three characters, two below U+1100 and one above, gives 10 + 10 +
    // 20 = 40 wide and 20 high.
    int64_t w = 0;
    for (const QChar c : text) w += c.unicode() < 0x1100 ? px / 2 : px;
    return {int(std::min<int64_t>(w, INT32_MAX / 2)), px};
}

TVyPoint Mid(const TVyPoint &a, const TVyPoint &b)
{
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}

TVyPoint Rotated(const TVyPoint &p, double angle, const TVyPoint &centre)
{
    // A zero angle returns the point untouched instead of building a rotation matrix; other angles
    // turn P about Centre.
    if (angle == 0) return p;
    return TransformPoint2D(p, RotateMatrix2D(angle, centre));
}

}  // namespace

// ---------------------------------------------------------------- creation

TVyTrueTypeText::TVyTrueTypeText(int nPoints, bool canGrow)
    : TVyClosedEntity(nPoints < 5 ? 5 : nPoints, canGrow)
{
    // Qualified call, so this class's defaults (preference font, no pen, no brush) are set even
    // while the object is under construction. The base gets at least 5 points.
    TVyTrueTypeText::Initialize();
}

TVyTrueTypeText::TVyTrueTypeText(const TVyPoint &basePoint, const QString &text, double height,
                                 double angle)
    : TVyTrueTypeText(5, true)
{
    // The font is set up before EnsureFivePoints and UpdateExtension, so the first layout already
    // measures at the requested height and angle.
    TVyFontTool &f = *FontTool();
    f.Name = GlobalPreferences().DefaultTTFont.Name;
    f.Height = height;
    f.Angle = float(angle);
    SetText(text);
    EnsureFivePoints();
    {
        // Point 0 is placed without change notifications; UpdateExtension then lays out the other
        // four corners from it.
        const TVyNotifySuspension quiet(Points());
        Points().PutPoint(0, basePoint);
    }
    UpdateExtension();
}

TVyTrueTypeText::~TVyTrueTypeText() = default;

TVyFontTool *TVyTrueTypeText::FontTool()
{
    // Created lazily; CanvasFont reaches this through a const_cast, so even a const text may
    // create its font here.
    if (!FFont) FFont = std::make_unique<TVyFontTool>();
    return FFont.get();
}

bool TVyTrueTypeText::IsValid() const
{
    // Only the base point is required; the other four are rebuilt by layout.
    return Points().Count() >= 1;
}

void TVyTrueTypeText::Initialize()
{
    TVyClosedEntity::Initialize();
    FontTool()->Assign(GlobalPreferences().DefaultTTFont);
    // Pen style 0 and brush pattern 0 leave a new text without outline or fill, so Draw takes the
    // plain-text path.
    PenTool()->Style = 0;
    BrushTool()->Pattern = 0;
}

QString TVyTrueTypeText::Text() const
{
    return Cp949ToString(FText);
}
void TVyTrueTypeText::SetText(const QString &text)
{
    FText = StringToCp949(text);
}

void TVyTrueTypeText::EnsureFivePoints()
{
    TVyVector &pts = Points();
    const TVyNotifySuspension quiet(pts);
    while (pts.Count() < 5) pts.AddPoint({0, 0});
}

TVyPoint TVyTrueTypeText::GetBasePoint()
{
    // May add points as a side effect, so even a read of the base point changes the vector.
    EnsureFivePoints();
    return Points().GetPoint(0);
}

// ---------------------------------------------------------------- layout

void TVyTrueTypeText::SetTextMeasure(TVyTextMeasure measure)
{
    MeasureHook() = std::move(measure);
}

QSize TVyTrueTypeText::MeasureText(const QFont &font, const QString &text)
{
    // A non-empty hook wins; otherwise the width is the advance of the whole string and the height
    // is the font's line height.
    if (MeasureHook()) return MeasureHook()(font, text);
    const QFontMetrics fm(font);
    return {fm.horizontalAdvance(text), fm.height()};
}

QFont TVyTrueTypeText::CanvasFont(int pixelHeight) const
{
    const TVyFontTool &f = *const_cast<TVyTrueTypeText *>(this)->FontTool();
    const QString face = f.Name.isEmpty() ? QStringLiteral("Arial") : f.Name;
    // The pixel height is clamped to 1..2048 before the font is built.
    QFont font = VyMakeFont(face, f.Style, std::clamp(pixelHeight, 1, kMaxMeasurePixels));
    if (!GlobalPreferences().AntialiasTrueType) font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void TVyTrueTypeText::LayoutBox(const TVyPoint &point, bool centred, TVyGrapher *grapher)
{
    EnsureFivePoints();
    TVyVector &pts = Points();
    const TVyNotifySuspension quiet(pts);
    TVyPoint p = point;
    const TVyFontTool &f = *FontTool();
    double w = 0, h = 0;
    // An empty text or a non-finite height leaves w = h = 0, so all five corners collapse onto P.
    if (!FText.isEmpty() && std::isfinite(f.Height)) {
        // Pixel size of 24 points at the screen DPI: 32 px at 96 DPI. Without a grapher it is the
        // reference size; for example height 10 measured at 160×40 px gives w = 10·160/32 = 50 and
        // h = 12.5.
        const int probe = ScreenDpiY() * 24 / 72;
        int pixels = probe;
        if (grapher) {
            const double d = grapher->WorldFloatDistToScreenY(grapher->SizeToWorld(f.Height));
            // The world height in screen pixels; a non-finite result falls back to 1 pixel.
            pixels = std::isfinite(d) ? int(std::clamp(std::fabs(d), 1.0, 1e9)) : 1;
        }
        // Large sizes are measured at 2048 px and scaled. For example 5000 px is measured at 2048
        // px, with a scale of about 2.44.
        const int measured = std::min(pixels, kMaxMeasurePixels);
        // The estimate is used only when there is neither a GUI application nor a measure hook.
        const QSize s = HaveGuiApp() || MeasureHook() ? MeasureText(CanvasFont(measured), Text())
                                                      : EstimateText(measured, Text());
        const double scale = double(pixels) / measured;
        if (grapher) {
            // The width is converted with the Y scale, then corrected by the ratio of X to Y world
            // units per pixel, so non-square pixel scales stretch the box correctly.
            w = grapher->ScreenFloatDistToWorldY(s.width() * scale) *
                (grapher->ScreenDistToWorldX(1) / grapher->ScreenDistToWorldY(1));
            h = grapher->ScreenFloatDistToWorldY(s.height() * scale);
            if (!std::isfinite(w)) w = 0;
            if (!std::isfinite(h)) h = 0;
        } else {
            w = f.Height * s.width() / probe;
            h = f.Height * s.height() / probe;
        }
    }
    // Centred shifts the box by half its width and half its height.
    if (centred) p = {p.X - w / 2, p.Y - h / 2};
    // Corners run base, down by h, down-right, right, base again: a closed ring with point 4 equal
    // to point 0. Each corner is turned by the font angle about P.
    const TVyPoint corners[5] = {p, Rotated({p.X, p.Y - h}, f.Angle, p),
                                 Rotated({p.X + w, p.Y - h}, f.Angle, p),
                                 Rotated({p.X + w, p.Y}, f.Angle, p), p};
    for (int i = 0; i < 5; ++i) pts.PutPoint(i, corners[i]);
}

void TVyTrueTypeText::UpdateExtension()
{
    // The layout here is grapher-free (the probe-size formula); the base class then takes the
    // extent from the five points.
    if (Points().Count() >= 1) LayoutBox(Points().GetPoint(0), false, nullptr);
    TVyEntity::UpdateExtension();
}

// ---------------------------------------------------------------- record

void TVyTrueTypeText::SaveTextFields(TVyStream &s)
{
    s.WriteInt32(ID());
    s.WriteByte(TextRecordVersion);
    s.WriteUInt32(RecordTag());
    // Only point 0 is written; the box corners are derived data.
    const TVyPoint p = Points().Count() > 0 ? Points().GetPoint(0) : TVyPoint{0, 0};
    s.WriteDouble(p.X);
    s.WriteDouble(p.Y);
    s.WriteByte(NodeAssocs() ? 1 : 0);
    // A flag byte, then the list only when one exists; LoadTextFields reads them in the same
    // order.
    if (NodeAssocs()) NodeAssocs()->SaveToStream(s);
    PenTool()->SaveToStream(s);
    BrushTool()->SaveToStream(s);
    s.WriteByte(Shadow() ? 1 : 0);
    FontTool()->SaveToStream(s);
    WriteRawStrToStream(FText, s);
}

void TVyTrueTypeText::SaveToStream(TVyStream &s)
{
    // Padding happens only when a base point exists, so an empty text is saved with the point
    // (0,0).
    if (Points().Count() > 0) EnsureFivePoints();
    SaveTextFields(s);
    SetStoredSize(StorageSize());
}

void TVyTrueTypeText::LoadTextFields(TVyStream &s)
{
    // Ensures the font object exists before its fields are read into it.
    FontTool();
    TVyVector &pts = Points();
    SetID(s.ReadInt32());
    s.ReadByte();  // record version
    SetRecordTag(s.ReadUInt32());
    TVyPoint p;
    p.X = s.ReadDouble();
    p.Y = s.ReadDouble();
    // From here the old points are gone; a stream error past this line leaves only the base point.
    pts.Clear();
    pts.AddPoint(p);
    // Any flag value other than 1 drops the node associations.
    if (s.ReadByte() == 1) {
        auto list = std::make_unique<TVyNodeAssocList>();
        list->LoadFromStream(s);
        SetNodeAssocs(std::move(list));
    } else {
        SetNodeAssocs(nullptr);
    }
    PenTool()->LoadFromStream(s);
    BrushTool()->LoadFromStream(s);
    SetShadow(s.ReadByte() != 0);
    FontTool()->LoadFromStream(s);
    FText = ReadRawStrFromStream(s);
}

void TVyTrueTypeText::FinishLoad()
{
    SetStoredSize(StorageSize());
    // Rebuilds the five box points from the loaded base point and font.
    UpdateExtension();
}

void TVyTrueTypeText::LoadFromStream(TVyStream &s)
{
    {
        const TVyNotifySuspension quiet(Points());
        // BindPoints runs when this block ends, whether loading finished, hit a caught stream
        // error or threw something else; FinishLoad then runs with notifications active again.
        const TVyScopeExit rebind([this] { BindPoints(); });
        try {
            LoadTextFields(s);
        } catch (const EVyStreamError &) {
            // A short record leaves the fields it did not reach as they were.
        }
    }
    FinishLoad();
}

int TVyTrueTypeText::StorageSize()
{
    // The base size plus the CP949 length of the font name and of the text.
    return TVyEntity::StorageSize() + int(StringToCp949(FontTool()->Name).size()) +
           int(FText.size());
}

// ---------------------------------------------------------------- script

QString TVyTrueTypeText::AttribsAsString()
{
    const TVyFontTool &f = *FontTool();
    // Bits 0 to 3 of the style each pick a name from BooleanNames; the final field is always 0.
    auto b = [&](int bit) { return QLatin1String(BooleanNames[(f.Style >> bit) & 1]); };
    return QStringLiteral("Font \"%1\",%2,%3,%4,%5,$%6,%7")
        .arg(f.Name, b(0), b(1), b(2), b(3), ScriptHex(uint32_t(f.Color)))
        .arg(0);
}

QString TVyTrueTypeText::AsString()
{
    // GetBasePoint may pad the point vector. The angle is kept in radians and written in degrees.
    const TVyPoint p = GetBasePoint();
    const TVyFontTool &f = *FontTool();
    return QStringLiteral("TrueTypeText (%1,%2),\"%3\",%4,%5")
        .arg(ScriptReal(p.X), ScriptReal(p.Y), ScriptQuoted(Text()), ScriptReal(f.Height),
             ScriptReal(double(f.Angle) * 180 / std::numbers::pi));
}

// ---------------------------------------------------------------- editing

std::unique_ptr<TVyVector> TVyTrueTypeText::GetControlPoints(TVyGrapher *grapher)
{
    // Rebuilds the box whenever the vector does not hold exactly five points.
    if (Points().Count() != 5) UpdateExtension();
    (void)grapher;
    auto v = std::make_unique<TVyVector>(10);
    TVyBoxOutline o;
    // The std::min repeats the last point if fewer than five remain.
    for (int i = 0; i < 5; ++i) o[i] = Points().GetPoint(std::min(i, Points().Count() - 1));
    for (const TVyPoint &p : BoxEdgeHandles(o)) v->AddPoint(p);
    // Handle 8, the move handle, is the centroid. Handle 9, the rotate handle, sits halfway from
    // the centroid to the middle of corners 2 and 3.
    const TVyPoint c = Centroid();
    v->AddPoint(c);
    v->AddPoint(Mid(c, Mid(o[2], o[3])));
    return v;
}

TVyControlPointType TVyTrueTypeText::GetControlPointType(int index) const
{
    if (index == 8) return cptMove;
    if (index == 9) return cptRotate;
    return cptNode;
}

void TVyTrueTypeText::UpdateControlPoint(int index, const TVyPoint &n, TVyGrapher *grapher)
{
    // Indices outside the ten handles are ignored, as is a reshape that ReshapeStoredBoxOutline
    // refuses.
    if (index < 0 || index > 9) return;
    const std::unique_ptr<TVyVector> handles = GetControlPoints(grapher);
    TVyBoxOutline o;
    if (!ReshapeStoredBoxOutline(Points(), o, index, n, handles->GetPoint(8), handles->GetPoint(9)))
        return;
    // Corner and some edge handles set the height to the distance from corner 0 to corner 1, the
    // box's height edge. The width is never kept, because UpdateExtension re-measures it.
    if (index % 2 == 0 && index < 8) FontTool()->Height = Dist2D(o[0], o[1]);
    if (index == 3 || index == 7) FontTool()->Height = Dist2D(o[0], o[1]);
    // The new angle is the direction from corner 0 to corner 3, along the text line.
    if (index == 9) FontTool()->Angle = float(Angle2D(o[0], o[3]));
    UpdateExtension();
}

void TVyTrueTypeText::ApplyTransform()
{
    BeginUpdate();
    TVyFontTool &f = *FontTool();
    const TVyPoint a0 = GetBasePoint();
    const TVyMatrix m = GetTransformMatrix();
    const TVyPoint a = TransformPoint2D(a0, m);
    // A height in points (negative) measures the turn with a unit length, so
    // that the reference direction does not flip.
    const double len = f.Height > 0 ? f.Height : 1.0;
    const TVyPoint b = TransformPoint2D(Rotated({a0.X, a0.Y - len}, f.Angle, a0), m);
    const TVyPoint c = TransformPoint2D(Rotated({a0.X + len, a0.Y}, f.Angle, a0), m);
    // A height in points (not positive) keeps its value; only the angle follows the transform.
    if (f.Height > 0) f.Height = Dist2D(a, b);
    f.Angle = float(Angle2D(a, c));
    Points().PutPoint(0, a);
    // The transform is cleared before layout, so the box is built from the new base, height and
    // angle alone.
    ResetTransform();
    EndUpdate();
    UpdateExtension();
}

// ---------------------------------------------------------------- drawing

TVyPoint TVyTrueTypeText::ShadowShift(TVyGrapher &grapher) const
{
    const TVyPreferences &prefs = GlobalPreferences();
    // The preference offset is in pixels. Directions give (dx, dy) signs 0: (+,−), 1: (+,+), 2:
    // (−,−), 3: (−,+).
    double dx = grapher.ScreenDistToWorldX(prefs.ShadowOffset);
    double dy = grapher.ScreenDistToWorldY(prefs.ShadowOffset);
    if (prefs.ShadowDirection == 0 || prefs.ShadowDirection == 2) dy = -dy;
    if (prefs.ShadowDirection == 2 || prefs.ShadowDirection == 3) dx = -dx;
    return {dx, dy};
}

void TVyTrueTypeText::DrawBoxOutline(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                                     TVyDrawMode mode, const QRegion *clipRegion)
{
    EntityDrawClosed(Points(), canvas, clip, Extent(), grapher, *PenTool(), *BrushTool(),
                     GetTransformMatrix(), mode, nullptr, clipRegion);
}

void TVyTrueTypeText::DrawPathAsPolygons(const QPainterPath &path, TVyGrapher &grapher,
                                         QPainter &canvas, const TVyRect &clip, TVyDrawMode mode,
                                         const QRegion *clipRegion, double angle,
                                         const TVyPoint &centre, bool fillInFontColor)
{
    for (const QPolygonF &poly : path.toSubpathPolygons()) {
        // Subpaths with two or fewer points cannot form an area and are skipped.
        if (poly.size() <= 2) continue;
        TVyPolygon shape(poly.size(), true);
        {
            const TVyNotifySuspension quiet(shape.Points());
            for (const QPointF &q : poly)
                shape.Points().AddPoint(grapher.ScreenToWorld(
                    {int32_t(std::nearbyint(q.x())), int32_t(std::nearbyint(q.y()))}));
        }
        if (fillInFontColor) {
            // No pen and a solid brush in the font colour, so glyphs appear as filled text.
            shape.PenTool()->Style = 0;
            shape.BrushTool()->Pattern = 1;
            shape.BrushTool()->ForeColor = FontTool()->Color;
        }
        shape.UpdateExtension();
        if (angle != 0) {
            // The rotation is set and then baked into the points by ApplyTransform before drawing.
            shape.SetTransformMatrix(RotateMatrix2D(angle, centre));
            shape.ApplyTransform();
        }
        shape.Draw(grapher, canvas, clip, mode, clipRegion);
    }
}

namespace {
int OutlineWidth(TVyGrapher &grapher, double width)
{
    // A positive width is in world units (at least 1 pixel); a negative one is already pixels;
    // zero draws 1 pixel.
    if (width > 0) return std::max(1, grapher.WorldDistToScreenY(width));
    if (width < 0) return std::max(1, int(std::fabs(width)));
    return 1;
}
}  // namespace

void TVyTrueTypeText::DrawOutlined(TVyGrapher &grapher, QPainter &canvas, const TPoint &at,
                                   int pixelHeight, const QRegion *clipRegion)
{
    const TVyBrushTool &brush = *BrushTool();
    const TVyPenTool &pen = *PenTool();
    const QFont font = CanvasFont(pixelHeight);
    const QFontMetrics fm(font);
    const QString text = Text();
    QPainterPath path;
    // The baseline sits one ascent below At, so At is the top-left of the text, matching the base
    // point.
    path.addText(QPointF(at.X, at.Y + fm.ascent()), font, text);
    const QRect rect(at.X, at.Y, std::max(1, fm.horizontalAdvance(text)), std::max(1, fm.height()));

    QImage resource;
    // Fill priority: the picture from Bitmap(1), then a hatch for patterns above 1 when there is
    // no gradient, then the gradient, then a solid fill for pattern 1. Pattern 0 only strokes.
    const QImage *pattern = Bitmap(1);
    if (!pattern && !brush.GradientFill && brush.Pattern > 1) {
        resource = VyHatchBitmapForPattern(brush.Pattern);
        if (!resource.isNull()) pattern = &resource;
    }
    auto stroke = [&] {
        // Only pen style 1 draws an outline.
        if (pen.Style != 1) return;
        QPen p(VyToQColor(pen.Color));
        p.setWidth(OutlineWidth(grapher, pen.Width));
        canvas.strokePath(path, p);
    };
    canvas.save();
    if (pattern) {
        canvas.setClipPath(path, clipRegion ? Qt::IntersectClip : Qt::ReplaceClip);
        if (pattern == &resource) {
            const TPoint pts[5] = {{rect.left(), rect.top()},
                                   {rect.right() + 1, rect.top()},
                                   {rect.right() + 1, rect.bottom() + 1},
                                   {rect.left(), rect.bottom() + 1},
                                   {rect.left(), rect.top()}};
            const int32_t parts[1] = {5};
            // On a printer the hatch is scaled by the printer-to-screen DPI ratio.
            if (grapher.ForPrinter && PrinterInstalled())
                FillPolygonWithBitmap(canvas, &grapher, pts, parts, resource, brush.ForeColor,
                                      brush.BackColor,
                                      double(grapher.PrinterDpiY) / grapher.ScreenDpiY,
                                      GlobalPreferences().PrintPatternsAsBrush);
            else
                PatternFillPolygon(canvas, &grapher, pts, parts, resource, brush.ForeColor,
                                   brush.BackColor);
        } else {
            // The tile origin is tied to the text box, so the picture stays aligned with the text
            // wherever it is drawn.
            canvas.setBrushOrigin(rect.topLeft());
            canvas.fillRect(rect, QBrush(*pattern));
        }
        // Restoring drops the glyph clip before stroking; otherwise the outline would be cut to
        // the inside of the letters.
        canvas.restore();
        canvas.save();
        stroke();
    } else if (brush.GradientFill) {
        canvas.setClipPath(path, clipRegion ? Qt::IntersectClip : Qt::ReplaceClip);
        TVyGradient g;
        g.Direction = TVyFillDirection(brush.GradientDirection);
        g.StartColor = brush.ForeColor;
        g.EndColor = brush.BackColor;
        // The rectangle is passed with exclusive right and bottom edges.
        FillGradientRect(canvas, g, {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1});
        canvas.restore();
        canvas.save();
        stroke();
    } else {
        if (brush.Pattern == 1) canvas.fillPath(path, VyToQColor(brush.ForeColor));
        stroke();
    }
    canvas.restore();
}

void TVyTrueTypeText::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                           TVyDrawMode mode, const QRegion *clipRegion)
{
    const TVyPreferences &prefs = GlobalPreferences();
    // Hidden texts and texts without a base point draw nothing.
    if (!prefs.ShowTexts || Points().Count() < 1) return;
    TVyFontTool &f = *FontTool();
    const TVyPoint p = Points().GetPoint(0);

    if (Shadow() && mode == dmNormal) {
        const TVyPoint d = ShadowShift(grapher);
        // The copy gets pen style 0 and brush pattern 0 from Initialize, so it draws as plain text
        // in the shadow colour, beneath the real text.
        TVyTrueTypeText shadow({p.X + d.X, p.Y + d.Y}, Text(), f.Height, f.Angle);
        shadow.FontTool()->Assign(f);
        shadow.FontTool()->Color = prefs.ShadowColor;
        shadow.Draw(grapher, canvas, clip, mode, clipRegion);
    }

    const double hw = grapher.SizeToWorld(f.Height);
    const TVyMatrix m = GetTransformMatrix();
    const TVyPoint a = TransformPoint2D(p, m);
    const TVyPoint b = TransformPoint2D(Rotated({p.X, p.Y - hw}, f.Angle, p), m);
    const TVyPoint c = TransformPoint2D(Rotated({p.X + hw, p.Y}, f.Angle, p), m);
    // The pixel height after the entity transform, measured from transformed points.
    const int hp = grapher.WorldDistToScreenY(Dist2D(a, b));
    const TPoint at = grapher.WorldToScreen(a);
    // At 2 pixels or less the text is a single dot in the font colour.
    if (hp <= 2) {
        canvas.save();
        canvas.setPen(VyToQColor(f.Color));
        canvas.drawPoint(at.X, at.Y);
        canvas.restore();
        return;
    }
    const double angle = Angle2D(a, c);
    const TVyBrushTool &brush = *BrushTool();
    // The path-based fill is used only in normal mode, unrotated and untransformed, with an
    // outline or any fill, and taller than DpiY/32 pixels (3 px at 96 DPI).
    if (mode == dmNormal && angle == 0 &&
        (PenTool()->Style == 1 || brush.Pattern != 0 || brush.GradientFill || Bitmap(1)) &&
        !HasTransform() && grapher.DpiY() / 32 < hp) {
        DrawOutlined(grapher, canvas, at, hp, clipRegion);
        return;
    }
    if (mode == dmSelection) {
        // Selection re-measures with this grapher, so the drawn box matches the on-screen text;
        // the text itself is still drawn after it.
        LayoutBox(p, false, &grapher);
        TVyEntity::UpdateExtension();
        DrawBoxOutline(grapher, canvas, clip, mode, clipRegion);
    }

    // Glyphs come from the application's font database; without the
    // application object (a tool without a user interface) Qt would end the
    // process, so the text itself is left out.
    if (!qGuiApp) return;
    QFont font = CanvasFont(hp);
    const QFontMetrics fm(font);
    // Escapement in tenths of a degree, as the font engine takes it.
    const double degrees = std::nearbyint(angle * 1800 / std::numbers::pi) / 10;
    if (mode == dmRubberPen) {
        QPainterPath path;
        path.addText(QPointF(0, fm.ascent()), font, Text());
        QTransform t;
        t.translate(at.X, at.Y);
        // Negated because screen Y grows downward while the world angle turns counter-clockwise;
        // the same holds below.
        t.rotate(-degrees);
        // In rubber-band mode the glyphs are drawn as polygons in the mode instead of as text.
        DrawPathAsPolygons(t.map(path), grapher, canvas, clip, mode, clipRegion, 0, {}, false);
        return;
    }
    canvas.save();
    canvas.setFont(font);
    canvas.setPen(VyToQColor(f.Color));
    canvas.translate(at.X, at.Y);
    if (degrees != 0) canvas.rotate(-degrees);
    canvas.drawText(QPointF(0, fm.ascent()), Text());
    canvas.restore();
}
