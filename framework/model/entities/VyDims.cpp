/*
 * Implements what the three dimension kinds share: four defining points, the style (pen, stored
 * font bytes, text height, decimals), the record and script text, and seven generated child
 * entities that are drawn and hit-tested in the dimension's place. Each setter writes its field
 * and then calls UpdateExtension. UpdateExtension runs the kind's Layout to regenerate the
 * children and folds their boxes into the extent. Writes batched under a TVyNotifySuspension are
 * followed by one explicit UpdateExtension once the suspension's scope closes. Kinds fill the
 * children in geLine to geLabel order through the layout helpers at the end.
 */
#include "framework/model/entities/VyDims.h"

#include "framework/model/core/VyCodec.h"
#include "framework/model/core/VyErrors.h"
#include "framework/model/core/VyGeometry.h"
#include "framework/model/core/VyNotifySuspension.h"
#include "framework/model/core/VyStream.h"
#include "framework/model/core/VyStreamStrings.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/core/VyVectorGeometry.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyScriptFormat.h"
#include "framework/model/system/VyPreferences.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

TVyDimension::TVyDimension(int nPoints, bool canGrow) : TVyEntity(nPoints, canGrow)
{
    // The class is named explicitly; during construction a derived kind's override could not run
    // in any case.
    TVyDimension::Initialize();
}

TVyDimension::~TVyDimension()
{
    // The points' notification must not reach a half-destroyed dimension.
    Points().OnChange = nullptr;
}

void TVyDimension::Initialize()
{
    TVyEntity::Initialize();
    // Clearing the children makes the next layout rebuild them from scratch.
    FEntities.Clear();
    FPen = std::make_unique<TVyPenTool>();
    FPen->Assign(GlobalPreferences().DefaultPen);
    // The dimension pen starts from the default pen but always with style 1.
    FPen->Style = 1;
    const TVyFontTool &font = GlobalPreferences().DefaultFont;
    FFontName = TVyCodec::FromUnicode(font.Name);
    FTextHeight = font.Height;
}

void TVyDimension::CreatePoints(const TVyPoint &first, const TVyPoint &second,
                                const TVyPoint &third)
{
    TVyVector &pts = Points();
    {
        // Without the suspension, each AddPoint could start a layout on a vector that is still
        // incomplete.
        const TVyNotifySuspension quiet(pts);
        pts.AddPoint(first);
        pts.AddPoint(second);
        // Point 2 gets the marker so the first layout places the label itself. Point 3 carries the
        // kind's value (line position or offset).
        pts.AddPoint(AutoLabelPoint);
        pts.AddPoint(third);
    }
    // From here on the vector stays at exactly four points.
    pts.CanGrow = false;
    UpdateExtension();
}

TVyPenTool *TVyDimension::PenTool()
{
    // The pen is recreated from the default pen if it is missing; unlike Initialize, the style is
    // left as the default pen has it.
    if (!FPen) {
        FPen = std::make_unique<TVyPenTool>();
        FPen->Assign(GlobalPreferences().DefaultPen);
    }
    return FPen.get();
}

// ---------------------------------------------------------------- fields

TVyPoint TVyDimension::GetFirstPoint() const
{
    return Points().GetPoint(0);
}

TVyPoint TVyDimension::GetSecondPoint() const
{
    return Points().GetPoint(1);
}

TVyPoint TVyDimension::GetLabelPoint() const
{
    return Points().GetPoint(2);
}

void TVyDimension::SetFirstPoint(const TVyPoint &p)
{
    Points().PutPoint(0, p);
    UpdateExtension();
}

void TVyDimension::SetSecondPoint(const TVyPoint &p)
{
    Points().PutPoint(1, p);
    UpdateExtension();
}

void TVyDimension::SetLabelPoint(const TVyPoint &p)
{
    Points().PutPoint(2, p);
    UpdateExtension();
}

QString TVyDimension::FontName() const
{
    return TVyCodec::ToUnicode(FFontName);
}

