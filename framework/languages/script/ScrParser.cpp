/*
 * Runs the script grammar: TCustomParser reduces productions and calls Action for each. Action
 * either forwards input to the command line, rewrites the global default styles, collects points,
 * parts, arcs, beziers, layer fields and table columns in members, or hands a finished statement
 * to BuildEntity. BuildEntity packs that collected state into TVyScrEntityArgs, asks the
 * registered builder (or the context, for PREVIEW), and passes the result to the context or to the
 * innermost open group. The constructor saves the default pen, brush, symbol and both fonts, and
 * the destructor puts them back, so style statements last only for one parser's life.
 */
#include "framework/languages/script/ScrParser.h"

#include "framework/languages/script/ScrContext.h"
#include "framework/languages/script/ScrLexer.h"
#include "framework/languages/script/ScrText.h"
#include "framework/languages/ScrYaccRules.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/system/VyPreferences.h"
#include "framework/model/core/VyVector.h"

#include <cmath>
#include <stdexcept>

namespace {
constexpr double kDegToRad = M_PI / 180.0;
constexpr int kFontNameLength = 31;

// The context of a parser that has none: every statement goes nowhere.
TVyScrContext &NoContext()
{
    // A single base context shared by every parser created without one, so no action needs a null
    // check.
    static TVyScrContext none;
    return none;
}

bool IsQuoted(const std::string &v)
{
    // Only the first character decides, and a value starting with either quote kind is unquoted by
    // Text.
    return !v.empty() && (v[0] == '\'' || v[0] == '"');
}
}  // namespace

TVyScrParser::TVyScrParser(TVyScrContext *context)
    : TCustomParser(kScrYaccTables, ScrToken::Illegal, ScrToken::Comment, ScrToken::Newline),
      context_(context ? context : &NoContext())
{
    TVyPreferences &prefs = GlobalPreferences();
    savedPen_ = prefs.DefaultPen;
    savedBrush_ = prefs.DefaultBrush;
    savedSymbol_ = prefs.DefaultSymbol;
    savedFont_ = prefs.DefaultFont;
    savedTTFont_ = prefs.DefaultTTFont;
    // Captured once at creation; later VECTORFONT statements change DefaultFont.Name, not this
    // member.
    vectorFontName_ = prefs.DefaultFont.Name;
}

TVyScrParser::~TVyScrParser()
{
    TVyPreferences &prefs = GlobalPreferences();
    prefs.DefaultPen = savedPen_;
    prefs.DefaultBrush = savedBrush_;
    prefs.DefaultSymbol = savedSymbol_;
    prefs.DefaultFont = savedFont_;
    prefs.DefaultTTFont = savedTTFont_;
}

int TVyScrParser::Parse()
{
    // The cancel check is installed only when the lexer is the script lexer. It polls the
    // context's Escape key at the parser's interval.
    if (auto *lexer = dynamic_cast<TVyScrLexer *>(Lexer())) {
        TVyScrContext *context = context_;
        lexer->SetCancelCheck([context] { return context->EscapePressed(); }, cancelInterval_);
    }
    return TCustomParser::Parse();
}

QString TVyScrParser::Text(int k) const
{
    // Positions count every symbol of the production, commas included, so PointInput finds x at 1
    // and y at 3.
    const std::string &v = RhsValue(k);
    if (IsQuoted(v)) return ScrUnquote(v);
    return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
}

int TVyScrParser::Int(int k) const
{
    // The conversions go through Text, so a quoted number is unquoted before it is converted.
    return ScrToInt(Text(k));
}
double TVyScrParser::Float(int k) const
{
    return ScrToFloat(Text(k));
}
bool TVyScrParser::Flag(int k) const
{
    return ScrToFlag(Text(k));
}

void TVyScrParser::ClearPoints()
{
    points_.clear();
    parts_.clear();
}

