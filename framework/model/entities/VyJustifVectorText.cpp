/*
 * Lays out a stroke-font text as one block inside a frame. TextBox measures the text with the font
 * and places it by the horizontal and vertical justification. UpdateExtension widens the frame
 * until it holds that box, and SetCorners turns the frame by the angle into five closing corner
 * points. Drawing, the record and the script all work from frame and angle. UpdateLayout and
 * ApplyTransform go the other way, rebuilding frame and angle from the points. Each setter defined
 * here ends in UpdateExtension, while SetColor and SetTextBytes leave the layout alone.
 */
#include "framework/model/entities/VyJustifVectorText.h"

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/core/VyScopeExit.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyEntityCanvas.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyBoxHandles.h"
#include "framework/model/entities/VyScriptFormat.h"
#include "framework/model/entities/VyVectorTextDraw.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/vectorfonts/VyVectorFonts.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {
// Orders each axis so that X1<=X2 and Y1<=Y2. For example, (3,5,1,2) becomes (1,2,3,5).
TVyRect Normalised(const TVyRect &r)
{
    return {std::min(r.X1, r.X2), std::min(r.Y1, r.Y2), std::max(r.X1, r.X2), std::max(r.Y1, r.Y2)};
}

TVyPoint Mid(const TVyPoint &a, const TVyPoint &b)
{
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}
}  // namespace

TVyJustifVectorText::TVyJustifVectorText(int nPoints, bool canGrow)
    : TVyClosedEntity(nPoints < 5 ? 5 : nPoints, canGrow)
{
    TVyJustifVectorText::Initialize();
}

TVyJustifVectorText::TVyJustifVectorText(const TVyRect &frame, const QString &text, double height)
    : TVyJustifVectorText(5, true)
{
    FText = StringToCp949(text.isEmpty() ? QStringLiteral("W") : text);
    FHeight = height;
    FFrame = Normalised(frame);
    FAngle = 0;
    UpdateExtension();
}

TVyJustifVectorText::~TVyJustifVectorText() = default;

void TVyJustifVectorText::Initialize()
{
    TVyClosedEntity::Initialize();
    // Takes the default font by name from the preferences, falling back to item 0 of the global
    // font list when the name is not found and that list exists. FFont stays null otherwise, and
    // Draw then shows nothing.
    const TVyFontTool &f = GlobalPreferences().DefaultFont;
    FFont = VectorFontByName(f.Name);
    if (!FFont)
        if (TVyVectorFonts *fonts = GlobalVectorFonts()) FFont = fonts->Items(0);
    FColor = f.Color;
    FCharSpacing = 0.1;
    FLineSpacing = 0.02;
    PenTool()->Style = 0;
    BrushTool()->Pattern = 0;
    FHorzJustif = 0;
    FVertJustif = 0;
}

// ---------------------------------------------------------------- fields

TVyVectorFont *TVyJustifVectorText::Font() const
{
    return LiveVectorFont(FFont);
}

void TVyJustifVectorText::SetFont(TVyVectorFont *font)
{
    FFont = font;
    UpdateExtension();
}

QString TVyJustifVectorText::GetFontName() const
{
    const TVyVectorFont *f = Font();
    return f ? f->Name() : QString();
}

void TVyJustifVectorText::SetFontName(const QString &name)
{
    SetFont(VectorFontByName(name));
}

QString TVyJustifVectorText::Text() const
{
    return Cp949ToString(FText);
}

void TVyJustifVectorText::SetText(const QString &text)
{
    FText = StringToCp949(text);
    UpdateExtension();
}

void TVyJustifVectorText::SetHeight(double h)
{
    FHeight = h;
    UpdateExtension();
}

void TVyJustifVectorText::SetAngle(double a)
{
    FAngle = a;
    UpdateExtension();
}

void TVyJustifVectorText::SetHorzJustif(uint8_t j)
{
    FHorzJustif = j;
    UpdateExtension();
}

void TVyJustifVectorText::SetVertJustif(uint8_t j)
{
    FVertJustif = j;
    UpdateExtension();
}

void TVyJustifVectorText::SetCharSpacing(double s)
{
    FCharSpacing = s;
    UpdateExtension();
}

void TVyJustifVectorText::SetLineSpacing(double s)
{
    FLineSpacing = s;
    UpdateExtension();
}

void TVyJustifVectorText::SetFrame(const TVyRect &frame)
{
    FFrame = frame;
    UpdateExtension();
}

// ---------------------------------------------------------------- layout

