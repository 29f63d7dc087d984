/*
 * Resolves the names in a query against a map and its default layer for the expression compiler,
 * and owns the compiled tree with its ORDER BY expressions. ParseExpression compiles the text with
 * this object as resolver, and the compiler calls back CheckIdentifier, MakeEntity and MakeQuery
 * to build field, entity, map-function and user-function nodes. CheckIdentifier tries, in turn,
 * layer fields or map functions, then user functions announced by the map's handlers, then
 * default-layer fields. It returns null for names it leaves to the compiler. A failed compile
 * clears every part.
 */
#include "framework/languages/gis/VyMainExpr.h"

#include "framework/languages/gis/VyExternalPopulate.h"

#include "framework/languages/expr/ExprBuiltins.h"
#include "framework/languages/expr/ExprCompile.h"
#include "framework/languages/gis/VyMapFunctions.h"
#include "framework/languages/gis/VyRecordNodes.h"
#include "framework/languages/gis/VySpatialQueries.h"
#include "framework/languages/gis/VyUDFExpr.h"
#include "framework/model/entities/VyEntity.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/layers/VyBaseLayers.h"
#include "framework/model/map/VyBaseGIS.h"
#include "framework/model/spatial/VyPolygonClip.h"
#include "framework/model/tables/VyBaseTable.h"

#include <utility>

namespace {

// Relations between two areas need the polygon clipper; the query language
// brings it whenever it is linked.
const bool kClipperInstalled = [] {
    // Runs once when the program's statics are set up, and installs the clipper only when no
    // intersection-area function is set yet.
    if (!IntersectionAreaFunction()) InstallPolygonClipper();
    return true;
}();

struct TColourName {
    const char *name;
    int32_t value;
};
const TColourName kColours[] = {
    {"BLACK", 0},         {"MAROON", 128},       {"GREEN", 32768},   {"OLIVE", 32896},
    {"NAVY", 8388608},    {"PURPLE", 8388736},   {"TEAL", 8421376},  {"GRAY", 8421504},
    {"SILVER", 12632256}, {"RED", 255},          {"LIME", 65280},    {"YELLOW", 65535},
    {"BLUE", 16711680},   {"FUCHSIA", 16711935}, {"AQUA", 16776960}, {"WHITE", 16777215}};

int ArgCount(const TParamsPtr &params)
{
    return params ? static_cast<int>(params->size()) : 0;
}

bool IsNumber(const TExprPtr &node)
{
    // Checks the node's static type, not its value.
    return node->ExprType() == ttFloat || node->ExprType() == ttInteger;
}

const TEntExpr *SingleEntityArgument(const TParamsPtr &params)
{
    // Null unless there is exactly one argument and it is an entity node.
    if (ArgCount(params) != 1) return nullptr;
    return dynamic_cast<const TEntExpr *>((*params)[0].get());
}

QString WrongLayer(const QString &name)
{
    return QStringLiteral("Wrong layer name %1, or layer is not visible or editable").arg(name);
}

}  // namespace

// The default layer may be null; names that need it then fall through to the other resolutions or
// raise the wrong-layer error.
TVyMainExpr::TVyMainExpr(TVyBaseGIS *map, TVyBaseLayer *layer) : layer_(layer), map_(map)
{
    (void)kClipperInstalled;
}

TVyMainExpr::~TVyMainExpr()
{
    Clear();
}

void TVyMainExpr::Clear()
{
    // The ORDER BY nodes and the tree may hold queries over the layers;
    // free them in the reverse order of their making.
    orderBy_.clear();
    descending_.clear();
    expression_.reset();
}

TExpression *TVyMainExpr::OrderByExpr(int i) const
{
    // Out-of-range indexes give null rather than failing.
    return i >= 0 && i < OrderByCount() ? orderBy_[static_cast<size_t>(i)].get() : nullptr;
}

bool TVyMainExpr::OrderDescending(int i) const
{
    return i >= 0 && i < OrderByCount() && descending_[static_cast<size_t>(i)];
}

void TVyMainExpr::ParseExpression(const QString &text)
{
    // Starts from an empty state; blank text leaves no tree and usesUDF_ false.
    Clear();
    usesUDF_ = false;
    if (text.trimmed().isEmpty()) return;
    try {
        std::vector<TExprOrderItem> items;
        // The compiler fills items with the text of each ORDER BY term. Each term is compiled as
        // its own expression with the same resolver, and descending_ stays parallel to orderBy_.
        expression_ = CompileExpression(text, this, &items);
        for (const TExprOrderItem &item : items) {
            orderBy_.push_back(CompileExpression(item.text, this));
            descending_.push_back(item.descending);
        }
    } catch (...) {
        // Drops whatever was built before rethrowing, so a failed parse leaves neither a partial
        // tree nor a partial ORDER BY list.
        Clear();
        throw;
    }
}