void TVyScrParser::AddToLayerOrGroup(std::unique_ptr<TVyEntity> entity, bool intoGroup)
{
    // A null entity comes from a form with no builder, a builder that returns none, or a PREVIEW
    // outside a print preview, and is skipped.
    if (!entity) return;
    if (intoGroup && !groups_.empty()) {
        groups_.back().push_back(std::move(entity));
        return;
    }
    // AddEntity gets a reference while this function keeps the unique_ptr. The repaint happens
    // only when the context stored the entity and repainting is on.
    if (context_->AddEntity(*entity) && repaint_) context_->RepaintRect(entity->Extent());
}

// The entity of an entity production: its points from the collection, the
// values of its symbols from firstValue on (commas and point lists left
// out).
void TVyScrParser::BuildEntity(int rule, int firstValue)
{
    TVyScrEntityArgs args;
    args.form = rule;
    // Moved-from vectors are valid but unspecified, so the clears that follow make sure the next
    // statement starts empty.
    args.points = std::move(points_);
    args.parts = std::move(parts_);
    args.arcSegments = std::move(arcs_);
    args.beziers = std::move(beziers_);
    args.vectorFontName = vectorFontName_;
    ClearPoints();
    arcs_.clear();
    beziers_.clear();
    // A firstValue of 0 collects no values (PLINE, POLYGON). Starting at 2 skips the keyword.
    // Point and part reductions clear their yyval_, so point lists drop out with the commas;
    // RECTANGLE p1, p2, angle, radius yields values {angle, radius}.
    if (firstValue > 0) {
        for (int k = firstValue; k <= RuleLength(rule); ++k) {
            const std::string &v = RhsValue(k);
            if (v.empty() || v == ",") continue;
            args.values << Text(k);
        }
    }
    std::unique_ptr<TVyEntity> entity;
    // PREVIEW depends on the view, so the context builds it instead of the registry.
    if (rule == ScrYaccRule::PreviewEntity) {
        entity = context_->CreatePreview(args);
    } else if (TVyScrEntityBuilder build = ScriptEntityBuilder(rule)) {
        entity = build(args, *context_);
    }
    // Inside GROUP braces the entity becomes a member of the innermost group instead of going to
    // the layer.
    AddToLayerOrGroup(std::move(entity), true);
}

void TVyScrParser::CreateLayer(const QString &name)
{
    QStringList lines;
    for (const TNewLayerField &f : fields_) {
        QString type;
        // Integer and Float both map to N, and every other type code, Binary included, maps to B.
        // A CHAR field NAME of width 20 gives "NAME;C;20;0".
        switch (f.typeCode) {
        case ScrToken::Char: type = QStringLiteral("C"); break;
        case ScrToken::Integer:
        case ScrToken::Float: type = QStringLiteral("N"); break;
        case ScrToken::DateTime: type = QStringLiteral("D"); break;
        case ScrToken::Logic: type = QStringLiteral("L"); break;
        case ScrToken::Memo: type = QStringLiteral("M"); break;
        default: type = QStringLiteral("B"); break;
        }
        lines << QStringLiteral("%1;%2;%3;%4").arg(f.name, type).arg(f.width).arg(f.decimals);
    }
    // A null list tells the context that no field was defined. The fields are cleared so the next
    // NEWLAYER starts without any.
    context_->CreateLayer(name, fields_.empty() ? nullptr : &lines);
    fields_.clear();
}

// COLUMN "{" FONT-statement width "," flag "," colour "," n1 "," n2 "," height
void TVyScrParser::ColumnFormat()
{
    // column_ must lie in 0..tableColumns_-1, the count taken from the TABLE head; otherwise
    // std::out_of_range names the index.
    if (column_ >= tableColumns_ || column_ < 0)
        throw std::out_of_range(
            QStringLiteral("List index out of bounds (%1)").arg(column_).toStdString());
    // The columns vector grows on demand, so each block is stored at its index.
    if (static_cast<int>(table_.columns.size()) <= column_) table_.columns.resize(column_ + 1);
    TVyScrTableColumn &c = table_.columns[column_];
    // Starts from the default TrueType font as it stands at this reduction, then takes the height
    // from symbol 12. The five format values sit at even positions between commas.
    c.font = GlobalPreferences().DefaultTTFont;
    c.font.Height = Float(12);
    c.format = QStringList{Text(2), Text(4), Text(6), Text(8), Text(10)};
}

