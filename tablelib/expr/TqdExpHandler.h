#pragma once
// The expression handler: parses an xBase expression (index key, FOR
// condition, filter) once into a node tree and evaluates it as often as
// needed against the current record of its table.
#include "tablelib/expr/TqdExpValue.h"

#include <memory>
#include <string>
#include <string_view>

class TqdExpBaseObject;
class TqdExpFunction;
class TqdExpUserLink;
class TqdVariant;

class TqdExpHandler {
public:
    // link: the expression link of the table the expression belongs to (may
    // be null). sqlMode uses "%" and "_" as wildcard characters instead of
    // "*" and "?". A non-empty text is parsed at once; errors raise
    // ECorvelExpression.
    explicit TqdExpHandler(TqdExpUserLink *link = nullptr, bool sqlMode = false,
                           std::string_view text = {});
    ~TqdExpHandler();
    TqdExpHandler(const TqdExpHandler &) = delete;
    TqdExpHandler &operator=(const TqdExpHandler &) = delete;

    // Frees the tree, resets the counters and the result type, and parses
    // the new text when it is not empty.
    void SetExpression(std::string_view text);
    const std::string &Expression() const { return m_text; }

    // Text comparison options, taken by the operators when the expression is
    // parsed: case-insensitive (off at creation), wildcards (on).
    void SetCaseInsensitive(bool on) { m_caseInsensitive = on; }
    bool CaseInsensitive() const { return m_caseInsensitive; }
    void SetWildcards(bool on) { m_wildcards = on; }
    bool Wildcards() const { return m_wildcards; }
    char WildcardAny() const { return m_sqlMode ? '%' : '*'; }
    char WildcardOne() const { return m_sqlMode ? '_' : '?'; }

    // Evaluates into a dynamic value; returns and keeps the result type
    // (etUnknown without a tree).
    int EvaluateValue(TqdExpValue &value);
    // Evaluates into a typed value: text, float (numbers and date-times),
    // date (Julian day, 0 for the blank date) or logical; other result types
    // are recorded as etUnknown. A result without a value leaves the typed
    // value unchanged. Without a tree: empty text and etUnknown.
    void EvaluateTyped(TqdVariant &typed);
    int ResultType() const { return m_resultType; }

    bool HasTree() const { return m_root != nullptr; }
    TqdExpUserLink *Link() const { return m_link; }
    // The widest width and most decimals among the field variables and
    // numeric literals, and the number of operand nodes.
    int Width() const { return m_width; }
    int Decimals() const { return m_decimals; }
    int OperandCount() const { return m_operands; }

    // For function objects: evaluates argument index (0-based) of node.
    void ArgumentGet(TqdExpFunction &node, size_t index, TqdExpValue &value, int expectedType,
                     int &actualType);

private:
    friend class TqdExpParser;

    TqdExpUserLink *m_link;
    int m_width = 0;
    int m_decimals = 0;
    int m_operands = 0;
    std::unique_ptr<TqdExpBaseObject> m_root;
    bool m_caseInsensitive = false;
    bool m_wildcards = true;
    bool m_sqlMode = false;
    int m_resultType = etUnknown;
    std::string m_text;
};
