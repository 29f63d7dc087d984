/*
 * Evaluation of the binary operators and .NOT.: Evaluate checks that both sides exist and that
 * their types match, then dispatches on the right side's type to the logical, numeric or text
 * helper. That helper writes the result or raises an expression error. LevelOf supplies the
 * binding levels the parser uses, and NameOf supplies the operator names for messages.
 * Comparisons, $, .NOT., .AND. and .OR. always produce a logical; every other operator keeps the
 * right side's type.
 */
#include "tablelib/core/CorvelErrors.h"
#include "tablelib/expr/QdExpText.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/core/QdText.h"
#include "tablelib/expr/TqdExpNodes.h"

#include <cmath>

namespace {

[[noreturn]] void valueInvalid(const char *what)
{
    throw ECorvelExpression(QdFormat(qdmsg::ValueInvalid, {what}));
}

// $ is not a comparison here, so it never goes through compareResult and is rejected on numbers.
bool isComparison(TqdExpOp op)
{
    switch (op) {
    case TqdExpOp::Equal:
    case TqdExpOp::NotEqual:
    case TqdExpOp::Greater:
    case TqdExpOp::Less:
    case TqdExpOp::GreaterEqual:
    case TqdExpOp::LessEqual:
    case TqdExpOp::ExactlyEqual: return true;
    default: return false;
    }
}

bool isLogicalResult(TqdExpOp op)
{
    return isComparison(op) || op == TqdExpOp::Contained || op == TqdExpOp::Not ||
           op == TqdExpOp::And || op == TqdExpOp::Or;
}

// The truth of a comparison from the sign of left - right.
bool compareResult(TqdExpOp op, int sign)
{
    switch (op) {
    case TqdExpOp::Equal:
    case TqdExpOp::ExactlyEqual: return sign == 0;
    case TqdExpOp::NotEqual: return sign != 0;
    case TqdExpOp::Greater: return sign > 0;
    case TqdExpOp::Less: return sign < 0;
    case TqdExpOp::GreaterEqual: return sign >= 0;
    case TqdExpOp::LessEqual: return sign <= 0;
    default: return false;
    }
}

}  // namespace

int TqdExpOperator::LevelOf(TqdExpOp op)
{
    switch (op) {
    case TqdExpOp::Power: return 2;
    case TqdExpOp::Multiply:
    case TqdExpOp::Divide: return 3;
    case TqdExpOp::Add:
    case TqdExpOp::Subtract: return 4;
    case TqdExpOp::Not: return 6;
    case TqdExpOp::And: return 7;
    case TqdExpOp::Or: return 8;
    // Comparisons, $ and == share level 5: looser than arithmetic and tighter than .NOT. For
    // example, A + 1 = B binds as (A + 1) = B.
    default: return 5;
    }
}

const char *TqdExpOperator::NameOf(TqdExpOp op)
{
    switch (op) {
    case TqdExpOp::Power: return "^";
    case TqdExpOp::Multiply: return "*";
    case TqdExpOp::Divide: return "/";
    case TqdExpOp::Add: return "+";
    case TqdExpOp::Subtract: return "-";
    case TqdExpOp::Equal: return "=";
    case TqdExpOp::NotEqual: return "#";
    case TqdExpOp::Greater: return ">";
    case TqdExpOp::Less: return "<";
    case TqdExpOp::GreaterEqual: return ">=";
    case TqdExpOp::LessEqual: return "<=";
    case TqdExpOp::Contained: return "in string";
    case TqdExpOp::ExactlyEqual: return "exactly equal";
    case TqdExpOp::Not: return ".NOT.";
    case TqdExpOp::And: return ".AND.";
    case TqdExpOp::Or: return ".OR.";
    }
    return "";
}

void TqdExpOperator::Evaluate(TqdExpValue &value, int &type)
{
    const bool prefix = m_op == TqdExpOp::Not;
    if (!right || (!prefix && !left))
        throw ECorvelExpression(QdFormat(qdmsg::TargetMissing, {NameOf(m_op)}));

    TqdExpValue r;
    int rType = etEmpty;
    // The right side is evaluated first; for .NOT., the left type is copied from it so the type
    // check below always passes.
    right->Evaluate(r, rType);
    TqdExpValue l;
    int lType = rType;
    if (!prefix) {
        lType = etEmpty;
        left->Evaluate(l, lType);
    }

    type = rType;
    // Two different types pass only when both are numeric; the result then takes the right side's
    // type unless a logical operator overrides it.
    if (lType != rType && !(TqdExpIsNumeric(lType) && TqdExpIsNumeric(rType)))
        throw ECorvelExpression(qdmsg::SidesMismatch);

    if (rType == etBoolean)
        evaluateLogical(l, r, value);
    else if (TqdExpIsNumeric(rType))
        evaluateNumeric(l, lType, r, rType, value);
    else if (rType == etText)
        evaluateText(l, r, value);
    else
        valueInvalid("assigned");

    if (isLogicalResult(m_op)) type = etBoolean;
    m_resultType = type;
}