// TITLE FONT-statement text "," n "," colour "," flag "," height
void TVyScrParser::ColumnTitle()
{
    // at() throws when no COLUMN format has created this column's slot yet.
    TVyScrTableColumn &c = table_.columns.at(column_);
    c.titleFont = GlobalPreferences().DefaultTTFont;
    c.titleFont.Height = Float(11);
    c.title = QStringList{Text(3), Text(5), Text(7), Text(9)};
}

void TVyScrParser::Action(int rule)
{
    namespace R = ScrYaccRule;
    TVyPreferences &prefs = GlobalPreferences();
    switch (rule) {
    // ---- input of the running action
    case R::PointInput:
        // Input statements act only with an attached command line; otherwise they are silently
        // skipped.
        if (context_->HasCommandLine()) context_->SendPoint({Float(1), Float(3)});
        break;
    case R::RelativeInput:
        // Relative and polar input read their two numbers at 2 and 4, one symbol later than
        // PointInput.
        if (context_->HasCommandLine()) context_->SendRelativePoint(Float(2), Float(4));
        break;
    case R::PolarInput:
        if (context_->HasCommandLine()) context_->SendPolarPoint(Float(2), Float(4));
        break;
    case R::VectorInput:
        if (context_->HasCommandLine()) {
            // The vector's capacity is at least 1, and the collected points and parts are cleared
            // even without a command line, so they never feed the next statement.
            TVyVector vector(std::max<int>(1, static_cast<int>(points_.size())));
            vector.AddPoints(points_);
            for (int32_t start : parts_) vector.Parts().Add(start);
            context_->SendVector(vector);
        }
        ClearPoints();
        break;
    case R::NumberInput:
        if (context_->HasCommandLine()) context_->SetInputNumber(Float(1));
        break;
    case R::TextInput:
        if (context_->HasCommandLine()) context_->SetInputString(Text(1));
        break;

    // ---- default styles
    case R::Pen:
    case R::PenFlow: {
        TVyPenTool pen;
        // A new pen replaces the default entirely, so fields not set here keep TVyPenTool's own
        // defaults.
        pen.Style = static_cast<int8_t>(Int(2));
        pen.Color = Int(4);
        pen.Width = Float(6);
        // Flow is on only for the PenFlow form with a true flag at 8.
        pen.Flow = rule == R::PenFlow && Flag(8) ? 1 : 0;
        prefs.DefaultPen = pen;
        break;
    }
    case R::Brush:
    case R::BrushFill: {
        TVyBrushTool brush;
        brush.Pattern = static_cast<int8_t>(Int(2));
        brush.ForeColor = Int(4);
        brush.BackColor = Int(6);
        // Plain BRUSH resets the gradient and fill fields, so a previous BRUSH FILL's settings do
        // not carry over.
        brush.GradientFill = 0;
        brush.GradientDirection = 0;
        brush.FillFactor = 1.0f;
        brush.FillDirection = 0;
        if (rule == R::BrushFill) {
            brush.GradientFill = Flag(8) ? 1 : 0;
            brush.GradientDirection = static_cast<uint8_t>(Int(10));
            brush.FillFactor = static_cast<float>(Float(12));
            brush.FillDirection = static_cast<uint8_t>(Int(14));
        }
        prefs.DefaultBrush = brush;
        break;
    }
    case R::Font: {
        TVyFontTool &font = prefs.DefaultTTFont;
        // Edits DefaultTTFont in place, so its height and angle stay. The name is cut to 31
        // characters.
        font.Name = Text(2).left(kFontNameLength);
        // Four flags give bits 1, 2, 4 and 8, so the first and third true give 5.
        font.Style = static_cast<uint8_t>((Flag(4) ? 1 : 0) | (Flag(6) ? 2 : 0) |
                                          (Flag(8) ? 4 : 0) | (Flag(10) ? 8 : 0));
        font.Color = Int(12);
        font.CharSet = static_cast<uint8_t>(Int(14));
        break;
    }
    // FITTEDTEXT and JUSTIFTEXT builders read this name.
    case R::VectorFont: prefs.DefaultFont.Name = Text(2); break;
    case R::Symbol:
        prefs.DefaultSymbol.Index = static_cast<int16_t>(Int(2));
        // The angle is converted to radians and stored as a float.
        prefs.DefaultSymbol.Rotangle = static_cast<float>(Float(4) * kDegToRad);
        prefs.DefaultSymbol.Height = Float(6);
        break;
    case R::FlagTrue:
    // Flag and colour productions pass their token text up, with hexadecimal colours turned into
    // decimal text so builders can read every colour with ScrToInt.
    case R::FlagFalse: yyval_ = RhsValue(1); break;
    case R::ColourHex: yyval_ = ScrHexToDecimal(RhsValue(1)); break;
    case R::ColourNumber: yyval_ = RhsValue(1); break;

    // ---- points and parts
    case R::Point:
        // Points go to the collection, and yyval_ is cleared so BuildEntity leaves the point
        // symbol out of the values.
        points_.push_back({Float(2), Float(4)});
        yyval_.clear();
        break;
    case R::PointFirst:
    case R::PointNext:
    case R::PartFirst:
    case R::PartNext: yyval_.clear(); break;
    case R::PartSeparator:
        // The first separator also records 0 as the start of the first part, so three points
        // followed by a separator give parts {0, 3}.
        if (parts_.empty()) parts_.push_back(0);
        parts_.push_back(static_cast<int32_t>(points_.size()));
        yyval_.clear();
        break;

    // ---- attribute values and field definitions
    case R::FieldValueItem: context_->WriteAttribute(Text(1), Text(3)); break;
    case R::ValueQuoted:
    case R::ValueNumber:
    case R::ValueFlag: yyval_ = RhsValue(1); break;
    // Uses typeCode_, width_ and decimals_ set by the type production reduced just before this
    // item.
    case R::FieldTypeItem: fields_.push_back({Text(1), typeCode_, width_, decimals_}); break;
    case R::TypeChar:
        typeCode_ = ScrToken::Char;
        width_ = Int(3);
        decimals_ = 0;
        break;
    case R::TypeInteger:
        typeCode_ = ScrToken::Integer;
        width_ = Int(3);
        decimals_ = 0;
        break;
    case R::TypeDateTime:
        typeCode_ = ScrToken::DateTime;
        // DATETIME, LOGIC, MEMO and BINARY get fixed widths of 8, 1, 10 and 10, with no decimals.
        width_ = 8;
        decimals_ = 0;
        break;
    case R::TypeLogic:
        typeCode_ = ScrToken::Logic;
        width_ = 1;
        decimals_ = 0;
        break;
    case R::TypeFloat:
        typeCode_ = ScrToken::Float;
        width_ = Int(3);
        decimals_ = Int(5);
        break;
    case R::TypeMemo:
        typeCode_ = ScrToken::Memo;
        width_ = 10;
        decimals_ = 0;
        break;
    case R::TypeBinary:
        typeCode_ = ScrToken::Binary;
        width_ = 10;
        decimals_ = 0;
        break;

    // ---- layers
    case R::NewLayer: CreateLayer(Text(2)); break;
    case R::NewLayerWithFields: CreateLayer(Text(3)); break;
    case R::CoordSys: break;
    // Each coordinate system item collects as name=value text.
    case R::CoordSysItem: coordSys_ << Text(1) + QLatin1Char('=') + Text(3); break;
    case R::ActiveLayer: context_->SetCurrentLayerByName(Text(2)); break;

    // ---- curves of polylines and polygons
    case R::ArcsNone:
    case R::Arcs:
    case R::BeziersNone:
    case R::Beziers: yyval_.clear(); break;
    // The first index sits at 1, and the following ones at 3 after a comma.
    case R::ArcIndexFirst: arcs_.push_back(Int(1)); break;
    case R::ArcIndexNext: arcs_.push_back(Int(3)); break;
    case R::Bezier: {
        TVyBezierPoint b;
        b.Segment = Int(2);
        // The last two collected points become the control points; with fewer than two, the
        // controls keep their defaults.
        if (points_.size() >= 2) {
            b.Control1 = points_[points_.size() - 2];
            b.Control2 = points_[points_.size() - 1];
        }
        b.Corner = static_cast<uint8_t>(Int(8));
        beziers_.push_back(b);
        // The collection is emptied after each bezier.
        ClearPoints();
        break;
    }

    // ---- entities
    case R::NoneEntity:
    case R::PointEntity:
    case R::InsertEntity:
    case R::PlaceEntity:
    case R::LineEntity:
    case R::RectangleEntity:
    case R::ArcCentreEntity:
    case R::ArcThreePointEntity:
    case R::EllipseEntity:
    case R::TrueTypeTextEntity:
    case R::MTrueTypeTextEntity:
    case R::TrueTypeTextFXEntity:
    case R::FittedTextEntity:
    case R::JustifTextEntity:
    case R::PictureRefEntity:
    case R::BandsBitmapEntity:
    case R::PersistBitmapEntity:
    case R::CustPictEntity:
    case R::SplineEntity:
    case R::SplineTextEntity:
    case R::PreviewEntity:
    case R::DimHorizontalEntity:
    case R::DimVerticalEntity:
    // Values are read from symbol 2 onward, past the keyword.
    case R::DimParallelEntity: BuildEntity(rule, 2); break;
    case R::PlineEntity:
    // These forms read no values, only the points, parts, arcs and beziers.
    case R::PolygonEntity: BuildEntity(rule, 0); break;

    // Each GROUP pushes a fresh member list, so nested groups stack and the innermost one receives
    // entities.
    case R::GroupStart: groups_.emplace_back(); break;
    case R::GroupEnd: {
        TVyScrEntityArgs args;
        args.form = R::Group;
        // The innermost list is taken and popped first, so intoGroup=true then places a nested
        // group inside its enclosing group, or on the layer when none is left.
        args.members = std::move(groups_.back());
        groups_.pop_back();
        std::unique_ptr<TVyEntity> group;
        if (TVyScrEntityBuilder build = ScriptEntityBuilder(R::Group))
            group = build(args, *context_);
        AddToLayerOrGroup(std::move(group), true);
        break;
    }

    // ---- tables
    case R::TableHead: {
        // Resets all table state, copies the head's points and clears the collection, then keeps
        // the head values from symbol 2 on.
        table_ = TVyScrEntityArgs();
        table_.form = R::TableEntity;
        table_.points = points_;
        table_.vectorFontName = vectorFontName_;
        ClearPoints();
        for (int k = 2; k <= RuleLength(rule); ++k) {
            const std::string &v = RhsValue(k);
            if (!v.empty() && v != ",") table_.values << Text(k);
        }
        // Value 1 is the declared column count that ColumnFormat checks, and column_ restarts at
        // the first column.
        tableColumns_ = table_.Int(1);
        column_ = 0;
        break;
    }
    case R::ColumnFormat: ColumnFormat(); break;
    case R::ColumnTitle: ColumnTitle(); break;
    // Row texts go to the current column, and at() throws when that column has no stored block.
    case R::TextFirst: table_.columns.at(column_).rows << Text(1); break;
    case R::TextNext: table_.columns.at(column_).rows << Text(3); break;
    case R::ColumnFirst:
    // Moves column_ on by one, so the next COLUMN block fills the next index.
    case R::ColumnNext: ++column_; break;
    case R::TableEntity: {
        std::unique_ptr<TVyEntity> table;
        if (TVyScrEntityBuilder build = ScriptEntityBuilder(R::TableEntity))
            table = build(table_, *context_);
        // The columns are cleared once the table is built; the rest of table_ waits for the next
        // TableHead to reset it.
        table_.columns.clear();
        AddToLayerOrGroup(std::move(table), false);  // a table never goes into a group
        break;
    }
    default: break;
    }
}
