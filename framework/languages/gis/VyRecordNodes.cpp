/*
 * Evaluates the record nodes by reading the layer's current record on every call, with no caching,
 * so each value follows the caller's cursor. Entity nodes load a fresh entity copy through
 * CurrentEntity. Field nodes read the table by field number, with a type fixed when the node is
 * built. Entity operations dispatch on a code that CodeOf finds by name. A process-wide reader
 * installed through SetVectorTextReader supplies TEXT; until one is installed, TEXT is empty.
 */
#include "framework/languages/gis/VyRecordNodes.h"

#include "framework/languages/expr/ExprText.h"
#include "framework/languages/gis/VyEntityClassNames.h"
#include "framework/model/core/VyVector.h"
#include "framework/model/drawing/VyStyleTools.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/entities/VyPointEntities.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VySelection.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/tables/VyBaseTable.h"

#include <array>

namespace {

bool HasCurrentRecord(TVyBaseLayer *layer)
{
    // Record numbers start at 1, so a cursor at 0 or past the record count has no current record,
    // and the nodes answer empty, 0 or false.
    if (!layer) return false;
    const int32_t recno = layer->GetRecno();
    return recno >= 1 && recno <= layer->GetRecordCount();
}

// A name's index in this table is its operation code (AREA 0, TYPE 8, POINTS 13), so the order
// must match the switches below.
const std::array<const char *, 14> kOperationNames = {
    "AREA",      "PERIMETER", "MAXEXTENTX", "MAXEXTENTY", "MINEXTENTX", "MINEXTENTY", "CENTROIDX",
    "CENTROIDY", "TYPE",      "COLOR",      "FILLCOLOR",  "TEXT",       "LAYERNAME",  "POINTS"};

TVyVectorTextReader gVectorTextReader = nullptr;

bool IsTextOperation(int code)
{
    // In the name table these codes are TYPE, TEXT, LAYERNAME and POINTS, the only operations
    // whose value is text.
    return code == 8 || code == 11 || code == 12 || code == 13;
}

TColor EntityColor(TVyEntity &e)
{
    // Text kinds take the font colour and points their own colour. Anything else, or a text
    // without a font, falls back to the pen colour, and gives 0 without a pen.
    switch (e.EntityID()) {
    case idTrueTypeText:
    case idMTrueTypeText:
    case idTrueTypeTextFX:
    case idJustifVectText:
    case idFittedVectText:
        if (TVyFontTool *font = e.FontTool()) return font->GetColor();
        break;
    case idPoint:
        if (auto *point = dynamic_cast<TVyPointEntity *>(&e)) return point->Color();
        break;
    default: break;
    }
    if (TVyPenTool *pen = e.PenTool()) return pen->GetColor();
    return 0;
}

}  // namespace

void SetVectorTextReader(TVyVectorTextReader reader)
{
    gVectorTextReader = reader;
}

std::unique_ptr<TVyEntity> TEntExpr::CurrentEntity(TVyBaseLayer *layer)
{
    if (!HasCurrentRecord(layer)) return nullptr;
    return layer->RecLoadEntity();
}

QString TEntExpr::AsString() const
{
    std::unique_ptr<TVyEntity> e = CurrentEntity(layer_);
    return e ? EntityTypeText(e->EntityID()) : QString();
}

int32_t TRecNoExpr::AsInteger() const
{
    return layer_ ? layer_->GetRecno() : 0;
}

TNativeExpr::TNativeExpr(TVyBaseLayer *layer, int fieldNo)
    : TFunction(nullptr), layer_(layer), fieldNo_(fieldNo), type_(ttString)
{
    TVyBaseTable *table = layer_->GetDBTable();
    const QString type = table->FieldType(fieldNo_);
    // Only the first character of the table's type string decides the node's type; an empty type
    // gives a null character, which falls to String.
    fieldType_ = type.isEmpty() ? QChar() : type.at(0).toUpper();
    switch (fieldType_.unicode()) {
    case 'D':
    case 'I': type_ = ttInteger; break;
    case 'F':
    case 'N':
    case 'T': type_ = ttFloat; break;
    case 'L': type_ = ttBoolean; break;
    default: type_ = ttString; break;
    }
    // Only character fields get a sample of their declared length for MaxString; a negative length
    // is clamped to an empty sample.
    if (fieldType_ == QLatin1Char('C'))
        maxString_ = QString(std::max(0, table->FieldLen(fieldNo_)), QLatin1Char('x'));
}

