// Nodes that read the current record of a layer: its entity, its record
// number, its attribute fields, its selection state and measurements of
// its entity. None owns the layer or the map; the caller keeps the layer
// on the record being evaluated (and its table synchronised).
#pragma once

#include "framework/languages/expr/Expression.h"

class TVyBaseGIS;
class TVyBaseLayer;
class TVyEntity;

// The record's entity: its value is the entity's type text ("(Polygon)"),
// empty without a current record. Entity operations take it as argument.
class TEntExpr : public TFunction {
public:
    TEntExpr(TVyBaseGIS *map, TVyBaseLayer *layer) : TFunction(nullptr), map_(map), layer_(layer) {}
    QString AsString() const override;
    TExprType ExprType() const override { return ttString; }
    QString MaxString() const override { return QString(18, QLatin1Char('x')); }
    TVyBaseGIS *Map() const { return map_; }
    TVyBaseLayer *Layer() const { return layer_; }
    // A fresh copy of the current record's entity; none without a current
    // record or entity.
    static std::unique_ptr<TVyEntity> CurrentEntity(TVyBaseLayer *layer);

private:
    TVyBaseGIS *map_;
    TVyBaseLayer *layer_;
};

class TRecNoExpr : public TFunction {
public:
    explicit TRecNoExpr(TVyBaseLayer *layer) : TFunction(nullptr), layer_(layer) {}
    int32_t AsInteger() const override;
    TExprType ExprType() const override { return ttInteger; }

private:
    TVyBaseLayer *layer_;
};

// A field of the layer's attribute table on the current row. "D" and "I"
// are Integer, "F", "N" and "T" Float, "L" Boolean, the rest String.
class TNativeExpr : public TFunction {
public:
    TNativeExpr(TVyBaseLayer *layer, int fieldNo);
    QString AsString() const override;
    double AsFloat() const override;
    int32_t AsInteger() const override;
    bool AsBoolean() const override;
    TExprType ExprType() const override { return type_; }
    QString MaxString() const override { return maxString_; }
    int FieldNo() const { return fieldNo_; }

private:
    TVyBaseLayer *layer_;
    int fieldNo_;
    QChar fieldType_;
    TExprType type_;
    QString maxString_;
};

// The current record is selected in the selection of the map's first view
// (false without a view).
class TIsSelectedExpr : public TFunction {
public:
    TIsSelectedExpr(TVyBaseGIS *map, TVyBaseLayer *layer)
        : TFunction(nullptr), map_(map), layer_(layer)
    {}
    bool AsBoolean() const override;
    TExprType ExprType() const override { return ttBoolean; }

private:
    TVyBaseGIS *map_;
    TVyBaseLayer *layer_;
};

// A measurement of the current record's entity, by operation code (AREA 0
// ... POINTS 13). Codes 8, 11, 12 and 13 are String, the others Float
// (read as Integer they give 0). 0 or empty without a current entity.
class TEntityOpExpr : public TFunction {
public:
    TEntityOpExpr(TVyBaseGIS *map, TVyBaseLayer *layer, int code, TParamsPtr params);
    QString AsString() const override;
    double AsFloat() const override;
    int32_t AsInteger() const override { return 0; }
    TExprType ExprType() const override;
    QString MaxString() const override;
    int Code() const { return code_; }

    // The operation code of a name ("AREA" 0 ... "POINTS" 13); -1 for none.
    static int CodeOf(const QString &name);

private:
    TVyBaseGIS *map_;
    TVyBaseLayer *layer_;
    int code_;
};

// The text of a justified or fitted vector text (kinds 17 and 18) for TEXT:
// the module of those kinds installs its reader; without one TEXT is empty.
using TVyVectorTextReader = QString (*)(const TVyEntity &entity);
void SetVectorTextReader(TVyVectorTextReader reader);
