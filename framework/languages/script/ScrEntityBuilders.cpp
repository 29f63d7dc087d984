// The entity builders of the script language for the kinds of the map
// model, and the registry through which later kinds add theirs.
#include "framework/languages/script/ScrEntityArgs.h"

#include "framework/languages/script/ScrText.h"
#include "framework/languages/ScrYaccRules.h"
#include "framework/model/entities/VyArc.h"
#include "framework/model/entities/VyBlockInsert.h"
#include "framework/model/entities/VyDims.h"
#include "framework/model/entities/VySplineText.h"
#include "framework/model/entities/VyTrueTypeTextFX.h"
#include "framework/model/pictures/VyBandsBitmap.h"
#include "framework/model/pictures/VyCustomPicture.h"
#include "framework/model/pictures/VyPersistBitmap.h"
#include "framework/model/pictures/VyPictureRef.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/entities/VyJustifVectorText.h"
#include "framework/model/entities/VyGroupEntity.h"
#include "framework/model/entities/VyMTrueTypeText.h"
#include "framework/model/entities/VyPlace.h"
#include "framework/model/entities/VyPointEntities.h"
#include "framework/model/entities/VySpline.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/languages/script/ScrContext.h"
#include "framework/model/drawing/VyGrapher.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/core/VyIntegerList.h"
#include "framework/model/entities/VyPolyLine.h"
#include "framework/model/entities/VyPolygon.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/entities/VyTableEntity.h"
#include "framework/model/core/VyVector.h"

#include <cmath>
#include <map>
#include <stdexcept>

// Reads value i and converts it with the same ScrToInt helper the parser uses, so a builder sees
// the script's own conversion rules.
int TVyScrEntityArgs::Int(int i) const
{
    return ScrToInt(values.at(i));
}
double TVyScrEntityArgs::Float(int i) const
{
    // Goes through ScrToFloat, which turns the stored decimal text into a number.
    return ScrToFloat(values.at(i));
}
bool TVyScrEntityArgs::Flag(int i) const
{
    // Goes through ScrToFlag, which reads a TRUE or FALSE value as it was written.
    return ScrToFlag(values.at(i));
}
// Returns the stored value unchanged, because the parser already unquoted quoted texts when it
// filled values.
QString TVyScrEntityArgs::Text(int i) const
{
    return values.at(i);
}

