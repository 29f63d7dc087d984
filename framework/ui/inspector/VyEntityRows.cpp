/*
 * Turns an entity into inspector rows according to its kind, and writes edited rows back into an
 * entity of that kind. AddEntityRows uses TRows to add typed rows with a value and a hint, in the
 * order they are shown. WriteEntityRows uses TMarks to read back only rows flagged Modified,
 * looked up by the same names, so each row name must match between the two switch statements.
 * Because unmarked rows write nothing, the same marked rows can be applied to several entities of
 * one kind and change only the edited values.
 */
#include "framework/ui/inspector/VyEntityRows.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <memory>

#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyArc.h"
#include "framework/model/entities/VyBlockInsert.h"
#include "framework/model/entities/VyDims.h"
#include "framework/model/entities/VyEllipse.h"
#include "framework/model/entities/VyFittedVectorText.h"
#include "framework/model/entities/VyJustifVectorText.h"
#include "framework/model/entities/VyMTrueTypeText.h"
#include "framework/model/entities/VyPlace.h"
#include "framework/model/entities/VyPointEntities.h"
#include "framework/model/entities/VyPreviewEntity.h"
#include "framework/model/entities/VyRectangle.h"
#include "framework/model/entities/VySpline.h"
#include "framework/model/entities/VySplineText.h"
#include "framework/model/entities/VyTableEntity.h"
#include "framework/model/entities/VyTrueTypeText.h"
#include "framework/model/entities/VyTrueTypeTextFX.h"
#include "framework/model/pictures/VyBandsBitmap.h"
#include "framework/model/pictures/VyPersistBitmap.h"
#include "framework/model/pictures/VyPictureRef.h"
#include "framework/ui/inspector/VyFileProperties.h"
#include "framework/ui/inspector/VyInspector.h"
#include "framework/ui/inspector/VySetProperties.h"
#include "framework/ui/inspector/VyStyleProperties.h"
#include "framework/ui/inspector/VyTableColumnsProperty.h"
#include "framework/ui/inspector/VyValueProperties.h"

namespace {

// An Enum row stores the index of the chosen item, so this order is the value written to
// GradientDirection and FillDirection.
const QStringList kDirections{"Top to Bottom", "Bottom to Top", "Left to Right", "Right to left",
                              "From Center"};
// Its index is the value stored as TextBorderStyle or FrameStyle.
const QStringList kBorderStyles{"tbsNone", "tbsBanner", "tbsCallout", "tbsBulletLeader"};

// ---------------------------------------------------------------- adding

class TRows {
public:
    // Each helper builds one row, gives it a hint and passes it to the inspector, so rows appear
    // in the order the helpers are called.
    explicit TRows(TVyInspector &inspector) : insp_(inspector) {}

