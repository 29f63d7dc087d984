/*
 * Computes a user-defined function by letting the map's OnUDFSolve handler replace a seed text,
 * then converts that text to the type each accessor asks for. The seed (empty, "0" or "False") is
 * the result when no handler is set or the handler leaves it alone.
 */
#include "framework/languages/gis/VyUDFExpr.h"

#include "framework/languages/expr/ExprText.h"
#include "framework/model/layers/VyBaseLayer.h"
#include "framework/model/map/VyBaseGIS.h"

TUDFExpr::TUDFExpr(TParamsPtr params, int maxLen, TExprType resultType, const QString &identifier,
                   TVyBaseLayer *layer, TVyBaseGIS *map)
    : TFunction(std::move(params)), maxLen_(maxLen), resultType_(resultType),
      identifier_(identifier), layer_(layer), map_(map)
{}

QString TUDFExpr::Solve(const QString &initial) const
{
    QString value = initial;
    if (map_ && map_->OnUDFSolve)
        map_->OnUDFSolve(map_, identifier_, Params(), layer_, layer_ ? layer_->GetRecno() : 0,
                         value);
    return value;
}

QString TUDFExpr::AsString() const
{
    return Solve(QString());
}

double TUDFExpr::AsFloat() const
{
    double value = 0;
    return TextToFloat(Solve(QStringLiteral("0")), value) ? value : 0;
}

int32_t TUDFExpr::AsInteger() const
{
    double value = 0;
    // Text that TextToFloat rejects, infinity or NaN gives 0; values beyond the int32 range clamp
    // to its limits, so 3e9 gives 2147483647.
    if (!TextToFloat(Solve(QStringLiteral("0")), value) || !std::isfinite(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

bool TUDFExpr::AsBoolean() const
{
    // Only the text True, in any letter case, gives true; "1" or "yes" give false.
    return Solve(QStringLiteral("False")).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

QString TUDFExpr::MaxString() const
{
    if (resultType_ != ttString) return QString();
    // A sample of maxLen_ x characters, at least one (maxLen_ 0 gives "x"); non-string results
    // give an empty sample.
    return QString(std::max(1, maxLen_), QLatin1Char('x'));
}