namespace {
// Script angles are written in degrees and the model setters take radians, so 90 becomes 90 *
// kDegToRad ≈ 1.5708.
constexpr double kDegToRad = M_PI / 180.0;

// Points are bounds-checked here, so a statement with fewer points than its builder reads raises
// std::out_of_range instead of reading past the vector.
const TVyPoint &PointAt(const TVyScrEntityArgs &a, size_t i)
{
    if (i >= a.points.size()) throw std::out_of_range("List index out of bounds");
    return a.points[i];
}

// Shared builder of PLINE and POLYGON. The capacity is at least 1, so an empty point list still
// constructs. Points, part starts, arc segment indices and bezier points are added between
// BeginUpdate and EndUpdate, and the extension is recomputed only once all of them are in.
template <class T> std::unique_ptr<TVyEntity> Curved(const TVyScrEntityArgs &a, TVyScrContext &)
{
    auto e = std::make_unique<T>(std::max<int>(1, static_cast<int>(a.points.size())), true);
    e->BeginUpdate();
    e->Points().AddPoints(a.points);
    // Part starts are copied exactly as the parser recorded them: points p0..p4 with a separator
    // after p2 give parts {0, 3}.
    for (int32_t start : a.parts) e->Points().Parts().Add(start);
    for (int32_t index : a.arcSegments) e->ArcSegments().Add(index);
    for (const TVyBezierPoint &b : a.beziers) e->BezierPoints().Add(b);
    e->EndUpdate();
    e->UpdateExtension();
    return e;
}

std::unique_ptr<TVyEntity> Line(const TVyScrEntityArgs &a, TVyScrContext &)
{
    // Uses only the first two points, and any further points are ignored.
    auto e = std::make_unique<TVyPolyLine>(2, true);
    e->Points().AddPoints(TVyPointArray{PointAt(a, 0), PointAt(a, 1)});
    return e;
}

std::unique_ptr<TVyEntity> Rectangle(const TVyScrEntityArgs &a, TVyScrContext &)
{
    // The two points go to the constructor as written. Value 0 is the rotation in degrees and
    // value 1 is the corner radius.
    auto e = std::make_unique<TVyRectangle>(PointAt(a, 0), PointAt(a, 1));
    e->SetRotangle(a.Float(0) * kDegToRad);
    e->SetCornerRadius(a.Float(1));
    return e;
}

// ARC centre, radius, start, sweep, direction, kind.
std::unique_ptr<TVyEntity> ArcCentre(const TVyScrEntityArgs &a, TVyScrContext &)
{
    // Value 0 is the radius, values 1 and 2 are the start and sweep in degrees, value 3 is the
    // direction flag and value 4 is the kind narrowed to a byte. For example, a start of 180 gives
    // π.
    const TVyPoint c = PointAt(a, 0);
    auto e = std::make_unique<TVyArc>(3, true);
    e->SetArc(c.X, c.Y, a.Float(0), a.Float(1) * kDegToRad, a.Float(2) * kDegToRad, a.Flag(3));
    e->SetKind(static_cast<uint8_t>(a.Int(4)));
    return e;
}

std::unique_ptr<TVyEntity> ArcThreePoint(const TVyScrEntityArgs &a, TVyScrContext &)
{
    // The arc runs through the three written points, and the only value read is the kind.
    auto e = std::make_unique<TVyArc>(PointAt(a, 0), PointAt(a, 1), PointAt(a, 2));
    e->SetKind(static_cast<uint8_t>(a.Int(0)));
    return e;
}

std::unique_ptr<TVyEntity> Ellipse(const TVyScrEntityArgs &a, TVyScrContext &)
{
    // The two points go to the constructor, and value 0 is the rotation in degrees.
    auto e = std::make_unique<TVyEllipse>(PointAt(a, 0), PointAt(a, 1));
    e->SetRotangle(a.Float(0) * kDegToRad);
    return e;
}

std::unique_ptr<TVyEntity> None(const TVyScrEntityArgs &, TVyScrContext &)
{
    // Reads no arguments at all.
    return std::make_unique<TVyNone>();
}

std::unique_ptr<TVyEntity> Point(const TVyScrEntityArgs &a, TVyScrContext &)
{
    // The colour is the default pen's colour at build time, so a PEN statement earlier in the same
    // script changes it.
    return std::make_unique<TVyPointEntity>(PointAt(a, 0), GlobalPreferences().DefaultPen.Color);
}

// PLACE p, text: the default symbol, its height in world units of the view.
std::unique_ptr<TVyEntity> Place(const TVyScrEntityArgs &a, TVyScrContext &context)
{
    // The symbol height is converted from a size to world units only when the context has a
    // grapher; without a view the raw height stays. UpdateExtension runs after that change so the
    // extent matches the final height.
    auto e = std::make_unique<TVyPlace>(PointAt(a, 0));
    e->SetText(a.Text(0));
    if (TVyGrapher *g = context.Grapher())
        e->SymbolTool()->Height = g->SizeToWorld(e->SymbolTool()->Height);
    e->UpdateExtension();
    return e;
}

std::unique_ptr<TVyEntity> Spline(const TVyScrEntityArgs &a, TVyScrContext &)
{
    auto e = std::make_unique<TVySpline>(std::max<int>(1, static_cast<int>(a.points.size())), true);
    e->BeginUpdate();
    e->Points().AddPoints(a.points);
    for (int32_t start : a.parts) e->Points().Parts().Add(start);
    e->EndUpdate();
    return e;
}

std::unique_ptr<TVyEntity> Group(const TVyScrEntityArgs &a, TVyScrContext &)
{
    auto e = std::make_unique<TVyGroupEntity>();
    // The parser hands its members over; the builder's arguments are its own.
    auto &members = const_cast<TVyScrEntityArgs &>(a).members;
    for (auto &m : members) e->Add(std::move(m));
    members.clear();
    return e;
}

// TRUETYPETEXT p, text, height, angle (degrees): the default TrueType font.
std::unique_ptr<TVyEntity> TrueTypeText(const TVyScrEntityArgs &a, TVyScrContext &)
{
    return std::make_unique<TVyTrueTypeText>(PointAt(a, 0), a.Text(0), a.Float(1),
                                             a.Float(2) * kDegToRad);
}

// MTRUETYPETEXT p, text, horizontal and vertical alignment, box width, box
// height, height, angle (degrees).
std::unique_ptr<TVyEntity> MTrueTypeText(const TVyScrEntityArgs &a, TVyScrContext &)
{
    auto e = std::make_unique<TVyMTrueTypeText>(PointAt(a, 0), a.Text(0), a.Float(3), a.Float(4),
                                                a.Float(5), a.Float(6) * kDegToRad);
    e->SetHorzAlignment(static_cast<uint8_t>(a.Int(1)));
    e->SetVertAlignment(static_cast<uint8_t>(a.Int(2)));
    return e;
}

// FITTEDTEXT p, text, height, width, angle (degrees), colour: the vector
// font named by the last VECTORFONT statement before it (the one that the
// entity's own script text writes), else the one in force before the text.
std::unique_ptr<TVyEntity> FittedText(const TVyScrEntityArgs &a, TVyScrContext &)
{
    // Value 1 is the height, value 2 the width, value 3 the angle in degrees and value 4 the
    // colour as decimal text. The font name is read from DefaultFont.Name at build time, which the
    // latest VECTORFONT statement of this parser sets.
    auto e = std::make_unique<TVyFittedVectorText>(PointAt(a, 0), a.Text(0), a.Float(1), a.Float(2),
                                                   a.Float(3) * kDegToRad);
    e->SetFontName(GlobalPreferences().DefaultFont.Name);
    e->SetColor(TColor(a.Int(4)));
    return e;
}

// JUSTIFTEXT p1, p2, text, height, angle (degrees), colour, horizontal and
// vertical justification.
std::unique_ptr<TVyEntity> JustifText(const TVyScrEntityArgs &a, TVyScrContext &)
{
    const TVyPoint p1 = PointAt(a, 0), p2 = PointAt(a, 1);
    // The two points become the box as x1, y1, x2, y2. Value 1 is the height, value 2 the angle in
    // degrees, value 3 the colour, and values 4 and 5 the justifications.
    auto e = std::make_unique<TVyJustifVectorText>(TVyRect{p1.X, p1.Y, p2.X, p2.Y}, a.Text(0),
                                                   a.Float(1));
    e->SetFontName(GlobalPreferences().DefaultFont.Name);
    e->SetColor(TColor(a.Int(3)));
    e->SetAngle(a.Float(2) * kDegToRad);
    e->SetHorzJustif(static_cast<uint8_t>(a.Int(4)));
    e->SetVertJustif(static_cast<uint8_t>(a.Int(5)));
    return e;
}

// TABLE p1, p2, rows, columns, horizontal lines, vertical lines, grid
// visible, grid byte, grid colour, grid width, border width, lowered colour,
// then the COLUMN blocks: font, width, transparent, colour, alignment, type;
// the title's font, caption, alignment, colour, transparent; the row texts.
std::unique_ptr<TVyEntity> Table(const TVyScrEntityArgs &a, TVyScrContext &)
{
    auto e = std::make_unique<TVyTableEntity>(PointAt(a, 0), PointAt(a, 1));
    // Values 2 and 3 form a bit set: horizontal lines give 1 and vertical lines give 2, so both
    // true gives 3.
    e->SetLineOptions(static_cast<uint8_t>((a.Flag(2) ? 1 : 0) | (a.Flag(3) ? 2 : 0)));
    e->SetGridVisible(a.Flag(4));
    e->SetGridByte(static_cast<uint8_t>(a.Int(5)));
    e->SetGridColor(TColor(a.Int(6)));
    e->SetGridWidth(a.Float(7));
    e->SetBorderWidth(a.Float(8));
    e->SetLoweredColor(TColor(a.Int(9)));
    // Value 1 is the declared column count, and a negative count is treated as zero. Every
    // declared column is added even when fewer COLUMN blocks were written; those columns keep what
    // Columns().Add() gives them. Blocks beyond the count are ignored.
    const int declared = std::max(0, a.Int(1));
    for (int i = 0; i < declared; ++i) {
        TVyColumnItem *c = e->Columns().Add();
        if (i >= static_cast<int>(a.columns.size())) continue;
        const TVyScrTableColumn &from = a.columns[size_t(i)];
        // Copies name, charset, style, colour, angle and height of a font tool into the table's
        // own font type.
        auto font = [](const TVyFontTool &f) {
            TVyTableFont t;
            t.Name = f.Name;
            t.CharSet = f.CharSet;
            t.Style = f.Style;
            t.Color = f.Color;
            t.Angle = f.Angle;
            t.Height = f.Height;
            return t;
        };
        c->Font = font(from.font);
        // QStringList::value yields an empty string for a missing index, so a short format or
        // title list reaches the converters with empty text rather than indexing out of range.
        c->Width = ScrToFloat(from.format.value(0));
        c->Transparent = ScrToFlag(from.format.value(1));
        c->Color = TColor(ScrToInt(from.format.value(2)));
        c->Alignment = static_cast<uint8_t>(ScrToInt(from.format.value(3)));
        c->ColumnType = static_cast<uint8_t>(ScrToInt(from.format.value(4)));
        c->Title().Font = font(from.titleFont);
        c->Title().Caption = from.title.value(0);
        c->Title().Alignment = static_cast<uint8_t>(ScrToInt(from.title.value(1)));
        c->Title().Color = TColor(ScrToInt(from.title.value(2)));
        c->Title().Transparent = ScrToFlag(from.title.value(3));
        c->Rows = from.rows;
    }
    // The row count, value 0, is set only after all the columns exist.
    e->SetRowCount(a.Int(0));
    return e;
}

// INSERT p, block name, angle (degrees), scale X, scale Y, text.
std::unique_ptr<TVyEntity> Insert(const TVyScrEntityArgs &a, TVyScrContext &)
{
    // Value 0 is the block name, value 1 the angle in degrees, values 2 and 3 the X and Y scales,
    // and value 4 the text, which is set after construction.
    auto e = std::make_unique<TVyBlockInsert>(a.Text(0), PointAt(a, 0), a.Float(1) * kDegToRad,
                                              a.Float(2), a.Float(3));
    e->SetText(a.Text(4));
    return e;
}

// TRUETYPETEXTFX p, text, height, angle (degrees), border style, pivot,
// shadow colour, hide shadow, inflate factor, shadow displacement, rounded.
std::unique_ptr<TVyEntity> TrueTypeTextFX(const TVyScrEntityArgs &a, TVyScrContext &)
{
    // Value 3, the border style, goes to the constructor. The second written point becomes the
    // pivot, and UpdateExtension runs only after all shadow and inflate settings are applied.
    auto e =
        std::make_unique<TVyTrueTypeTextFX>(PointAt(a, 0), a.Text(0), a.Float(1),
                                            a.Float(2) * kDegToRad, static_cast<uint8_t>(a.Int(3)));
    e->SetPivot(PointAt(a, 1));
    e->SetShadowColor(TColor(a.Int(4)));
    e->SetHideShadow(a.Flag(5));
    e->SetInflateFactor(a.Float(6));
    e->SetShadowDisplaceFactor(a.Float(7));
    e->SetRounded(a.Flag(8));
    e->UpdateExtension();
    return e;
}

// SPLINETEXT TrueType flag, text, control points.
std::unique_ptr<TVyEntity> SplineText(const TVyScrEntityArgs &a, TVyScrContext &)
{
    // Value 0 is the TrueType flag and value 1 is the text. The entity's initial points are
    // cleared first, so only the script's control points remain.
    auto e = std::make_unique<TVySplineText>(a.Flag(0), a.Text(1));
    e->BeginUpdate();
    e->Points().Clear();
    e->Points().AddPoints(a.points);
    e->EndUpdate();
    return e;
}

// DIMHORIZONTAL, DIMVERTICAL, DIMPARALLEL p1, p2, line position.
template <class T> std::unique_ptr<TVyEntity> Dimension(const TVyScrEntityArgs &a, TVyScrContext &)
{
    // One builder serves all three dimension kinds: two points plus value 0 as the line position.
    return std::make_unique<T>(PointAt(a, 0), PointAt(a, 1), a.Float(0));
}

// PICTUREREF p1, p2, file, transparency, angle (radians).
std::unique_ptr<TVyEntity> PictureRef(const TVyScrEntityArgs &a, TVyScrContext &)
{
    auto e = std::make_unique<TVyPictureRef>(PointAt(a, 0), PointAt(a, 1), a.Text(0));
    e->SetTransparency(static_cast<uint8_t>(a.Int(1)));
    // Unlike the other kinds, the angle here is passed as written, with no degree conversion.
    e->SetRotangle(a.Float(2));
    return e;
}

// BANDSBITMAP p1, p2, file, transparency.
std::unique_ptr<TVyEntity> BandsBitmap(const TVyScrEntityArgs &a, TVyScrContext &)
{
    auto e = std::make_unique<TVyBandsBitmap>(PointAt(a, 0), PointAt(a, 1), a.Text(0));
    // Value 1 is the transparency, narrowed to a byte.
    e->SetTransparency(static_cast<uint8_t>(a.Int(1)));
    return e;
}

// PERSISTBITMAP p1, p2, file (read from the common folder).
std::unique_ptr<TVyEntity> PersistBitmap(const TVyScrEntityArgs &a, TVyScrContext &)
{
    // Takes the two points and the file text, with no further values.
    return std::make_unique<TVyPersistBitmap>(PointAt(a, 0), PointAt(a, 1), a.Text(0));
}

// CUSTPICT p1, p2.
std::unique_ptr<TVyEntity> CustPict(const TVyScrEntityArgs &a, TVyScrContext &)
{
    // Reads only the two points.
    return std::make_unique<TVyCustomPicture>(PointAt(a, 0), PointAt(a, 1));
}

std::map<int, TVyScrEntityBuilder> &Registry()
{
    // A function-local static filled by an immediately called lambda. The model kinds are entered
    // once, on the first call of either registration or lookup, so a later registration always
    // overwrites them and is never overwritten.
    static std::map<int, TVyScrEntityBuilder> builders = [] {
        namespace R = ScrYaccRule;
        std::map<int, TVyScrEntityBuilder> m;
        m[R::PlineEntity] = &Curved<TVyPolyLine>;
        m[R::PolygonEntity] = &Curved<TVyPolygon>;
        m[R::LineEntity] = &Line;
        m[R::RectangleEntity] = &Rectangle;
        m[R::ArcCentreEntity] = &ArcCentre;
        m[R::ArcThreePointEntity] = &ArcThreePoint;
        m[R::EllipseEntity] = &Ellipse;
        m[R::NoneEntity] = &None;
        m[R::PointEntity] = &Point;
        m[R::PlaceEntity] = &Place;
        m[R::SplineEntity] = &Spline;
        m[R::Group] = &Group;
        m[R::TrueTypeTextEntity] = &TrueTypeText;
        m[R::MTrueTypeTextEntity] = &MTrueTypeText;
        m[R::FittedTextEntity] = &FittedText;
        m[R::JustifTextEntity] = &JustifText;
        m[R::TableEntity] = &Table;
        m[R::InsertEntity] = &Insert;
        m[R::TrueTypeTextFXEntity] = &TrueTypeTextFX;
        m[R::SplineTextEntity] = &SplineText;
        m[R::DimHorizontalEntity] = &Dimension<TVyDimHorizontal>;
        m[R::DimVerticalEntity] = &Dimension<TVyDimVertical>;
        m[R::DimParallelEntity] = &Dimension<TVyDimParallel>;
        m[R::PictureRefEntity] = &PictureRef;
        m[R::BandsBitmapEntity] = &BandsBitmap;
        m[R::PersistBitmapEntity] = &PersistBitmap;
        m[R::CustPictEntity] = &CustPict;
        return m;
    }();
    return builders;
}
}  // namespace

void RegisterScriptEntityBuilder(int form, TVyScrEntityBuilder builder)
{
    // A second registration for the same form replaces the earlier builder, including a built-in
    // one.
    Registry()[form] = builder;
}

TVyScrEntityBuilder ScriptEntityBuilder(int form)
{
    const auto &m = Registry();
    const auto it = m.find(form);
    // An unknown form gives nullptr, and the parser then adds nothing for that statement.
    return it == m.end() ? nullptr : it->second;
}
