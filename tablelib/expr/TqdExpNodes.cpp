/*
 * Evaluation of the container, function, variable and literal nodes. Each one clears or sets the
 * output value and type, and the non-literal nodes also record that type in m_resultType. A
 * function node hands itself to its user function, which pulls each argument back through
 * ArgumentGet.
 */
#include "tablelib/expr/TqdExpNodes.h"

#include "tablelib/core/CorvelErrors.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/core/QdText.h"
#include "tablelib/expr/TqdExpRegistry.h"

#include <cmath>

void TqdExpContainer::Evaluate(TqdExpValue &value, int &type)
{
    // Empty parentheses have no right child and yield no value with type etEmpty.
    if (!right) {
        value.Clear();
        type = etEmpty;
    } else {
        right->Evaluate(value, type);
    }
    m_resultType = type;
}

void TqdExpFunction::Evaluate(TqdExpValue &value, int &type)
{
    value.Clear();
    type = etEmpty;
    m_function.Evaluate(*this, value, type);
    m_resultType = type;
}

void TqdExpFunction::ArgumentGet(size_t index, TqdExpValue &value, int expected, int &actual)
{
    value.Clear();
    actual = etEmpty;
    // An index past the last argument evaluates nothing, so actual stays etEmpty and is checked
    // like any other result.
    if (TqdExpBaseObject *node = Argument(index)) node->Evaluate(value, actual);
    if (expected != etAny && actual != expected &&
        !(TqdExpIsNumeric(expected) && TqdExpIsNumeric(actual))) {
        // The argument number in the message is 1-based.
        throw ECorvelExpression(
            QdFormat(qdmsg::ArgumentNeeded,
                     {TqdExpTypeName(expected), std::to_string(index + 1), m_function.Name()}));
    }
}

TqdExpFieldvar::TqdExpFieldvar(TqdUserDefFieldVar &variable)
    : TqdExpBaseObject(enFieldvar), m_variable(variable)
{
    m_width = variable.Width();
    m_decimals = variable.Decimals();
}

void TqdExpFieldvar::Evaluate(TqdExpValue &value, int &type)
{
    value.Clear();
    type = etEmpty;
    m_variable.Evaluate(value, type);
    m_resultType = type;
}

TqdExpTextLit::TqdExpTextLit(std::string text)
    : TqdExpBaseObject(enTextLit), m_text(std::move(text))
{
    m_width = static_cast<int>(m_text.size());
    m_resultType = etText;
}

void TqdExpTextLit::Evaluate(TqdExpValue &value, int &type)
{
    value.SetText(m_text);
    type = etText;
}

TqdExpNumLit::TqdExpNumLit(std::string_view text) : TqdExpBaseObject(enNumLit)
{
    // Width counts every byte of the literal text and decimals counts the bytes after the point,
    // so "-12.50" gives width 6 and decimals 2.
    m_width = static_cast<int>(text.size());
    const size_t point = text.find('.');
    m_decimals = point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
    double v = 0;
    if (QdParseNumber(text, v) && std::isfinite(v)) m_value = v;
    m_resultType = etNumber;
}

void TqdExpNumLit::Evaluate(TqdExpValue &value, int &type)
{
    value.SetNumber(m_value);
    type = etNumber;
}

void TqdExpDateLit::Evaluate(TqdExpValue &value, int &type)
{
    // A Julian day of 0 or below becomes the TqdExpBlankDate value, the other form of the blank
    // date.
    value.SetNumber(m_julian > 0 ? static_cast<double>(m_julian) : TqdExpBlankDate);
    type = etDate;
}

void TqdExpBlnLit::Evaluate(TqdExpValue &value, int &type)
{
    value.SetLogical(m_value);
    type = etBoolean;
}