TVyRect TVyJustifVectorText::TextBox() const
{
    // Measures the text with the font, or uses NullRect without a font, then shifts it into the
    // normalised frame. Horizontal 1 centres the block's width and 2 aligns its right edge.
    // Vertical 0 puts the top at the frame's top, 1 puts the text origin at the frame's middle,
    // and 2 puts the bottom on the frame's bottom. Any other value acts as 0. For example, frame
    // (0,0)-(10,5), measured box (0,-2)-(4,1), horizontal 1 and vertical 0 give x=3 and y=4, so
    // the box is (3,2)-(7,5).
    TVyRect q = NullRect;
    if (const TVyVectorFont *f = Font())
        q = f->GetTextExtent(VectorTextMeasured(Text()), FHeight, FCharSpacing, FLineSpacing);
    const TVyRect fr = Normalised(FFrame);
    const double w = q.X2 - q.X1;
    double x = fr.X1, y = fr.Y2 - q.Y2;
    if (FHorzJustif == 1) x = (fr.X1 + fr.X2 - w) / 2;
    if (FHorzJustif == 2) x = fr.X2 - w;
    if (FVertJustif == 1) y = (fr.Y1 + fr.Y2) / 2;
    if (FVertJustif == 2) y = fr.Y1 - q.Y1;
    return {q.X1 + x, q.Y1 + y, q.X2 + x, q.Y2 + y};
}

void TVyJustifVectorText::SetCorners(const TVyRect &fr)
{
    TVyVector &pts = Points();
    // Change notices are held back while the points are rebuilt, and growth is allowed only for
    // that rebuild.
    const TVyNotifySuspension quiet(pts);
    const bool grow = pts.CanGrow;
    pts.CanGrow = true;
    const TVyPoint p0{fr.X1, fr.Y1};
    // Corners run from (X1,Y1) round the frame as given and close back on it. With a non-zero
    // angle, each corner is turned about that first corner.
    const TVyMatrix turn = RotateMatrix2D(FAngle, p0);
    const TVyPoint corners[5] = {p0, {fr.X2, fr.Y1}, {fr.X2, fr.Y2}, {fr.X1, fr.Y2}, p0};
    pts.SetCount(0);
    for (const TVyPoint &c : corners) pts.AddPoint(FAngle != 0 ? TransformPoint2D(c, turn) : c);
    pts.CanGrow = grow;
}

void TVyJustifVectorText::UpdateExtension()
{
    // Growing the frame moves a centred text with it, so one step may leave
    // the text sticking out again: grow until the frame holds the text. The
    // steps halve the gap, so within the range of a double (about 2,100
    // halvings) they reach a frame that the next step leaves as it is; a
    // record read and written again then keeps its frame.
    for (int step = 0; step < 4096; ++step) {
        const TVyRect box = TextBox();
        const TVyRect before = FFrame;
        // X1 is never moved, so the frame grows only to the right and up or down.
        FFrame.X2 = std::max(FFrame.X2, box.X2);
        FFrame.Y1 = std::min(FFrame.Y1, box.Y1);
        FFrame.Y2 = std::max(FFrame.Y2, box.Y2);
        // Stops when a pass leaves all four coordinates bit for bit as they were.
        if (std::memcmp(&FFrame, &before, sizeof before) == 0) break;
    }
    SetCorners(FFrame);
    TVyEntity::UpdateExtension();
}

// ---------------------------------------------------------------- record

void TVyJustifVectorText::SaveToStream(TVyStream &s)
{
    // Fields are written in this order, and LoadFromStream reads the same order. The font is
    // stored as its index in the font list and the text as raw CP949 bytes.
    s.WriteInt32(ID());
    s.WriteDouble(FFrame.X1);
    s.WriteDouble(FFrame.Y1);
    s.WriteDouble(FFrame.X2);
    s.WriteDouble(FFrame.Y2);
    s.WriteInt32(VectorFontIndex(Font()));
    WriteRawStrToStream(FText, s);
    s.WriteDouble(FHeight);
    s.WriteDouble(FAngle);
    s.WriteInt32(int32_t(FColor));
    s.WriteByte(FHorzJustif);
    s.WriteByte(FVertJustif);
    s.WriteDouble(FCharSpacing);
    s.WriteDouble(FLineSpacing);
    PenTool()->SaveToStream(s);
    BrushTool()->SaveToStream(s);
    SetStoredSize(StorageSize());
}

