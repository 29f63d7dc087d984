/*
 * Owns the parsed tree of one expression. SetExpression resets the counters that the parser then
 * raises through its friend access, and the evaluate methods run the root node and convert its
 * result.
 */
#include "tablelib/expr/TqdExpHandler.h"

#include "tablelib/expr/TqdExpNodes.h"
#include "tablelib/expr/TqdExpParser.h"
#include "tablelib/core/TqdVariant.h"

#include <cmath>

TqdExpHandler::TqdExpHandler(TqdExpUserLink *link, bool sqlMode, std::string_view text)
    : m_link(link), m_sqlMode(sqlMode)
{
    if (!text.empty()) SetExpression(text);
}

TqdExpHandler::~TqdExpHandler() = default;

void TqdExpHandler::SetExpression(std::string_view text)
{
    // The counters are reset before parsing because the parser only raises them to maxima; if
    // parsing throws, the tree stays empty while m_text already holds the new text.
    m_root.reset();
    m_width = 0;
    m_decimals = 0;
    m_operands = 0;
    m_resultType = etUnknown;
    m_text.assign(text);
    if (text.empty()) return;
    TqdExpParser parser(*this);
    m_root = parser.Parse(text);
}

int TqdExpHandler::EvaluateValue(TqdExpValue &value)
{
    value.Clear();
    m_resultType = etUnknown;
    if (!m_root) return m_resultType;
    // A root that sets no type reports etEmpty.
    int type = etEmpty;
    m_root->Evaluate(value, type);
    m_resultType = type;
    return type;
}

void TqdExpHandler::EvaluateTyped(TqdVariant &typed)
{
    if (!m_root) {
        typed.SetText({});
        m_resultType = etUnknown;
        return;
    }
    TqdExpValue value;
    const int type = EvaluateValue(value);
    if (!value.HasValue()) return;
    switch (type) {
    case etText: typed.SetText(value.AsText()); break;
    case etNumber:
    case etDateTime: typed.SetFloat(value.AsNumber()); break;
    case etDate: {
        const double d = value.AsNumber();
        // The blank date, and values beyond the 32-bit range, become Julian day 0.
        typed.SetDate(TqdExpIsBlankDate(d) || d > 2147483647.0 ? 0 : static_cast<int32_t>(d));
        break;
    }
    case etBoolean: typed.SetLogical(value.AsLogical()); break;
    default: m_resultType = etUnknown; break;
    }
}

void TqdExpHandler::ArgumentGet(TqdExpFunction &node, size_t index, TqdExpValue &value,
                                int expectedType, int &actualType)
{
    node.ArgumentGet(index, value, expectedType, actualType);
}