QString TNativeExpr::AsString() const
{
    // B, G and M fields always read as empty text, without calling the table.
    if (fieldType_ == QLatin1Char('B') || fieldType_ == QLatin1Char('G') ||
        fieldType_ == QLatin1Char('M'))
        return QString();
    return layer_->GetDBTable()->StringGetN(fieldNo_);
}

double TNativeExpr::AsFloat() const
{
    // A date field is read as its day number, so the float value agrees with the integer value
    // below.
    if (fieldType_ == QLatin1Char('D')) return layer_->GetDBTable()->DateGetN(fieldNo_);
    return layer_->GetDBTable()->FloatGetN(fieldNo_);
}

int32_t TNativeExpr::AsInteger() const
{
    // Dates are day numbers however they are read, so that a date field
    // compares with TO_DATE and date literals.
    if (fieldType_ == QLatin1Char('D'))
        return static_cast<int32_t>(layer_->GetDBTable()->DateGetN(fieldNo_));
    return layer_->GetDBTable()->IntegerGetN(fieldNo_);
}

bool TNativeExpr::AsBoolean() const
{
    return layer_->GetDBTable()->LogicGetN(fieldNo_);
}

bool TIsSelectedExpr::AsBoolean() const
{
    // Only the first view's selection is consulted; a missing map, record or view gives false.
    if (!map_ || !HasCurrentRecord(layer_)) return false;
    const std::vector<TVySelection *> selections = map_->ViewSelections();
    if (selections.empty() || !selections.front()) return false;
    return selections.front()->IsSelected(layer_, layer_->GetRecno());
}

TEntityOpExpr::TEntityOpExpr(TVyBaseGIS *map, TVyBaseLayer *layer, int code, TParamsPtr params)
    : TFunction(std::move(params)), map_(map), layer_(layer), code_(code)
{}

int TEntityOpExpr::CodeOf(const QString &name)
{
    for (size_t i = 0; i < kOperationNames.size(); ++i)
        if (name == QLatin1String(kOperationNames[i])) return static_cast<int>(i);
    return -1;
}

TExprType TEntityOpExpr::ExprType() const
{
    return IsTextOperation(code_) ? ttString : ttFloat;
}

QString TEntityOpExpr::MaxString() const
{
    return LongestEntityClassName();
}

QString TEntityOpExpr::AsString() const
{
    // A numeric operation asked for text returns its float value formatted as text.
    if (!IsTextOperation(code_)) return FloatToText(AsFloat());
    std::unique_ptr<TVyEntity> e = TEntExpr::CurrentEntity(layer_);
    if (!e) return QString();
    switch (code_) {
    case 8: return EntityTypeText(e->EntityID());
    case 11:
        // Only vector texts answer TEXT, through the reader their module installs.
        if ((e->EntityID() == idJustifVectText || e->EntityID() == idFittedVectText) &&
            gVectorTextReader)
            return gVectorTextReader(*e);
        return QString();
    // LAYERNAME needs no entity data, but it still answers empty without a current entity, because
    // the entity check above comes first.
    case 12: return layer_->Name();
    default: return e->Points().AsString();
    }
}

double TEntityOpExpr::AsFloat() const
{
    if (IsTextOperation(code_)) return TExpression::AsFloat();
    std::unique_ptr<TVyEntity> e = TEntExpr::CurrentEntity(layer_);
    if (!e) return 0;
    switch (code_) {
    case 0: return e->Area();
    case 1: return e->Perimeter();
    case 2:
    case 3:
    case 4:
    case 5: {
        // The extent is refreshed before it is read. X2 and Y2 answer the MAXEXTENT codes, and X1
        // and Y1 the MINEXTENT codes.
        e->UpdateExtension();
        const TVyRect &box = e->Extent();
        return code_ == 2 ? box.X2 : code_ == 3 ? box.Y2 : code_ == 4 ? box.X1 : box.Y1;
    }
    case 6: return e->Centroid().X;
    case 7: return e->Centroid().Y;
    case 9: return EntityColor(*e);
    case 10:
        if (TVyBrushTool *brush = e->BrushTool()) return brush->GetForeColor();
        return 0;
    default: return 0;
    }
}