void TVyJustifVectorText::LoadFromStream(TVyStream &s)
{
    // Runs however the read ends, so the fields reached so far still get corners and a stored
    // size.
    const TVyScopeExit finish([this] {
        UpdateExtension();
        SetStoredSize(StorageSize());
    });
    SetID(s.ReadInt32());
    FFrame.X1 = s.ReadDouble();
    FFrame.Y1 = s.ReadDouble();
    FFrame.X2 = s.ReadDouble();
    FFrame.Y2 = s.ReadDouble();
    FFont = VectorFontAt(s.ReadInt32());
    FText = ReadRawStrFromStream(s);
    FHeight = s.ReadDouble();
    FAngle = s.ReadDouble();
    FColor = TColor(s.ReadInt32());
    FHorzJustif = s.ReadByte();
    FVertJustif = s.ReadByte();
    FCharSpacing = s.ReadDouble();
    FLineSpacing = s.ReadDouble();
    PenTool()->LoadFromStream(s);
    BrushTool()->LoadFromStream(s);
}

int TVyJustifVectorText::StorageSize()
{
    // Base size plus the text's byte count, the one variable-length part of the record.
    return TVyEntity::StorageSize() + int(FText.size());
}

// ---------------------------------------------------------------- script

QString TVyJustifVectorText::AttribsAsString()
{
    return QStringLiteral("VectorFont \"%1\"").arg(GetFontName());
}

QString TVyJustifVectorText::AsString()
{
    // The angle is written in degrees, converted from the radians kept in FAngle, and the colour
    // as hex. The two justification bytes fill %9 and %10 through separate arg calls after the
    // eight strings.
    return QStringLiteral("JustifText (%1,%2),(%3,%4),\"%5\",%6,%7,$%8,%9,%10")
        .arg(ScriptReal(FFrame.X1), ScriptReal(FFrame.Y1), ScriptReal(FFrame.X2),
             ScriptReal(FFrame.Y2), ScriptQuoted(Text()), ScriptReal(FHeight),
             ScriptReal(FAngle * 180 / std::numbers::pi), ScriptHex(uint32_t(FColor)))
        .arg(FHorzJustif)
        .arg(FVertJustif);
}

// ---------------------------------------------------------------- drawing

void TVyJustifVectorText::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                               TVyDrawMode mode, const QRegion *clipRegion)
{
    const TVyVectorFont *font = Font();
    // Nothing is drawn without a font, with texts hidden in the preferences, or before the five
    // corners exist.
    if (!font || !GlobalPreferences().ShowTexts || Points().Count() < 5) return;
    // Pen and brush are saved and put back on every exit, because the rubber-band case changes the
    // pen style in place.
    const TVyPenTool keptPen = *PenTool();
    const TVyBrushTool keptBrush = *BrushTool();
    const TVyScopeExit restore([&] {
        *PenTool() = keptPen;
        *BrushTool() = keptBrush;
    });
    if (mode == dmRubberPen) PenTool()->Style = 1;
    // The frame's outline and fill are drawn when pen or brush is set, or for selection.
    // Rubber-band and selection drawing stop after the frame and show no glyphs.
    if (PenTool()->Style != 0 || BrushTool()->Pattern != 0 || mode == dmSelection) {
        EntityDrawClosed(Points(), canvas, clip, Extent(), grapher, *PenTool(), *BrushTool(),
                         GetTransformMatrix(), mode, nullptr, clipRegion);
        if (mode == dmRubberPen || mode == dmSelection) return;
    }
    // Glyphs use a copy of the saved pen with style 1, width 0 and the text colour.
    TVyPenTool pen = keptPen;
    pen.Style = 1;
    pen.Width = 0;
    pen.Color = FColor;
    const TVyRect box = TextBox();
    // Glyphs are laid out unrotated in frame coordinates, then turned by FAngle about the first
    // corner and combined with the entity's pending transform.
    const TVyMatrix place =
        MultiplyMatrix(GetTransformMatrix(), RotateMatrix2D(FAngle, Points().GetPoint(0)));
    // The first line's baseline sits one height below the box's top. A space advances
    // (FCharSpacing+0.5) heights, so height 2 with spacing 0.1 moves 1.2 units. A glyph advances
    // its box's right edge plus FCharSpacing, times the height. Each line then steps down by its
    // measured height plus FLineSpacing heights.
    TVyPoint start{box.X1, box.Y2 - FHeight};
    for (const QString &line : VectorTextLines(Text())) {
        double x = 0;
        for (const QChar c : line) {
            if (c == u' ') {
                x += (FCharSpacing + 0.5) * FHeight;
                continue;
            }
            const TVyVectorChar &g = GlyphOrDefault(*font, c);
            DrawVectorGlyph(g, FHeight, FHeight, {start.X + x, start.Y}, place, grapher, canvas,
                            clip, pen, mode, clipRegion);
            x += (g.Box().X2 + FCharSpacing) * FHeight;
        }
        const TVyRect e = font->GetTextExtent(line, FHeight, FCharSpacing, FLineSpacing);
        start.Y -= (e.Y2 - e.Y1) + FHeight * FLineSpacing;
    }
}