    // The hint is set before the row is handed to the inspector, which takes ownership of it.
    void Put(std::unique_ptr<TVyBaseProperty> row, const char *hint)
    {
        row->Hint = QLatin1String(hint);
        insp_.AddProperty(std::move(row));
    }
    void Float(const char *name, double v, const char *hint = "")
    {
        auto r = std::make_unique<TVyFloatProperty>(QLatin1String(name));
        r->ValueFloat = v;
        Put(std::move(r), hint);
    }
    void Angle(const char *name, double v, const char *hint)
    {
        auto r = std::make_unique<TVyAngleProperty>(QLatin1String(name));
        r->ValueFloat = v;
        Put(std::move(r), hint);
    }
    void Integer(const char *name, int v, const char *hint = "")
    {
        auto r = std::make_unique<TVyIntegerProperty>(QLatin1String(name));
        r->ValueInteger = v;
        Put(std::move(r), hint);
    }
    void Bool(const char *name, bool v, const char *hint = "")
    {
        auto r = std::make_unique<TVyBooleanProperty>(QLatin1String(name));
        r->ValueBoolean = v;
        Put(std::move(r), hint);
    }
    // With noneIsTransparent the none choice reads "Transparent" and system colors are listed;
    // only BrushBackColor uses it here.
    void Color(const char *name, TColor v, const char *hint, bool noneIsTransparent = false)
    {
        auto r = std::make_unique<TVyColorProperty>(QLatin1String(name));
        r->ValueInteger = v;
        if (noneIsTransparent) {
            r->NoneColorText = QStringLiteral("Transparent");
            r->ShowSystemColors = true;
        }
        Put(std::move(r), hint);
    }
    void Text(const char *name, const QString &v, const char *hint)
    {
        auto r = std::make_unique<TVyStringProperty>(QLatin1String(name));
        r->ValueString = v;
        Put(std::move(r), hint);
    }
    void LongText(const char *name, const QString &v, const char *hint)
    {
        auto r = std::make_unique<TVyLongTextProperty>(QLatin1String(name));
        r->ValueString = v;
        Put(std::move(r), hint);
    }
    void Enum(const char *name, const QStringList &items, int v, const char *hint = "")
    {
        auto r = std::make_unique<TVyEnumerationProperty>(QLatin1String(name), items);
        r->ValueInteger = v;
        Put(std::move(r), hint);
    }
    void FontName(const char *name, const QString &v, bool trueType, const char *hint = "")
    {
        auto r = std::make_unique<TVyFontNameProperty>(QLatin1String(name), trueType);
        r->ValueString = v;
        Put(std::move(r), hint);
    }
    void FontStyles(const char *name, uint8_t v, const char *hint)
    {
        auto r = std::make_unique<TVyFontStylesProperty>(QLatin1String(name));
        r->SetFontStyles(v);
        Put(std::move(r), hint);
    }
    // Sample rows get twice the inspector item height; with an item height of 30 each one is 60
    // high.
    template <class T> void Sample(const char *name, int v, const char *hint)
    {
        auto r = std::make_unique<T>(QLatin1String(name));
        r->ValueInteger = v;
        r->RowHeight = 2 * insp_.ItemHeight();
        Put(std::move(r), hint);
    }
    // An entity without a pen tool gets no pen rows, and WritePen returns on the same check.
    void Pen(TVyEntity &e)
    {
        TVyPenTool *pen = e.PenTool();
        if (!pen) return;
        Sample<TVyLinetypeProperty>("PenStyle", pen->Style, "Select the pen style");
        Color("PenColor", pen->Color, "Select the pen color");
        Float("PenWidth(Scale)", pen->Width,
              "Select the pen width (fixed width) or scale (vectorial). Negatives defines in "
              "points");
        Bool("PenFlow", pen->Flow, "Defines if the linetype flows along the entity");
    }
    // Pen rows come first, so an entity that has a pen but no brush still gets its pen rows.
    void Brush(TVyEntity &e)
    {
        Pen(e);
        TVyBrushTool *b = e.BrushTool();
        if (!b) return;
        Sample<TVyBrushStyleProperty>("BrushPattern", b->Pattern, "Select the brush pattern");
        Color("BrushForeColor", b->ForeColor, "Select the brush foreground color");
        Color("BrushBackColor", b->BackColor, "Select the brush background color", true);
        Bool("BrushGradientFill", b->GradientFill, "Defines a gradient fill");
        Enum("BrushGradientDirection", kDirections, b->GradientDirection,
             "Defines the gradient direction");
        Float("BrushFillFactor", b->FillFactor,
              "Defines the percent of fill for the entity (0, 0.5, 1.0, etc.)");
        Enum("BrushFillDirection", kDirections, b->FillDirection, "Defines the fill direction");
    }
    // The row holds its own copy of the points and of CanGrow, so edits reach the entity only
    // through WritePoints.
    void PointsRow(TVyEntity &e)
    {
        auto r = std::make_unique<TVyPointsProperty>(QStringLiteral("Points"));
        r->Points().Assign(e.Points());
        r->Points().CanGrow = e.Points().CanGrow;
        Put(std::move(r), "Edit the points in text mode");
    }
    // A missing point reads as (0, 0), so the coordinate rows exist even when the entity has fewer
    // points; PutPoint later skips a missing index.
    TVyPoint At(TVyEntity &e, int i) const
    {
        return i < e.Points().Count() ? e.Points().GetPoint(i) : TVyPoint{0, 0};
    }
    // Point 0 is shown as the lower left corner and point 1 as the upper right one.
    void Box(TVyEntity &e)
    {
        Float("Xmin", At(e, 0).X, "Lower left X");
        Float("Ymin", At(e, 0).Y, "Lower left Y");
        Float("Xmax", At(e, 1).X, "Upper right X");
        Float("Ymax", At(e, 1).Y, "Upper right Y");
    }
    void Insertion(TVyEntity &e)
    {
        Float("X", At(e, 0).X, "Insertion point X");
        Float("Y", At(e, 0).Y, "Insertion point Y");
    }

private:
    TVyInspector &insp_;
};

// Shared by the three dimension kinds; only the name and value of the line row differ, and
// WriteEntityRows reads that name back in the matching case.
void DimensionRows(TRows &r, TVyDimension &d, const char *lineRow, double line)
{
    r.Pen(d);
    r.Float(lineRow, line);
    r.Float("TextHeight", d.TextHeight());
    r.Integer("NumDecimals", d.NumDecimals());
    r.FontName("FontName", d.FontName(), false);
    r.Float("BaseLineFromX", d.GetFirstPoint().X);
    r.Float("BaseLineFromY", d.GetFirstPoint().Y);
    r.Float("BaseLineToX", d.GetSecondPoint().X);
    r.Float("BaseLineToY", d.GetSecondPoint().Y);
    r.Float("TextBasePointX", d.GetLabelPoint().X);
    r.Float("TextBasePointY", d.GetLabelPoint().Y);
}

// ---------------------------------------------------------------- writing

class TMarks {
public:
    explicit TMarks(TVyInspector &inspector) : insp_(inspector) {}
    // Returns a row only when it exists and is marked Modified, so an absent or unedited row
    // yields null and its value is not written.
    TVyBaseProperty *operator()(const char *name) const
    {
        TVyBaseProperty *row = insp_.PropertyByName(QLatin1String(name));
        return row && row->Modified ? row : nullptr;
    }
    // True as soon as one named row is marked; used where a setter takes a whole point or several
    // values together.
    bool Any(std::initializer_list<const char *> names) const
    {
        for (const char *n : names)
            if ((*this)(n)) return true;
        return false;
    }
    // Returns the row whether or not it is marked, for writes that need every value of a group.
    TVyBaseProperty *Row(const char *name) const
    {
        return insp_.PropertyByName(QLatin1String(name));
    }
    // A point from the X and Y rows: marked rows give their value, the
    // others the current coordinate.
    TVyPoint Point(const char *x, const char *y, TVyPoint current) const
    {
        // For example, with current (5, 7) and only the X row marked with 2, the result is (2, 7).
        if (auto *r = (*this)(x)) current.X = r->ValueFloat;
        if (auto *r = (*this)(y)) current.Y = r->ValueFloat;
        return current;
    }
    // Replaces point Index when its rows changed it.
    void PutPoint(TVyEntity &e, int index, const char *x, const char *y) const
    {
        // An index past the last point is ignored, so an entity with fewer points keeps its list
        // unchanged.
        if (index >= e.Points().Count()) return;
        const TVyPoint old = e.Points().GetPoint(index);
        const TVyPoint p = Point(x, y, old);
        // The point is written only when a marked row changed it.
        if (!(p == old)) e.Points().PutPoint(index, p);
    }

private:
    TVyInspector &insp_;
};

void WritePen(const TMarks &m, TVyEntity &e)
{
    TVyPenTool *pen = e.PenTool();
    if (!pen) return;
    // The row's integer is narrowed to the pen style's int8_t.
    if (auto *r = m("PenStyle")) pen->Style = int8_t(r->ValueInteger);
    if (auto *r = m("PenColor")) pen->Color = r->ValueInteger;
    if (auto *r = m("PenWidth(Scale)")) pen->Width = r->ValueFloat;
    // Flow is stored as 1 or 0.
    if (auto *r = m("PenFlow")) pen->Flow = r->ValueBoolean ? 1 : 0;
}

void WriteBrush(const TMarks &m, TVyEntity &e)
{
    WritePen(m, e);
    TVyBrushTool *b = e.BrushTool();
    if (!b) return;
    if (auto *r = m("BrushPattern")) b->Pattern = int8_t(r->ValueInteger);
    if (auto *r = m("BrushForeColor")) b->ForeColor = r->ValueInteger;
    if (auto *r = m("BrushBackColor")) b->BackColor = r->ValueInteger;
    if (auto *r = m("BrushGradientFill")) b->GradientFill = r->ValueBoolean ? 1 : 0;
    // Negative enum values become 0 before the narrowing to uint8_t.
    if (auto *r = m("BrushGradientDirection"))
        b->GradientDirection = uint8_t(std::max(0, r->ValueInteger));
    // FillFactor is stored as a float, so the row's double loses precision here.
    if (auto *r = m("BrushFillFactor")) b->FillFactor = float(r->ValueFloat);
    if (auto *r = m("BrushFillDirection")) b->FillDirection = uint8_t(std::max(0, r->ValueInteger));
}

void WritePoints(const TMarks &m, TVyEntity &e)
{
    // The Points row is the TVyPointsProperty made by PointsRow, and its whole list replaces the
    // entity's points.
    if (auto *r = m("Points")) e.Points().Assign(static_cast<TVyPointsProperty *>(r)->Points());
}

// Corner rows are written through PutPoint, so the X and Y of each corner can be edited on their
// own.
void WriteBox(const TMarks &m, TVyEntity &e)
{
    m.PutPoint(e, 0, "Xmin", "Ymin");
    m.PutPoint(e, 1, "Xmax", "Ymax");
}

// The color row name differs by caller, "FontColor" for spline text and "Color" for TrueType text;
// styles is false where no FontStyle row was added.
void WriteFont(const TMarks &m, TVyFontTool *font, const char *colorRow, bool styles)
{
    if (!font) return;
    if (auto *r = m("FontName")) font->Name = r->ValueString;
    if (auto *r = m("FontHeight")) font->Height = r->ValueFloat;
    if (auto *r = m(colorRow)) font->Color = r->ValueInteger;
    if (auto *r = m("Angle")) font->Angle = float(r->ValueFloat);
    if (styles)
        if (auto *r = m("FontStyle"))
            font->Style = static_cast<TVyFontStylesProperty *>(r)->GetFontStyles();
}

void WriteDimension(const TMarks &m, TVyDimension &d)
{
    WritePen(m, d);
    if (auto *r = m("TextHeight")) d.SetTextHeight(r->ValueFloat);
    if (auto *r = m("NumDecimals")) d.SetDecimals(r->ValueInteger);
    if (auto *r = m("FontName")) d.SetFontName(r->ValueString);
    // A marked X or Y writes the whole point through the setter, with the other coordinate taken
    // from the current value.
    if (m.Any({"BaseLineFromX", "BaseLineFromY"}))
        d.SetFirstPoint(m.Point("BaseLineFromX", "BaseLineFromY", d.GetFirstPoint()));
    if (m.Any({"BaseLineToX", "BaseLineToY"}))
        d.SetSecondPoint(m.Point("BaseLineToX", "BaseLineToY", d.GetSecondPoint()));
    if (m.Any({"TextBasePointX", "TextBasePointY"}))
        d.SetLabelPoint(m.Point("TextBasePointX", "TextBasePointY", d.GetLabelPoint()));
}

}  // namespace

