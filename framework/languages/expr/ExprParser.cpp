/*
 * Turns each grammar reduction into tree building: Action receives the rule number and pushes,
 * pops or combines nodes on nodes_, with children kept in source order. Constructs that nest, such
 * as calls, IN lists, names, CASE and ELSE, keep their pending state on side stacks that grow and
 * shrink in step with nodes_. Shape points, record counts and the sort direction are kept in plain
 * fields. Names, entities and spatial queries go to the optional map context, and without one only
 * builtin functions resolve. After the parse, GetExpression takes the single finished tree.
 */
#include "framework/languages/expr/ExprParser.h"

#include "framework/languages/expr/ExprBuiltins.h"
#include "framework/languages/expr/ExprFunctions.h"
#include "framework/languages/expr/ExprLexer.h"
#include "framework/languages/expr/ExprLike.h"
#include "framework/languages/expr/ExprOperators.h"
#include "framework/languages/expr/ExprText.h"
#include "framework/languages/ExprYaccRules.h"
#include "framework/languages/parsing/LexLib.h"
#include "framework/languages/expr/VectorExpr.h"

#include <charconv>

TExprMapContext::~TExprMapContext() = default;

// The base parser is given the generated tables and the Illegal, Comment and Newline token codes;
// mainExpr_ may be null.
TExprParser::TExprParser(TExprMapContext *mainExpr)
    : TCustomParser(kExprYaccTables, ExprToken::Illegal, ExprToken::Comment, ExprToken::Newline),
      mainExpr_(mainExpr)
{}

TExprParser::~TExprParser() = default;

TExprPtr TExprParser::GetExpression()
{
    // A stack with no tree, or with leftovers from an unfinished parse, yields nullptr and is left
    // as it is.
    if (nodes_.size() != 1) return nullptr;
    TExprPtr node = std::move(nodes_.back());
    nodes_.pop_back();
    return node;
}

void TExprParser::Push(TExprPtr node)
{
    // A tree deeper than kMaxDepth is refused as soon as it is built, before any evaluation walks
    // it; null nodes are pushed unchecked.
    if (node && node->Depth() > TExpression::kMaxDepth)
        throw EExpression("Expression is nested too deeply");
    nodes_.push_back(std::move(node));
}

TExprPtr TExprParser::Pop()
{
    // An empty stack here means the actions and the grammar disagree, and it is reported as
    // internal error 1.
    if (nodes_.empty()) throw EExpression("Internal parser error. Code 1");
    TExprPtr node = std::move(nodes_.back());
    nodes_.pop_back();
    return node;
}

TParamsPtr TExprParser::PopNodes(int count)
{
    if (count < 0 || static_cast<size_t>(count) > nodes_.size())
        throw EExpression("Internal parser error. Code 2");
    auto list = std::make_unique<TParameterList>();
    // Takes the top count nodes in push order: with [a, b, c] and count 2, the list is [b, c] and
    // a stays on the stack.
    for (auto it = nodes_.end() - count; it != nodes_.end(); ++it) list->push_back(std::move(*it));
    nodes_.resize(nodes_.size() - count);
    return list;
}

void TExprParser::PushUnary(TExprOperator op)
{
    auto node = std::make_unique<TUnaryOp>(op, Pop());
    node->ExprType();  // an operand type the operator does not take fails here
    Push(std::move(node));
}

void TExprParser::PushBinary(TExprOperator op)
{
    // The right operand was pushed last, so it comes off first.
    TExprPtr right = Pop();
    TExprPtr left = Pop();
    auto node = std::make_unique<TBinaryOp>(op, std::move(left), std::move(right));
    // Raises here for operand types the operator does not take, such as Div on floats.
    node->ExprType();
    Push(std::move(node));
}

void TExprParser::PushRelational(TExprOperator op)
{
    TExprPtr right = Pop();
    TExprPtr left = Pop();
    // There is no type check at build time; ordering booleans fails only when the node is
    // evaluated.
    Push(std::make_unique<TRelationalOp>(op, std::move(left), std::move(right)));
}

TExprPtr TExprParser::Entity(const QString &layerName)
{
    if (mainExpr_) return mainExpr_->MakeEntity(layerName);
    throw EExpression(
        QStringLiteral("Wrong layer name %1, or layer is not visible or editable").arg(layerName));
}