void TVyDimension::SetFontName(const QString &name)
{
    FFontName = TVyCodec::FromUnicode(name);
    // The font is pushed to the label only once all seven children exist. Before that,
    // EnsureEntities reads FontName() when it creates the label.
    if (FEntities.Count() == geCount) Label().SetFontName(name);
    UpdateExtension();
}

void TVyDimension::SetTextHeight(double h)
{
    FTextHeight = h;
    UpdateExtension();
}

void TVyDimension::SetDecimals(int32_t n)
{
    FNumDecimals = n;
    UpdateExtension();
}

QString TVyDimension::FormatLength(double value, int32_t decimals)
{
    // A stored count of decimals is used up to what a double can show.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    // The C locale with DefaultNumberOptions groups thousands, so FormatLength(12345.678, 2) gives
    // "12,345.68". A count of -3 is clamped to 0 and gives "12,346"; a count of 40 is clamped to
    // 17.
    return c.toString(value, 'f', std::clamp(decimals, 0, 17));
}

// ---------------------------------------------------------------- record

void TVyDimension::SaveToStream(TVyStream &s)
{
    // The record is written in this order: entity base, kind fields, font bytes, pen, text height,
    // decimals. LoadFromStream must read it in the same order.
    TVyEntity::SaveToStream(s);
    SaveKindFields(s);
    WriteRawStrToStream(FFontName, s);
    PenTool()->SaveToStream(s);
    s.WriteDouble(FTextHeight);
    s.WriteInt32(FNumDecimals);
    SetStoredSize(StorageSize());
}

void TVyDimension::LoadFromStream(TVyStream &s)
{
    // This ensures FPen exists before FPen->LoadFromStream dereferences it.
    PenTool();
    FEntities.Clear();
    TVyVector &pts = Points();
    {
        const TVyNotifySuspension quiet(pts);
        // Growth is allowed while loading so the base entity can append the stored points.
        pts.CanGrow = true;
        TVyEntity::LoadFromStream(s);
        LoadKindFields(s);
        FFontName = ReadRawStrFromStream(s);
        FPen->LoadFromStream(s);
        FTextHeight = s.ReadDouble();
        FNumDecimals = s.ReadInt32();
        // The layout reads points 0 to 3.
        if (pts.Count() < 4) throw EVyVectorError();
        pts.CanGrow = false;
        BindPoints();
        SetStoredSize(StorageSize());
    }
    // This runs outside the suspension, so the layout is not skipped.
    UpdateExtension();
}

int TVyDimension::StorageSize()
{
    return int(FFontName.size());
}

// ---------------------------------------------------------------- script

QString TVyDimension::AsString()
{
    // Missing points are written as (0,0), and the last value as 0 when there are fewer than four
    // points, so the text always has the form "Keyword (x1,y1),(x2,y2),value".
    const TVyPoint a = Points().Count() > 0 ? Points().GetPoint(0) : TVyPoint{0, 0};
    const TVyPoint b = Points().Count() > 1 ? Points().GetPoint(1) : TVyPoint{0, 0};
    return QStringLiteral("%1 (%2,%3),(%4,%5),%6")
        .arg(ScriptKeyword(), ScriptReal(a.X), ScriptReal(a.Y), ScriptReal(b.X), ScriptReal(b.Y),
             ScriptReal(Points().Count() > 3 ? ScriptLastValue() : 0));
}

QString TVyDimension::AttribsAsString()
{
    TVyPenTool *pen = PenTool();
    // The two script lines are joined by CR LF. The colour is written in hex after "$", and Flow
    // is written as one of the two BooleanNames.
    return QStringLiteral("Pen %1,$%2,%3,%4\r\nVectorFont \"%5\"")
        .arg(int(pen->Style))
        .arg(ScriptHex(uint32_t(pen->Color)))
        .arg(ScriptReal(pen->Width))
        .arg(QLatin1String(BooleanNames[pen->Flow ? 1 : 0]))
        .arg(FontName());
}