TVyBaseLayer *TVyMainExpr::NamedLayer(const QString &layerName) const
{
    TVyBaseLayer *layer = nullptr;
    // A map without layers gives the same error as an unknown name.
    if (map_ && map_->Layers()) layer = map_->Layers()->LayerByName(layerName);
    if (!layer) throw EExpression(WrongLayer(layerName));
    return layer;
}

TExprPtr TVyMainExpr::MakeEntity(const QString &layerName)
{
    // An empty name means the default layer; a missing default layer raises the wrong-layer error
    // with an empty name.
    TVyBaseLayer *layer = layerName.isEmpty() ? layer_ : NamedLayer(layerName);
    if (!layer) throw EExpression(WrongLayer(layerName));
    return std::make_unique<TEntExpr>(map_, layer);
}

TExprPtr TVyMainExpr::MakeQuery(TQueryKind kind, TParamsPtr params)
{
    switch (kind) {
    case qkVector: return std::make_unique<TVyQueryVectorExpr>(this, std::move(params));
    case qkScope: return std::make_unique<TVyQueryScopeExpr>(this, std::move(params));
    // Any other kind builds a layer query.
    default: return std::make_unique<TVyQueryLayerExpr>(this, std::move(params));
    }
}

TExprPtr TVyMainExpr::MapFunction(const QString &identifier, TParamsPtr &params, bool &misused)
{
    const int count = ArgCount(params);
    // Each branch passes its argument check and a builder. On a failed check, params is left
    // untouched and misused is set, so the caller can raise the parameter error or try the name as
    // a field. Null without misused means the name is not a map function.
    auto build = [&](bool valid, auto make) -> TExprPtr {
        if (!valid) {
            misused = true;
            return nullptr;
        }
        return make();
    };
    if (identifier == QLatin1String("DISTANCE")) {
        bool valid = count == 4;
        // All four arguments must be Float or Integer nodes.
        for (int i = 0; valid && i < 4; ++i) valid = IsNumber((*params)[static_cast<size_t>(i)]);
        return build(valid, [&] { return std::make_unique<TDistanceExpr>(std::move(params)); });
    }
    if (identifier == QLatin1String("TO_DATE")) {
        // TO_DATE with no arguments, with or without empty parentheses, is the current date and
        // time; an empty list is dropped.
        if (count == 0) {
            params.reset();
            return std::make_unique<TNowExpr>();
        }
        return build(count == 1 && (*params)[0]->ExprType() == ttString,
                     [&] { return std::make_unique<TToDateExpr>(std::move(params)); });
    }
    if (identifier == QLatin1String("TO_NUM"))
        return build(count == 1 && (*params)[0]->ExprType() == ttString,
                     [&] { return std::make_unique<TToNumExpr>(std::move(params)); });
    if (identifier == QLatin1String("CRLF"))
        return build(count == 0, [&] { return std::make_unique<TStringLiteral>("\r\n"); });
    // The entity argument only supplies map and layer; the list stays with the caller.
    if (identifier == QLatin1String("ISSELECTED")) {
        const TEntExpr *entity = SingleEntityArgument(params);
        return build(entity != nullptr, [&] {
            return std::make_unique<TIsSelectedExpr>(entity->Map(), entity->Layer());
        });
    }
    // A non-negative code marks one of the entity operation names.
    if (const int code = TEntityOpExpr::CodeOf(identifier); code >= 0) {
        const TEntExpr *entity = SingleEntityArgument(params);
        return build(entity != nullptr, [&] {
            // Map and layer are read from entity before the list that holds it is moved into the
            // new node.
            TVyBaseGIS *map = entity->Map();
            TVyBaseLayer *layer = entity->Layer();
            return std::make_unique<TEntityOpExpr>(map, layer, code, std::move(params));
        });
    }
    if (identifier == QLatin1String("RGB"))
        return build(count == 3, [&] { return std::make_unique<TRGBExpr>(std::move(params)); });
    // Colour names are integer constants that take no arguments; matching is exact.
    for (const TColourName &colour : kColours)
        if (identifier == QLatin1String(colour.name))
            return build(count == 0,
                         [&] { return std::make_unique<TIntegerLiteral>(colour.value); });
    // Not a map function: null without misused lets the caller go on.
    return nullptr;
}