// Builds the rows for the entity's kind; kinds without a case get no rows, and the inspector stays
// empty.
void AddEntityRows(TVyInspector &inspector, TVyEntity &e)
{
    TRows r(inspector);
    // Masks the id to its low seven bits; WriteEntityRows and ApplyTo use the same mask.
    switch (e.EntityID() & 0x7F) {
    case idPoint:
        r.Color("Color", static_cast<TVyPointEntity &>(e).Color(),
                "Select the color for the entity");
        r.Insertion(e);
        break;
    case idPlace: {
        auto &p = static_cast<TVyPlace &>(e);
        TVySymbolTool *s = p.SymbolTool();
        // The symbol tool is read without a null check, unlike the pen and brush tools.
        r.Sample<TVySymbolProperty>("SymbolIndex", s->Index, "Select the symbol to use");
        r.Angle("Rotangle", s->Rotangle, "Define rotation angle in degrees");
        r.Float("Height", s->Height, "Define height of symbol");
        r.Text("Text", p.Text(), "Define a replacement text");
        r.Insertion(e);
        break;
    }
    case idPolyline:
        r.Pen(e);
        r.PointsRow(e);
        break;
    case idPolygon:
        r.Brush(e);
        r.PointsRow(e);
        break;
    case idRectangle: {
        auto &rect = static_cast<TVyRectangle &>(e);
        r.Brush(e);
        r.Angle("Rotangle", rect.Rotangle(), "Define rotation angle in degrees");
        r.Float("Roundness", rect.CornerRadius(), "Roundness radius");
        r.Box(e);
        break;
    }
    case idArc: {
        auto &a = static_cast<TVyArc &>(e);
        r.Pen(e);
        r.Integer("PointsInCurve", a.PointCount(), "Define no. of points to define curve");
        // Each of the three arc points gets an X and a Y row; point k uses names 2k and 2k+1, so k
        // = 1 gives X2 and Y2.
        const char *names[] = {"X1", "Y1", "X2", "Y2", "X3", "Y3"};
        for (int k = 0; k < 3; ++k) {
            r.Float(names[2 * k], r.At(e, k).X);
            r.Float(names[2 * k + 1], r.At(e, k).Y);
        }
        // The index of the chosen style is the arc kind: 0 Opened, 1 Pie, 2 Chord.
        r.Enum("ArcStyle", {"Opened", "Pie", "Chord"}, a.Kind(), "Defines the style of the arc");
        break;
    }
    case idEllipse: {
        auto &el = static_cast<TVyEllipse &>(e);
        r.Brush(e);
        r.Integer("PointsInCurve", el.PointCount(), "Define no. of points to define curve");
        r.Angle("Rotangle", el.Rotangle(), "Define rotation angle in degrees");
        r.Box(e);
        break;
    }
    case idPictureRef: {
        auto &p = static_cast<TVyPictureRef &>(e);
        r.Integer("AlphaChannel", p.Transparency(), "Define the transparency level (0-255)");
        // Only the file name is shown here, and WriteEntityRows stores only its file part when the
        // row changes.
        auto row = std::make_unique<TVyDefineAnyLocalImageProperty>(QStringLiteral("FileName"));
        row->ValueString = p.FileName();
        r.Put(std::move(row), "Define the picture file name");
        r.Box(e);
        break;
    }
    case idPersistBitmap: {
        auto &p = static_cast<TVyPersistBitmap &>(e);
        r.Bool("Transparent", p.Transparent(), "Define if showed transparent");
        auto row = std::make_unique<TVyBitmapProperty>(QStringLiteral("Bitmap"));
        row->Bitmap = p.Picture();
        r.Put(std::move(row), "Define the bitmap");
        r.Box(e);
        break;
    }
    case idBandsBitmap: {
        auto &p = static_cast<TVyBandsBitmap &>(e);
        r.Integer("AlphaChannel", p.Transparency(), "Define the transparency level (0-255)");
        auto row = std::make_unique<TVyDefineLocalBitmapProperty>(QStringLiteral("FileName"));
        row->ValueString = p.FileName();
        r.Put(std::move(row), "Define the picture file name");
        r.Box(e);
        break;
    }
    case idSpline:
    case idSplineText: {
        auto &s = static_cast<TVySpline &>(e);
        // Spline and spline text share the case; text stays null for a plain spline.
        auto *text =
            (e.EntityID() & 0x7F) == idSplineText ? static_cast<TVySplineText *>(&e) : nullptr;
        // A spline text that hides its spline gets no pen, sample-count or order rows; the writer
        // finds those rows unmarked or absent and leaves the values as they are.
        if (!text || text->ShowSpline()) {
            r.Pen(e);
            r.Integer("PointsInCurve", s.SampleCount(), "Define no. of points to define curve");
            r.Integer("Order", s.Order(), "Define the order of the spline");
        }
        r.PointsRow(e);
        if (text) {
            TVyFontTool *f = text->FontTool();
            r.Text("Text", text->Text(), "Define the text shown");
            r.Bool("FittedToLen", text->FittedToLen(),
                   "Define if the text is fitted along the path");
            r.Float("InterCharSpacing", text->InterCharSpacing(),
                    "Define interchar spacing if text is not fitted to path");
            // The font list offers TrueType fonts only when the text uses them.
            r.FontName("FontName", f->Name, text->UseTrueType(),
                       "Define windows true type font name");
            r.Float("FontHeight", f->Height, "Define height of text");
            r.Color("FontColor", f->Color, "Define color of text");
            // A FontStyle row appears only for TrueType text, matching the styles flag passed to
            // WriteFont.
            if (text->UseTrueType()) r.FontStyles("FontStyle", f->Style, "Define font style");
            r.Bool("ShowSpline", text->ShowSpline(), "Show spline ?");
        }
        break;
    }
    case idTable: {
        auto &t = static_cast<TVyTableEntity &>(e);
        r.Brush(e);
        r.Bool("VerticalLine", t.VerticalLine(), "Define if vertical line is visible");
        r.Bool("HorizontalLine", t.HorizontalLine(), "Define if horizontal line is visible");
        r.Float("RowHeight", t.RowHeight(), "Define row height of grid");
        r.Integer("RowCount", t.RowCount(), "Define no. of rows in grid");
        r.Bool("GridVisible", t.GridVisible(), "Define if grid is visible");
        r.Color("GridColor", t.GridColor(), "Define the color of the grid");
        r.Float("GridWidth", t.GridWidth(), "Define the line widht of the grid");
        r.Float("BorderWidth", t.BorderWidth(), "Define the border width of grid");
        r.Color("LoweredColor", t.LoweredColor(), "Define color used to show as 3D grid");
        // The columns row carries its own copy of the columns and the row count, which the table's
        // RowCount row keeps in step while editing.
        auto row = std::make_unique<TVyTableColumnsProperty>(QStringLiteral("TableColumns"));
        row->Columns.Assign(t.Columns());
        row->RowCount = t.RowCount();
        r.Put(std::move(row), "Define columns properties");
        r.Box(e);
        break;
    }
    case idTrueTypeText:
    case idMTrueTypeText:
    case idTrueTypeTextFX: {
        auto &t = static_cast<TVyTrueTypeText &>(e);
        TVyFontTool *f = t.FontTool();
        r.Brush(e);
        r.LongText("Text", t.Text(), "Define the text shown");
        r.FontName("FontName", f->Name, true, "Define windows true type font name");
        // A multi-line TrueType text adds alignment and box size rows between the font name and
        // the angle.
        if ((e.EntityID() & 0x7F) == idMTrueTypeText) {
            auto &m = static_cast<TVyMTrueTypeText &>(e);
            r.Enum("HorzAlignment", {"haLeft", "haCenter", "haRight"}, m.HorzAlignment(),
                   "Define alignment of text");
            r.Enum("VertAlignment", {"vaTop", "vaCenter", "vaBottom"}, m.VertAlignment(),
                   "Define alignment of text");
            r.Float("Width", m.BoxWidth(), "Define the width of the text");
            r.Float("Height", m.BoxHeight(), "Define the Height of the text");
        }
        r.Angle("Angle", f->Angle, "Define angle of text");
        r.Float("FontHeight", f->Height, "Define height of text");
        r.Color("Color", f->Color, "Define color of text");
        r.FontStyles("FontStyle", f->Style, "Define font style");
        r.Insertion(e);
        // The FX kind adds border, pivot and shadow rows after the insertion point.
        if ((e.EntityID() & 0x7F) == idTrueTypeTextFX) {
            auto &fx = static_cast<TVyTrueTypeTextFX &>(e);
            r.Enum("TextBorderStyle", kBorderStyles, fx.TextBorderStyle(),
                   "Define border special effects");
            r.Float("PivotX", fx.Pivot().X, "Define pivot point X for callout text");
            r.Float("PivotY", fx.Pivot().Y, "Define pivot point Y for callout text");
            r.Color("ShadowColor", fx.ShadowColor(), "Select the color for shadow");
            r.Bool("HideShadow", fx.HideShadow(), "Define if shadow is shown");
            r.Float("InflateFactor", fx.InflateFactor());
            r.Float("ShadowDisplaceFactor", fx.ShadowDisplaceFactor());
            r.Bool("Rounded", fx.Rounded());
        }
        break;
    }
    case idJustifVectText: {
        auto &t = static_cast<TVyJustifVectorText &>(e);
        r.Brush(e);
        r.LongText("Text", t.Text(), "Define the text shown");
        r.Float("Height", t.Height(), "Define height of text");
        r.Angle("Angle", t.Angle(), "Define rotation angle in degrees");
        r.Color("FontColor", t.Color(), "Define color of text");
        r.FontName("FontName", t.GetFontName(), false, "Define vectorial font name");
        r.Enum("HorzAlignment", {"haLeft", "haCenter", "haRight"}, t.HorzJustif(),
               "Define horizontal alignment");
        r.Enum("VertAlignment", {"vaTop", "vaCenter", "vaBottom"}, t.VertJustif(),
               "Define vertical alignment");
        r.Float("InterCharSpacing", t.CharSpacing(), "Define the inter character spacing");
        r.Float("InterLineSpacing", t.LineSpacing(), "Define the inter line spacing");
        r.Box(e);
        break;
    }
    case idFittedVectText: {
        auto &t = static_cast<TVyFittedVectorText &>(e);
        r.Brush(e);
        r.LongText("Text", t.Text(), "Define the text shown");
        r.Insertion(e);
        r.Float("Height", t.Height(), "Define height of text");
        r.Float("Width", t.Width(), "Define text width");
        r.Angle("Angle", t.Angle(), "Define angle of text");
        r.Color("FontColor", t.Color(), "Define color of text");
        r.FontName("FontName", t.GetFontName(), false, "Define vectorial font name");
        r.Float("InterCharSpacing", t.CharSpacing(), "Define the inter character spacing");
        r.Float("InterLineSpacing", t.LineSpacing(), "Define the inter line spacing");
        r.Enum("TextBorderStyle", kBorderStyles, t.FrameStyle(), "Define border special effects");
        r.Float("PivotX", t.Anchor().X, "Define pivot point X for callout text");
        r.Float("PivotY", t.Anchor().Y, "Define pivot point Y for callout text");
        r.Bool("HideShadow", t.NoShadow(), "Define if shadow is shown");
        break;
    }
    case idDimHorizontal: {
        auto &d = static_cast<TVyDimHorizontal &>(e);
        // A horizontal dimension shows its line position as a Y value, and a vertical one shows it
        // as an X value.
        DimensionRows(r, d, "TextLineY", d.GetLinePosition());
        break;
    }
    case idDimVertical: {
        auto &d = static_cast<TVyDimVertical &>(e);
        DimensionRows(r, d, "TextLineX", d.GetLinePosition());
        break;
    }
    case idDimParallel: {
        auto &d = static_cast<TVyDimParallel &>(e);
        DimensionRows(r, d, "TextLineDistanceApart", d.TextLineDistanceApart());
        break;
    }
    case idBlockInsert: {
        auto &b = static_cast<TVyBlockInsert &>(e);
        r.Angle("Rotangle", b.Rotangle(), "Define rotation angle in degrees");
        r.Float("ScaleX", b.ScaleX(), "Define scale factor X axxis");
        r.Float("ScaleY", b.ScaleY(), "Define scale factor Y axxis");
        r.Text("Text", b.Text(), "Define the text shown");
        r.Insertion(e);
        break;
    }
    case idPreview: {
        auto &p = static_cast<TVyPreviewEntity &>(e);
        r.Brush(e);
        r.Float("PlottedUnits", p.PlottedUnits(), "Define units in paper");
        r.Float("DrawingUnits", p.DrawingUnits(), "Define units in drawing");
        r.Enum("PaperUnits", {"Inches", "Mms", "Cms"}, p.PaperUnits(), "Define units in paper");
        r.Bool("PrintFrame", p.PrintFrame(), "Show a frame around ?");
        r.Enum("Presentation", {"ppQuality", "ppDraft"}, p.Presentation(),
               "define quality of preview");
        r.Float("AreaToPrintXmin", p.MapWindow().X1, "X min coord of source drawing");
        r.Float("AreaToPrintYmin", p.MapWindow().Y1, "Y min coord of source drawing");
        r.Float("AreaToPrintXmax", p.MapWindow().X2, "X max coord of source drawing");
        r.Float("AreaToPrintYmax", p.MapWindow().Y2, "Y max coord of source drawing");
        r.Box(e);
        break;
    }
    // These kinds get no rows, and WriteEntityRows writes nothing for them.
    default: break;  // group, rich text, custom picture, node, node link: no rows
    }
}