// ---------------------------------------------------------------- extent, drawing, hits

void TVyDimension::UpdateExtension()
{
    if (Points().DisableEvents) return;
    Layout();
    // The fold starts from EmptyRect, so a dimension with no children keeps an empty box.
    TVyRect box = EmptyRect;
    for (int i = 0; i < FEntities.Count(); ++i) box = GrowBox(box, FEntities.Items(i)->Extent());
    // A pending move shows in the extent as it does in the drawing.
    SetExtent(HasTransform() ? TransformedBox(box) : box);
}

void TVyDimension::Draw(TVyGrapher &grapher, QPainter &canvas, const TVyRect &clip,
                        TVyDrawMode mode, const QRegion *clipRegion)
{
    const bool moved = HasTransform();
    // Each child borrows the pending matrix only for its own draw. On an exception the matrix is
    // removed before rethrowing, so no child keeps it.
    for (int i = 0; i < FEntities.Count(); ++i) {
        TVyEntity *e = FEntities.Items(i);
        if (moved) e->SetTransformMatrix(GetTransformMatrix());
        try {
            e->Draw(grapher, canvas, clip, mode, clipRegion);
        } catch (...) {
            if (moved) e->ResetTransform();
            throw;
        }
        // The generated entities keep no matrix between draws.
        if (moved) e->ResetTransform();
    }
}

int TVyDimension::PointCode(const TVyPoint &point, double &distance, bool useDrawPoints,
                            bool testInside, double aperture, int &pickedIndex) const
{
    // The first child whose code is pcInside or above wins. Lower codes are dropped. distance and
    // pickedIndex keep whatever the last child tested wrote to them.
    pickedIndex = pcNothing;
    for (int i = 0; i < FEntities.Count(); ++i) {
        const int code = FEntities.Items(i)->PointCode(point, distance, useDrawPoints, testInside,
                                                       aperture, pickedIndex);
        if (code >= pcInside) return code;
    }
    return pcNothing;
}

// ---------------------------------------------------------------- handles

std::unique_ptr<TVyVector> TVyDimension::GetControlPoints(TVyGrapher *)
{
    // There are five slots, one per kind handle. The vector is left empty when the points are
    // incomplete.
    auto v = std::make_unique<TVyVector>(5);
    if (Points().Count() >= 4) KindHandles(*v);
    return v;
}

void TVyDimension::UpdateControlPoint(int index, const TVyPoint &p, TVyGrapher *)
{
    // The range 0 to 4 matches the five handles from KindHandles.
    if (index < 0 || index > 4 || Points().Count() < 4) return;
    {
        // A handle move may write several points; under the suspension they lead to a single
        // layout afterwards.
        const TVyNotifySuspension quiet(Points());
        MoveKindHandle(index, p);
    }
    UpdateExtension();
}

// ---------------------------------------------------------------- layout helpers

void TVyDimension::EnsureEntities()
{
    // This must come first because both lambdas below dereference FPen.
    PenTool();
    TVyVector &pts = Points();
    if (pts.Count() == 0) {
        const TVyNotifySuspension quiet(pts);
        const bool grow = pts.CanGrow;
        pts.CanGrow = true;
        // Four zero points give the layout its indexes 0 to 3. The previous CanGrow is restored
        // afterwards.
        for (int i = 0; i < 4; ++i) pts.AddPoint({0, 0});
        pts.CanGrow = grow;
    }
    // Any existing child means all were built already, so they are built only once per Clear.
    if (FEntities.Count() != 0) return;
    auto line = [this](int n) {
        auto e = std::make_unique<TVyPolyLine>(n, true);
        e->PenTool()->Assign(*FPen);
        for (int i = 0; i < n; ++i) e->Points().AddPoint({0, 0});
        return e;
    };
    auto arrow = [this] {
        auto e = std::make_unique<TVyPolygon>(4, true);
        e->PenTool()->Assign(*FPen);
        // Arrows are closed four-point polygons filled with the pen colour.
        e->BrushTool()->Pattern = 1;
        e->BrushTool()->ForeColor = FPen->Color;
        for (int i = 0; i < 4; ++i) e->Points().AddPoint({0, 0});
        return e;
    };
    // The Add order must follow the ge enum, because Label and PutEntityPoints index the children
    // by it.
    FEntities.Add(line(2));
    FEntities.Add(line(2));
    FEntities.Add(arrow());
    FEntities.Add(arrow());
    FEntities.Add(line(2));
    FEntities.Add(line(2));
    auto label = std::make_unique<TVyFittedVectorText>(TVyPoint{0, 0}, QString(), 1.0, -1.0, 0);
    label->SetFontName(FontName());
    label->SetColor(FPen->Color);
    FEntities.Add(std::move(label));
}