TExprPtr TVyMainExpr::UserFunction(TVyBaseLayer *layer, const QString &layerName,
                                   const QString &identifier, TParamsPtr &params)
{
    // User functions need an OnUDFSolve handler; without one, no name resolves here.
    if (!map_ || !map_->OnUDFSolve) return nullptr;
    if (!layerName.isEmpty()) layer = NamedLayer(layerName);
    uint8_t dataType = ttString;
    int maxLen = 0;
    bool accept = false;
    const QString name = layer ? layer->Name() : QString();
    // OnUDFCheck may accept the name and set its type and maximum length; the type starts as
    // String and the length as 0.
    if (map_->OnUDFCheck)
        map_->OnUDFCheck(map_, name, identifier, params.get(), dataType, maxLen, accept);
    // Otherwise a name the application offers for the layer, in any letter case, is accepted as a
    // String of ExternalIdentifierWidth characters. This fires the populate events on every such
    // check.
    if (!accept && ExternalIdentifiers(*map_, name).contains(identifier, Qt::CaseInsensitive)) {
        accept = true;
        dataType = ttString;
        maxLen = ExternalIdentifierWidth;
    }
    if (!accept) return nullptr;
    usesUDF_ = true;
    // A type code above Boolean is read as String.
    const TExprType type = dataType <= ttBoolean ? static_cast<TExprType>(dataType) : ttString;
    return std::make_unique<TUDFExpr>(std::move(params), maxLen, type, identifier, layer, map_);
}

TExprPtr TVyMainExpr::ResolveOnLayer(TVyBaseLayer *layer, const QString &identifier,
                                     TParamsPtr &params, bool &misused)
{
    // Only the absence of a list counts as no arguments; empty parentheses count as arguments.
    const bool hasArgs = params != nullptr;
    if (identifier == QLatin1String("ENT") || identifier == QLatin1String("ENTITY")) {
        if (hasArgs) {
            misused = true;
            return nullptr;
        }
        return std::make_unique<TEntExpr>(map_, layer);
    }
    if (identifier == QLatin1String("RECNO")) {
        if (hasArgs) {
            misused = true;
            return nullptr;
        }
        return std::make_unique<TRecNoExpr>(layer);
    }
    // A layer without a table has no fields.
    TVyBaseTable *table = layer->GetDBTable();
    if (!table) return nullptr;
    int fieldNo = table->FieldNo(identifier);
    // Looked up by name first, then by alias; a number of 0 or less means no such field.
    if (fieldNo <= 0) fieldNo = table->FieldNoByAlias(identifier);
    if (fieldNo <= 0) return nullptr;
    // A field written as a call is an error at once, not a misuse for other resolutions to retry.
    if (hasArgs)
        throw EExpression(
            QStringLiteral("Field %1 of datatabase cannot have parameters !").arg(identifier));
    return std::make_unique<TNativeExpr>(layer, fieldNo);
}

TExprPtr TVyMainExpr::CheckIdentifier(const QString &layerName, const QString &identifier,
                                      TParamsPtr &params)
{
    TVyBaseLayer *layer = layer_;
    bool misused = false;
    TExprPtr node;
    if (!layerName.isEmpty()) {
        // A layer prefix limits resolution to that layer's ENT, RECNO and fields, then user
        // functions; map functions are not tried.
        layer = NamedLayer(layerName);
        node = ResolveOnLayer(layer, identifier, params, misused);
    } else {
        node = MapFunction(identifier, params, misused);
        // A name written without parentheses that a map function cannot
        // take (AREA without its entity) is the default layer's field of
        // that name when there is one.
        if (misused && !params && layer) {
            bool fieldMisused = false;
            // A separate flag is used because only a found field matters here; otherwise the map
            // function's misuse stands and raises below.
            if (TExprPtr field = ResolveOnLayer(layer, identifier, params, fieldMisused))
                return field;
        }
    }
    // User functions come before default-layer fields, so an accepted user function hides a field
    // of the same name.
    if (!node && !misused) node = UserFunction(layer, layerName, identifier, params);
    if (!node && !misused && layer && layerName.isEmpty()) {
        // Written as a call, a built-in function's name is the function,
        // also when the layer has a field of that name (LENGTH(NAME)).
        if (params && IsBuiltinFunction(identifier)) return nullptr;
        // Last resort: ENT, RECNO or a field of the default layer.
        node = ResolveOnLayer(layer, identifier, params, misused);
    }
    // Example: DISTANCE with three arguments is a misuse and raises here, whereas null with no
    // misuse leaves the name to the compiler.
    if (misused)
        throw EExpression(QStringLiteral("Parameter(s) invalid for function %1").arg(identifier));
    return node;
}