// Mirrors AddEntityRows for each kind, writing only marked rows and leaving every other value of
// the entity as it was.
void WriteEntityRows(TVyInspector &inspector, TVyEntity &e)
{
    const TMarks m(inspector);
    switch (e.EntityID() & 0x7F) {
    case idPoint:
        if (auto *r = m("Color")) static_cast<TVyPointEntity &>(e).SetColor(r->ValueInteger);
        // Writes point 0 only when X or Y was marked.
        m.PutPoint(e, 0, "X", "Y");
        break;
    case idPlace: {
        auto &p = static_cast<TVyPlace &>(e);
        TVySymbolTool *s = p.SymbolTool();
        if (auto *r = m("SymbolIndex")) s->Index = int16_t(r->ValueInteger);
        if (auto *r = m("Rotangle")) s->Rotangle = float(r->ValueFloat);
        if (auto *r = m("Height")) s->Height = r->ValueFloat;
        if (auto *r = m("Text")) p.SetText(r->ValueString);
        m.PutPoint(e, 0, "X", "Y");
        break;
    }
    case idPolyline:
        WritePen(m, e);
        WritePoints(m, e);
        break;
    case idPolygon:
        WriteBrush(m, e);
        WritePoints(m, e);
        break;
    case idRectangle: {
        auto &rect = static_cast<TVyRectangle &>(e);
        WriteBrush(m, e);
        // Taken before the rotation changes, so the roundness check uses the extent as it was
        // shown.
        const TVyRect before = rect.Extent();
        if (auto *r = m("Rotangle")) rect.SetRotangle(r->ValueFloat);
        // A radius is accepted only when smaller than half the width and half the height; with an
        // extent 10 wide and 6 high, 2.9 is written and 3 is ignored.
        if (auto *r = m("Roundness"))
            if (r->ValueFloat < (before.X2 - before.X1) / 2 &&
                r->ValueFloat < (before.Y2 - before.Y1) / 2)
                rect.SetCornerRadius(r->ValueFloat);
        WriteBox(m, e);
        break;
    }
    case idArc: {
        auto &a = static_cast<TVyArc &>(e);
        WritePen(m, e);
        if (auto *r = m("PointsInCurve")) a.SetPointCount(r->ValueInteger);
        m.PutPoint(e, 0, "X1", "Y1");
        m.PutPoint(e, 1, "X2", "Y2");
        m.PutPoint(e, 2, "X3", "Y3");
        if (auto *r = m("ArcStyle")) a.SetKind(uint8_t(std::max(0, r->ValueInteger)));
        break;
    }
    case idEllipse: {
        auto &el = static_cast<TVyEllipse &>(e);
        WriteBrush(m, e);
        if (auto *r = m("PointsInCurve")) el.SetPointCount(r->ValueInteger);
        if (auto *r = m("Rotangle")) el.SetRotangle(r->ValueFloat);
        WriteBox(m, e);
        break;
    }
    case idPictureRef: {
        auto &p = static_cast<TVyPictureRef &>(e);
        // Clamped to 0..255 before narrowing, so 300 is stored as 255 and -5 as 0.
        if (auto *r = m("AlphaChannel"))
            p.SetTransparency(uint8_t(std::clamp(r->ValueInteger, 0, 255)));
        // Only the file part of the path is stored, so "dir/pic.png" becomes "pic.png".
        if (auto *r = m("FileName")) p.SetFileName(QFileInfo(r->ValueString).fileName());
        WriteBox(m, e);
        break;
    }
    case idPersistBitmap: {
        auto &p = static_cast<TVyPersistBitmap &>(e);
        if (auto *r = m("Transparent")) p.SetTransparent(r->ValueBoolean);
        if (auto *r = m("Bitmap")) p.SetPicture(static_cast<TVyBitmapProperty *>(r)->Bitmap);
        WriteBox(m, e);
        break;
    }
    case idBandsBitmap: {
        auto &p = static_cast<TVyBandsBitmap &>(e);
        if (auto *r = m("AlphaChannel"))
            p.SetTransparency(uint8_t(std::clamp(r->ValueInteger, 0, 255)));
        if (auto *r = m("FileName")) p.SetFileName(QFileInfo(r->ValueString).fileName());
        WriteBox(m, e);
        break;
    }
    case idSpline:
    case idSplineText: {
        auto &s = static_cast<TVySpline &>(e);
        WritePen(m, e);
        // Negative counts become 0 before narrowing to uint16_t.
        if (auto *r = m("PointsInCurve")) s.SetSampleCount(uint16_t(std::max(0, r->ValueInteger)));
        if (auto *r = m("Order")) s.SetOrder(uint8_t(std::max(0, r->ValueInteger)));
        WritePoints(m, e);
        if ((e.EntityID() & 0x7F) == idSplineText) {
            auto &t = static_cast<TVySplineText &>(e);
            if (auto *r = m("Text")) t.SetText(r->ValueString);
            if (auto *r = m("FittedToLen")) t.SetFittedToLen(r->ValueBoolean);
            if (auto *r = m("InterCharSpacing")) t.SetInterCharSpacing(r->ValueFloat);
            if (auto *r = m("ShowSpline")) t.SetShowSpline(r->ValueBoolean);
            // Font styles are written only for TrueType spline text, the only kind that has a
            // FontStyle row.
            WriteFont(m, t.FontTool(), "FontColor", t.UseTrueType());
        }
        break;
    }
    case idTable: {
        auto &t = static_cast<TVyTableEntity &>(e);
        WriteBrush(m, e);
        uint8_t lines = t.LineOptions();
        if (auto *r = m("VerticalLine")) lines = r->ValueBoolean ? lines | 2 : lines & ~2;
        if (auto *r = m("HorizontalLine")) lines = r->ValueBoolean ? lines | 1 : lines & ~1;
        // Always written back, even when neither line row is marked, in which case the value does
        // not change.
        t.SetLineOptions(lines);
        if (auto *r = m("RowHeight")) t.SetRowHeight(r->ValueFloat);
        // Negative row counts become 0.
        if (auto *r = m("RowCount")) t.SetRowCount(std::max(0, r->ValueInteger));
        if (m.Any({"GridVisible", "GridColor", "GridWidth"})) {
            // The three grid values are written together from their rows once any of them is
            // marked, so an unmarked one writes back the value it was loaded with.
            t.SetGridVisible(m.Row("GridVisible")->ValueBoolean);
            t.SetGridColor(m.Row("GridColor")->ValueInteger);
            t.SetGridWidth(m.Row("GridWidth")->ValueFloat);
        }
        if (auto *r = m("BorderWidth")) t.SetBorderWidth(r->ValueFloat);
        if (auto *r = m("LoweredColor")) t.SetLoweredColor(r->ValueInteger);
        // Only edited columns are written: every table keeps its own
        // otherwise.
        if (auto *r = m("TableColumns")) {
            t.Columns().Assign(static_cast<TVyTableColumnsProperty *>(r)->Columns);
            // Re-applies the table's current row count after the column list has been replaced.
            t.SetRowCount(t.RowCount());
        }
        WriteBox(m, e);
        break;
    }
    case idTrueTypeText:
    case idMTrueTypeText:
    case idTrueTypeTextFX: {
        auto &t = static_cast<TVyTrueTypeText &>(e);
        WriteBrush(m, e);
        if (auto *r = m("Text")) t.SetText(r->ValueString);
        // TrueType text always writes styles, since every TrueType kind has a FontStyle row.
        WriteFont(m, t.FontTool(), "Color", true);
        if ((e.EntityID() & 0x7F) == idMTrueTypeText) {
            auto &mt = static_cast<TVyMTrueTypeText &>(e);
            if (auto *r = m("HorzAlignment"))
                mt.SetHorzAlignment(uint8_t(std::max(0, r->ValueInteger)));
            if (auto *r = m("VertAlignment"))
                mt.SetVertAlignment(uint8_t(std::max(0, r->ValueInteger)));
            if (auto *r = m("Width")) mt.SetBoxWidth(r->ValueFloat);
            if (auto *r = m("Height")) mt.SetBoxHeight(r->ValueFloat);
        }
        if ((e.EntityID() & 0x7F) == idTrueTypeTextFX) {
            auto &fx = static_cast<TVyTrueTypeTextFX &>(e);
            if (auto *r = m("TextBorderStyle"))
                fx.SetTextBorderStyle(uint8_t(std::max(0, r->ValueInteger)));
            // A marked PivotX or PivotY replaces the whole pivot, with the unmarked coordinate
            // kept from the current pivot.
            if (m.Any({"PivotX", "PivotY"})) fx.SetPivot(m.Point("PivotX", "PivotY", fx.Pivot()));
            if (auto *r = m("ShadowColor")) fx.SetShadowColor(r->ValueInteger);
            if (auto *r = m("HideShadow")) fx.SetHideShadow(r->ValueBoolean);
            if (auto *r = m("InflateFactor")) fx.SetInflateFactor(r->ValueFloat);
            if (auto *r = m("ShadowDisplaceFactor")) fx.SetShadowDisplaceFactor(r->ValueFloat);
            if (auto *r = m("Rounded")) fx.SetRounded(r->ValueBoolean);
        }
        // The insertion point is written last, after the kind-specific values.
        m.PutPoint(e, 0, "X", "Y");
        break;
    }
    case idJustifVectText: {
        auto &t = static_cast<TVyJustifVectorText &>(e);
        WriteBrush(m, e);
        if (auto *r = m("Text")) t.SetText(r->ValueString);
        if (auto *r = m("Height")) t.SetHeight(r->ValueFloat);
        if (auto *r = m("Angle")) t.SetAngle(r->ValueFloat);
        if (auto *r = m("FontColor")) t.SetColor(r->ValueInteger);
        if (auto *r = m("FontName")) t.SetFontName(r->ValueString);
        if (auto *r = m("HorzAlignment")) t.SetHorzJustif(uint8_t(std::max(0, r->ValueInteger)));
        if (auto *r = m("VertAlignment")) t.SetVertJustif(uint8_t(std::max(0, r->ValueInteger)));
        if (auto *r = m("InterCharSpacing")) t.SetCharSpacing(r->ValueFloat);
        if (auto *r = m("InterLineSpacing")) t.SetLineSpacing(r->ValueFloat);
        WriteBox(m, e);
        break;
    }
    case idFittedVectText: {
        auto &t = static_cast<TVyFittedVectorText &>(e);
        WriteBrush(m, e);
        if (auto *r = m("Text")) t.SetText(r->ValueString);
        m.PutPoint(e, 0, "X", "Y");
        if (auto *r = m("Height")) t.SetHeight(r->ValueFloat);
        if (auto *r = m("Width")) t.SetWidth(r->ValueFloat);
        if (auto *r = m("Angle")) t.SetAngle(r->ValueFloat);
        if (auto *r = m("FontColor")) t.SetColor(r->ValueInteger);
        if (auto *r = m("FontName")) t.SetFontName(r->ValueString);
        if (auto *r = m("InterCharSpacing")) t.SetCharSpacing(r->ValueFloat);
        if (auto *r = m("InterLineSpacing")) t.SetLineSpacing(r->ValueFloat);
        if (auto *r = m("TextBorderStyle")) t.SetFrameStyle(uint8_t(std::max(0, r->ValueInteger)));
        // Same rule as the FX pivot: either marked row rewrites the whole anchor.
        if (m.Any({"PivotX", "PivotY"})) t.SetAnchor(m.Point("PivotX", "PivotY", t.Anchor()));
        if (auto *r = m("HideShadow")) t.SetNoShadow(r->ValueBoolean);
        break;
    }
    case idDimHorizontal: {
        auto &d = static_cast<TVyDimHorizontal &>(e);
        WriteDimension(m, d);
        if (auto *r = m("TextLineY")) d.SetLinePosition(r->ValueFloat);
        break;
    }
    case idDimVertical: {
        auto &d = static_cast<TVyDimVertical &>(e);
        WriteDimension(m, d);
        if (auto *r = m("TextLineX")) d.SetLinePosition(r->ValueFloat);
        break;
    }
    case idDimParallel: {
        auto &d = static_cast<TVyDimParallel &>(e);
        WriteDimension(m, d);
        // The distance-apart row is stored through SetOffset.
        if (auto *r = m("TextLineDistanceApart")) d.SetOffset(r->ValueFloat);
        break;
    }
    case idBlockInsert: {
        auto &b = static_cast<TVyBlockInsert &>(e);
        if (auto *r = m("Rotangle")) b.SetRotangle(r->ValueFloat);
        if (auto *r = m("ScaleX")) b.SetScaleX(r->ValueFloat);
        if (auto *r = m("ScaleY")) b.SetScaleY(r->ValueFloat);
        if (auto *r = m("Text")) b.SetText(r->ValueString);
        // Only the file part of the row's value is stored as the block name.
        if (auto *r = m("BlockName")) b.SetBlockName(QFileInfo(r->ValueString).fileName());
        m.PutPoint(e, 0, "X", "Y");
        break;
    }
    case idPreview: {
        auto &p = static_cast<TVyPreviewEntity &>(e);
        WriteBrush(m, e);
        if (auto *r = m("PlottedUnits")) p.SetPlottedUnits(r->ValueFloat);
        if (auto *r = m("DrawingUnits")) p.SetDrawingUnits(r->ValueFloat);
        if (auto *r = m("PaperUnits")) p.SetPaperUnits(uint8_t(std::max(0, r->ValueInteger)));
        if (auto *r = m("PrintFrame")) p.SetPrintFrame(r->ValueBoolean);
        if (auto *r = m("Presentation")) p.SetPresentation(uint8_t(std::max(0, r->ValueInteger)));
        // The four map window values are written together once any of them is marked, with the
        // unmarked ones taken from their rows.
        if (m.Any({"AreaToPrintXmin", "AreaToPrintYmin", "AreaToPrintXmax", "AreaToPrintYmax"}))
            p.SetMapWindow(
                {m.Row("AreaToPrintXmin")->ValueFloat, m.Row("AreaToPrintYmin")->ValueFloat,
                 m.Row("AreaToPrintXmax")->ValueFloat, m.Row("AreaToPrintYmax")->ValueFloat});
        WriteBox(m, e);
        break;
    }
    // Kinds without rows have nothing to write.
    default: break;
    }
}