TVyFittedVectorText &TVyDimension::Label() const
{
    // This cast holds only after EnsureEntities has put a TVyFittedVectorText in the geLabel slot.
    return static_cast<TVyFittedVectorText &>(*FEntities.Items(geLabel));
}

void TVyDimension::PutEntityPoints(int index, std::initializer_list<TVyPoint> points,
                                   int secondPartStart)
{
    TVyEntity *e = FEntities.Items(index);
    TVyVector &v = e->Points();
    {
        const TVyNotifySuspension quiet(v);
        v.Clear();
        int i = 0;
        for (const TVyPoint &p : points) {
            // A new part starts before the point at index secondPartStart. For example, {a,b,c,d}
            // with 2 gives the parts a–b and c–d. The default of -1 never matches, so one part is
            // made.
            if (i++ == secondPartStart) v.StartNewPart();
            v.AddPoint(p);
        }
    }
    e->UpdateExtension();
}

double TVyDimension::SetLabel(double length)
{
    TVyFittedVectorText &label = Label();
    // The text and height are applied as one update, and the width is read afterwards so it
    // reflects both.
    label.BeginUpdate();
    label.SetText(FormatLength(length, FNumDecimals));
    label.SetHeight(FTextHeight);
    label.SetWidth(-1);
    label.EndUpdate();
    return label.Width();
}

void TVyDimension::WriteLabelPoint(const TVyPoint &p)
{
    // The suspension lets a layout write the label position without starting another layout from
    // the point change.
    const TVyNotifySuspension quiet(Points());
    Points().PutPoint(2, p);
}

TVyPoint TVyDimension::LeaderEndOffLine(const TVyPoint &mid) const
{
    const TVyVector &frame = Label().Points();
    // The clearance is 0.2 of the text height. For example, a height of 2.5 gives d = 0.5.
    const double d = 0.2 * FTextHeight;
    const TVyPoint c0 = frame.GetPoint(0), c1 = frame.GetPoint(1), c2 = frame.GetPoint(2),
                   c3 = frame.GetPoint(3);
    TVyVector grown(5);
    // Each frame corner is moved by d in X and Y with the signs shown. The ring is closed by
    // repeating c0 as the fifth point.
    grown.AddPoint({c0.X - d, c0.Y + d});
    grown.AddPoint({c1.X - d, c1.Y - d});
    grown.AddPoint({c2.X + d, c2.Y - d});
    grown.AddPoint({c3.X + d, c3.Y + d});
    grown.AddPoint({c0.X - d, c0.Y + d});
    TVyVector segment(2);
    segment.AddPoint(mid);
    // The far end of the segment is the frame's centre, taken from the X values of c0 and c3 and
    // the Y values of c0 and c1.
    segment.AddPoint({(c0.X + c3.X) / 2, (c0.Y + c1.Y) / 2});
    TVyVector hits;
    // The first intersection found becomes the leader's end.
    if (VectIntersect(segment, grown, hits, true, true)) return hits.GetPoint(0);
    // The middle of the line lies under the label: no leader, rather than
    // one left pointing at where the label was before.
    return mid;
}