// ---------------------------------------------------------------- editing

TVyPoint TVyJustifVectorText::MoveHandle() const
{
    // Uses the preference reference point when set. Otherwise it takes the midpoint of the left
    // edge's middle (corners 3 and 0) and the right edge's middle (1 and 2), which is the frame's
    // centre.
    const TVyPoint ref = GlobalPreferences().ReferencePoint;
    if (!(ref == InvalidPoint)) return ref;
    const TVyVector &p = Points();
    return Mid(Mid(p.GetPoint(3), p.GetPoint(0)), Mid(p.GetPoint(1), p.GetPoint(2)));
}

std::unique_ptr<TVyVector> TVyJustifVectorText::GetControlPoints(TVyGrapher *grapher)
{
    // Corners are rebuilt first if fewer than five exist. Handles 0 to 7 come from BoxEdgeHandles,
    // 8 moves and 9 rotates. The rotate handle points toward the right edge's middle: half an inch
    // of screen from the move handle with a grapher and a non-zero distance, else two thirds of
    // the way there.
    if (Points().Count() < 5) UpdateExtension();
    auto v = std::make_unique<TVyVector>(10);
    TVyBoxOutline o;
    for (int i = 0; i < 5; ++i) o[size_t(i)] = Points().GetPoint(i);
    for (const TVyPoint &p : BoxEdgeHandles(o)) v->AddPoint(p);
    const TVyPoint move = MoveHandle();
    const TVyPoint right = Mid(o[1], o[2]);
    v->AddPoint(move);
    const double d = Dist2D(move, right);
    TVyPoint rotate{move.X + (right.X - move.X) * 2 / 3, move.Y + (right.Y - move.Y) * 2 / 3};
    if (grapher && d > 0) {
        const double len = grapher->ScreenFloatDistToWorldY(grapher->ScreenDpiY / 2.0);
        rotate = {move.X + (right.X - move.X) * len / d, move.Y + (right.Y - move.Y) * len / d};
    }
    v->AddPoint(rotate);
    return v;
}

TVyControlPointType TVyJustifVectorText::GetControlPointType(int index) const
{
    if (index == 8) return cptMove;
    if (index == 9) return cptRotate;
    return cptNode;
}

void TVyJustifVectorText::UpdateControlPoint(int index, const TVyPoint &n, TVyGrapher *grapher)
{
    // Indices past 9 are ignored. The reshape writes the stored points only, and UpdateLayout is
    // what turns moved points back into frame and angle.
    if (index < 0 || index > 9) return;
    const std::unique_ptr<TVyVector> handles = GetControlPoints(grapher);
    TVyBoxOutline o;
    ReshapeStoredBoxOutline(Points(), o, index, n, handles->GetPoint(8), handles->GetPoint(9));
}

void TVyJustifVectorText::UpdateLayout(TVyGrapher *)
{
    // The angle is the direction of the first edge. Corner 2 is turned back by that angle about
    // corner 0, which yields the unrotated frame from corner 0 to corner 2.
    if (Points().Count() < 5) return;
    const TVyPoint c0 = Points().GetPoint(0);
    FAngle = Angle2D(c0, Points().GetPoint(1));
    const TVyPoint c2 = TransformPoint2D(Points().GetPoint(2), RotateMatrix2D(-FAngle, c0));
    FFrame = {c0.X, c0.Y, c2.X, c2.Y};
    UpdateExtension();
}

void TVyJustifVectorText::ApplyTransform()
{
    // Rebuilds the corners from the frame and transforms them. The angle comes from the first
    // edge, and the width and height from the edges to corners 1 and 3, so any transform ends as a
    // plain turned rectangle. The text height is cut to the new frame height but never raised:
    // height 5 in a frame squeezed to 3 becomes 3.
    SetCorners(FFrame);
    const TVyMatrix m = GetTransformMatrix();
    TVyPoint c[5];
    for (int i = 0; i < 5; ++i) c[i] = TransformPoint2D(Points().GetPoint(i), m);
    FAngle = Angle2D(c[0], c[1]);
    const double w = Dist2D(c[0], c[1]), h = Dist2D(c[0], c[3]);
    if (FHeight > h) FHeight = h;
    FFrame = {c[0].X, c[0].Y, c[0].X + w, c[0].Y + h};
    ResetTransform();
    UpdateExtension();
}