void TqdExpOperator::evaluateLogical(const TqdExpValue &l, const TqdExpValue &r, TqdExpValue &value)
{
    const bool a = l.AsLogical(), b = r.AsLogical();
    switch (m_op) {
    case TqdExpOp::Equal:
    case TqdExpOp::ExactlyEqual: value.SetLogical(a == b); return;
    case TqdExpOp::NotEqual: value.SetLogical(a != b); return;
    case TqdExpOp::And: value.SetLogical(a && b); return;
    case TqdExpOp::Or: value.SetLogical(a || b); return;
    case TqdExpOp::Not: value.SetLogical(!b); return;
    case TqdExpOp::Power:
    case TqdExpOp::Multiply:
    case TqdExpOp::Divide:
    case TqdExpOp::Add:
    // Arithmetic on logicals raises the number message, and every other operator, such as > or $,
    // raises the assigned one; valueInvalid never returns, so nothing falls through.
    case TqdExpOp::Subtract: valueInvalid("number");
    default: valueInvalid("assigned");
    }
}

void TqdExpOperator::evaluateNumeric(const TqdExpValue &l, int lType, const TqdExpValue &r,
                                     int rType, TqdExpValue &value)
{
    double a = l.AsNumber(), b = r.AsNumber();
    if (isComparison(m_op)) {
        // The blank date has two forms (Julian 0 from a field, 1e100 from
        // CTOD); both compare as Julian 0.
        if (lType == etDate && rType == etDate) {
            // Normalised only when both sides are dates; a date compared with a plain number keeps
            // its raw value.
            if (TqdExpIsBlankDate(a)) a = 0;
            if (TqdExpIsBlankDate(b)) b = 0;
        }
        if (std::isnan(a) || std::isnan(b)) {
            // Unordered: only "not equal" holds.
            value.SetLogical(m_op == TqdExpOp::NotEqual);
            return;
        }
        // This is the sign of left minus right, so 3 against 5 gives -1, and then < and <= hold.
        value.SetLogical(compareResult(m_op, a > b ? 1 : (a < b ? -1 : 0)));
        return;
    }
    switch (m_op) {
    case TqdExpOp::Add: value.SetNumber(a + b); return;
    case TqdExpOp::Subtract: value.SetNumber(a - b); return;
    case TqdExpOp::Multiply: value.SetNumber(a * b); return;
    case TqdExpOp::Divide:
        if (b == 0) throw ECorvelExpression("Division by zero");
        value.SetNumber(a / b);
        return;
    case TqdExpOp::Power:
        // The exponent counts as its integer part.
        value.SetNumber(std::pow(a, std::trunc(b)));
        return;
    default: valueInvalid("assigned");
    }
}

int TqdExpOperator::compareTexts(std::string lhs, std::string rhs) const
{
    // Only trailing spaces are dropped here, not other control bytes, so "AB  " is compared as
    // "AB".
    lhs.resize(QdExpTrimRight(lhs, false).size());
    rhs.resize(QdExpTrimRight(rhs, false).size());
    // An empty side sorts first: both empty give 0, only the left empty gives -1, and only the
    // right empty gives 1.
    if (lhs.empty() || rhs.empty()) return lhs.empty() ? (rhs.empty() ? 0 : -1) : 1;
    if (m_caseInsensitive) {
        QdUpperCase(lhs);
        QdUpperCase(rhs);
    }
    // A right side that starts or ends with the any character is a pattern; a failed match is
    // reported as less, so = fails while # and < hold.
    if (m_wildcards && (rhs.front() == m_wildcard || rhs.back() == m_wildcard)) {
        // The one character follows the any character: ? goes with *, and _ goes with any other.
        const char one = m_wildcard == '*' ? '?' : '_';
        return QdExpWildcardMatch(rhs, lhs, m_wildcard, one) ? 0 : -1;
    }
    return QdCompareText(lhs, rhs);
}

void TqdExpOperator::evaluateText(const TqdExpValue &l, const TqdExpValue &r, TqdExpValue &value)
{
    const std::string &a = l.Text();
    const std::string &b = r.Text();
    switch (m_op) {
    // == compares the raw bytes, with trailing spaces and case included.
    case TqdExpOp::ExactlyEqual: value.SetLogical(a == b); return;
    case TqdExpOp::Equal:
    case TqdExpOp::NotEqual:
    case TqdExpOp::Greater:
    case TqdExpOp::Less:
    case TqdExpOp::GreaterEqual:
    case TqdExpOp::LessEqual: value.SetLogical(compareResult(m_op, compareTexts(a, b))); return;
    // A $ B holds when A occurs in B at a character start.
    case TqdExpOp::Contained: value.SetLogical(QdExpFind(b, a) != std::string_view::npos); return;
    case TqdExpOp::Add: value.SetText(a + b); return;
    case TqdExpOp::Subtract: {
        // The left side is trimmed of trailing spaces, the right side is appended, and the result
        // is padded back to the combined length: "AB  " - "CD" gives "ABCD  ".
        std::string s(QdExpTrimRight(a, false));
        s += b;
        s.resize(a.size() + b.size(), ' ');
        value.SetText(std::move(s));
        return;
    }
    default: valueInvalid("assigned");
    }
}