void TExprParser::ResolveName()
{
    // Every name reduction is paired with one parameter entry, which is null when the name had no
    // parentheses or empty ones.
    TParamsPtr params = std::move(paramLists_.back());
    paramLists_.pop_back();
    const NameRef name = names_.back();
    names_.pop_back();
    if (mainExpr_) {
        // The map context is asked first, so its names shadow builtins of the same spelling; it
        // may take the arguments out of params.
        if (TExprPtr node = mainExpr_->CheckIdentifier(name.layer, name.identifier, params)) {
            Push(std::move(node));
            return;
        }
    }
    if (TExprPtr node = CreateBuiltinFunction(name.identifier, params)) {
        Push(std::move(node));
        return;
    }
    // The message uses the spelling as written, not the upper-cased lookup form.
    SetMessage(QStringLiteral("Unknown Identifier %1").arg(name.written).toStdString());
    Abort();
}

void TExprParser::Query(TExprMapContext::TQueryKind kind, int argCount)
{
    // The arguments are removed from the stack even when the check below then throws.
    TParamsPtr args = PopNodes(argCount);
    if (!mainExpr_)
        throw EExpression(QStringLiteral("Wrong layer name %1, or layer is not visible or editable")
                              .arg(QString()));
    Push(mainExpr_->MakeQuery(kind, std::move(args)));
}

double TExprParser::Number(const std::string &text)
{
    double value = 0;
    TextToFloat(QString::fromStdString(text), value);
    return value;
}

TExprPtr TExprParser::IntegerConstant(const std::string &text) const
{
    std::string digits = text;
    // std::from_chars rejects a leading '+', so it is stripped; Number still gets the original
    // text.
    if (!digits.empty() && digits[0] == '+') digits.erase(0, 1);
    int64_t v = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // The whole text must parse and fit in 32 bits, else the constant becomes a float:
    // '3000000000' gives the float 3e9.
    if (ec == std::errc() && p == digits.data() + digits.size() && v >= INT32_MIN && v <= INT32_MAX)
        return std::make_unique<TIntegerLiteral>(static_cast<int32_t>(v));
    return std::make_unique<TFloatLiteral>(Number(text));
}

QString TExprParser::Unquoted(const std::string &text)
{
    // Drops the first and last character, the quotes, and reads the rest as UTF-8; text shorter
    // than two characters gives an empty string.
    if (text.size() < 2) return QString();
    return QString::fromUtf8(text.data() + 1, static_cast<int>(text.size() - 2));
}

void TExprParser::Action(int rule)
{
    namespace R = ExprYaccRule;
    switch (rule) {
    // The entity of the default layer, which is asked for with an empty name.
    case R::ExprEnt: Push(Entity(QString())); break;
    case R::ExprName: ResolveName(); break;

    case R::CastString:
    case R::CastFloat:
    case R::CastInteger:
    case R::CastBoolean: {
        const TExprType type = rule == R::CastString    ? ttString
                               : rule == R::CastFloat   ? ttFloat
                               : rule == R::CastInteger ? ttInteger
                                                        : ttBoolean;
        Push(std::make_unique<TTypeCast>(PopNodes(1), type));
        break;
    }
    case R::FuncFloat:
    case R::FuncInteger:
    case R::FuncBoolean:
    case R::FuncIf: {
        // The function-call forms take the argument list left by the Args rules.
        TParamsPtr params = std::move(paramLists_.back());
        paramLists_.pop_back();
        if (rule == R::FuncIf)
            Push(std::make_unique<TConditional>(std::move(params)));
        else
            Push(std::make_unique<TTypeCast>(std::move(params), rule == R::FuncFloat ? ttFloat
                                                                : rule == R::FuncInteger
                                                                    ? ttInteger
                                                                    : ttBoolean));
        break;
    }

    case R::Between:
    case R::NotBetween:
        // Takes the top three nodes in source order.
        Push(std::make_unique<TBetweenExpr>(PopNodes(3), rule == R::NotBetween));
        break;
    case R::In:
    case R::NotIn: {
        TParamsPtr items = std::move(paramLists_.back());
        paramLists_.pop_back();
        // The node popped here comes first in the arguments, followed by the listed items; an
        // empty list adds none.
        TParamsPtr args = PopNodes(1);
        if (items)
            for (auto &item : *items) args->push_back(std::move(item));
        Push(std::make_unique<TSQLInPredicateExpr>(std::move(args), rule == R::NotIn));
        break;
    }
    case R::Like:
    // There are always three operands, because EscapeNone pushes an empty string, which
    // TSQLLikeExpr treats as no escape.
    case R::NotLike: Push(std::make_unique<TSQLLikeExpr>(PopNodes(3), rule == R::NotLike)); break;

    case R::Negate: PushUnary(opMinus); break;
    case R::UnaryPlus: PushUnary(opPlus); break;
    case R::Not: PushUnary(opNot); break;
    case R::Plus: PushBinary(opPlus); break;
    case R::Minus: PushBinary(opMinus); break;
    case R::Mult: PushBinary(opMult); break;
    case R::Divide: PushBinary(opDivide); break;
    case R::Div: PushBinary(opDiv); break;
    case R::Exp: PushBinary(opExp); break;
    case R::Mod: PushBinary(opMod); break;
    case R::Shl: PushBinary(opShl); break;
    case R::Shr: PushBinary(opShr); break;
    case R::GTE: PushRelational(opGTE); break;
    case R::LTE: PushRelational(opLTE); break;
    case R::GT: PushRelational(opGT); break;
    case R::LT: PushRelational(opLT); break;
    case R::Eq: PushRelational(opEq); break;
    case R::NEQ: PushRelational(opNEQ); break;
    case R::And: PushBinary(opAnd); break;
    case R::Or: PushBinary(opOr); break;
    case R::Xor: PushBinary(opXor); break;

    // No parentheses means no counter was opened, while empty parentheses close the counter that
    // OpenParen pushed.
    case R::ArgsNone: paramLists_.push_back(nullptr); break;
    case R::ArgsEmpty:
        argCounts_.pop_back();
        paramLists_.push_back(nullptr);
        break;
    case R::ArgsList: {
        const int count = argCounts_.back();
        argCounts_.pop_back();
        paramLists_.push_back(PopNodes(count));
        break;
    }
    // Each opening parenthesis gets its own counter, so in f(g(1, 2), 3) g counts 2 and f counts
    // 2.
    case R::OpenParen: argCounts_.push_back(0); break;
    case R::ArgFirst:
    case R::ArgNext: ++argCounts_.back(); break;

    case R::Case: {
        TExprPtr elseValue = std::move(elseValues_.back());
        elseValues_.pop_back();
        const int count = whenCounts_.back();
        whenCounts_.pop_back();
        // Conditions and results alternate on the stack: with two WHEN branches, [c1, t1, c2, t2]
        // is split into [c1, c2] and [t1, t2]; the ELSE value has already been moved to
        // elseValues_.
        TParamsPtr pairs = PopNodes(2 * count);
        auto conditions = std::make_unique<TParameterList>();
        std::vector<TExprPtr> thens;
        for (int i = 0; i < count; ++i) {
            conditions->push_back(std::move((*pairs)[2 * i]));
            thens.push_back(std::move((*pairs)[2 * i + 1]));
        }
        Push(std::make_unique<TCaseWhenElseExpr>(std::move(conditions), std::move(thens),
                                                 std::move(elseValue)));
        break;
    }
    // A new counter for each CASE keeps nested CASE expressions apart.
    case R::WhenFirst: whenCounts_.push_back(1); break;
    case R::WhenNext: ++whenCounts_.back(); break;
    case R::ElseNone: elseValues_.push_back(nullptr); break;
    // Moving the ELSE value off the node stack keeps it out of the 2 * count nodes popped by Case.
    case R::ElseValue: elseValues_.push_back(Pop()); break;

    case R::NameRef: {
        const QString written = QString::fromUtf8(RhsValue(1).c_str());
        // Lookup uses the upper-cased spelling, so names are matched without regard to case.
        names_.push_back({QString(), written.toUpper(), written});
        break;
    }
    case R::LayerNameRef: {
        const QString layer = QString::fromUtf8(RhsValue(1).c_str());
        const QString written = QString::fromUtf8(RhsValue(3).c_str());
        names_.push_back({layer.toUpper(), written.toUpper(), written});
        break;
    }

    case R::ConstUnsigned:
    // Both go through IntegerConstant, which falls back to a float outside the 32-bit range.
    case R::ConstSigned: Push(IntegerConstant(RhsValue(1))); break;
    case R::ConstDecimal: Push(std::make_unique<TFloatLiteral>(Number(RhsValue(1)))); break;
    case R::ConstQuoted: Push(std::make_unique<TStringLiteral>(Unquoted(RhsValue(1)))); break;
    case R::ConstTrue: Push(std::make_unique<TBooleanLiteral>(true)); break;
    case R::ConstFalse: Push(std::make_unique<TBooleanLiteral>(false)); break;
    case R::EscapeNone: Push(std::make_unique<TStringLiteral>(QString())); break;
    case R::EscapeQuoted: Push(std::make_unique<TStringLiteral>(Unquoted(RhsValue(2)))); break;

    // Each spatial relation becomes an operator node holding its code, numbered 0 to 16 in the
    // order listed.
    case R::RelWithin: Push(std::make_unique<TVyGraphicOperatorExpr>(0)); break;
    case R::RelEntirelyWithin: Push(std::make_unique<TVyGraphicOperatorExpr>(1)); break;
    case R::RelContains: Push(std::make_unique<TVyGraphicOperatorExpr>(2)); break;
    case R::RelContainsEntire: Push(std::make_unique<TVyGraphicOperatorExpr>(3)); break;
    case R::RelIntersects: Push(std::make_unique<TVyGraphicOperatorExpr>(4)); break;
    case R::RelEntirelyWithinNotEdgeTouched:
        Push(std::make_unique<TVyGraphicOperatorExpr>(5));
        break;
    case R::RelContainsEntireNotEdgeTouched:
        Push(std::make_unique<TVyGraphicOperatorExpr>(6));
        break;
    case R::RelExtentOverlaps: Push(std::make_unique<TVyGraphicOperatorExpr>(7)); break;
    case R::RelShareCommonPoint: Push(std::make_unique<TVyGraphicOperatorExpr>(8)); break;
    case R::RelShareCommonLine: Push(std::make_unique<TVyGraphicOperatorExpr>(9)); break;
    case R::RelLineCross: Push(std::make_unique<TVyGraphicOperatorExpr>(10)); break;
    case R::RelCommonPointOrLineCross: Push(std::make_unique<TVyGraphicOperatorExpr>(11)); break;
    case R::RelEdgeTouched: Push(std::make_unique<TVyGraphicOperatorExpr>(12)); break;
    case R::RelEdgeTouchedOrIntersects: Push(std::make_unique<TVyGraphicOperatorExpr>(13)); break;
    case R::RelPointInPolygon: Push(std::make_unique<TVyGraphicOperatorExpr>(14)); break;
    case R::RelCentroidInPolygon: Push(std::make_unique<TVyGraphicOperatorExpr>(15)); break;
    case R::RelIdentical: Push(std::make_unique<TVyGraphicOperatorExpr>(16)); break;

    case R::Shape:
        // Clears the shape state after building so the next shape starts empty; shapeKind_ is not
        // reset and comes from the Kind rules.
        Push(std::make_unique<TVyVectorExpr>(points_, parts_, shapeKind_, width_));
        points_.clear();
        parts_.clear();
        width_ = 0;
        break;
    case R::KindVector: shapeKind_ = 0; break;
    case R::KindPolyline: shapeKind_ = 1; break;
    case R::KindPolygon: shapeKind_ = 2; break;
    case R::KindBuffer: shapeKind_ = 3; break;
    case R::WidthNone: width_ = 0; break;
    case R::WidthValue: width_ = Number(RhsValue(2)); break;
    case R::PartSeparator:
        // The first separator also records 0 as the start of the first part: points p1 and p2, a
        // separator, then p3 give parts [0, 2].
        if (parts_.empty()) parts_.push_back(0);
        parts_.push_back(static_cast<int32_t>(points_.size()));
        break;
    // Symbols 2 and 4 of the rule are the two coordinates.
    case R::Point: points_.push_back({Number(RhsValue(2)), Number(RhsValue(4))}); break;

    case R::RecordFirst:
        // recordCount_ counts the record numbers pushed as nodes, so QueryLayerRecords pops 3 plus
        // that count; two record numbers make five arguments.
        recordCount_ = 1;
        Push(IntegerConstant(RhsValue(1)));
        break;
    case R::RecordNext:
        ++recordCount_;
        Push(IntegerConstant(RhsValue(3)));
        break;
    case R::EntityRef: Push(Entity(QString::fromUtf8(RhsValue(1).c_str()).toUpper())); break;
    // The argument counts match the layouts described on TExprMapContext::MakeQuery.
    case R::QueryVector: Query(TExprMapContext::qkVector, 3); break;
    case R::QueryScope: Query(TExprMapContext::qkScope, 2); break;
    case R::QueryLayer:
    case R::QueryLayerAll:
    case R::QueryLayerNested: Query(TExprMapContext::qkLayer, 3); break;
    case R::QueryLayerRecords: Query(TExprMapContext::qkLayer, 3 + recordCount_); break;

    case R::OrderItem:
        // The item's text is cut from the source span of the rule's first symbol and trimmed; its
        // direction is whatever the Dir rules last set.
        order_.push_back(
            {QString::fromUtf8(Lexer()->Source(RhsStart(1), RhsEnd(1)).c_str()).trimmed(),
             descending_});
        Pop();  // the node built for the item is not kept
        break;
    case R::DirAsc: descending_ = false; break;
    case R::DirDesc:
    case R::DirDescending: descending_ = true; break;
    default: break;
    }
}
