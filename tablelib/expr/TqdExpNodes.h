#pragma once
// The nodes of a parsed xBase expression. A node evaluates into a dynamic
// value and a result type code (TqdExpValue.h).
#include "tablelib/expr/TqdExpValue.h"

#include <memory>
#include <string>
#include <vector>

class TqdExpHandler;
class TqdUserDefFunction;
class TqdUserDefFieldVar;

// Node kinds.
enum TqdExpNodeKind : int {
    enContainer = 0,
    enOperator = 3,
    enFunction = 4,
    enFieldvar = 5,
    enTextLit = 6,
    enNumLit = 7,
    enDateLit = 8,
    enBlnLit = 9,
};

class TqdExpBaseObject {
public:
    explicit TqdExpBaseObject(int kind) : m_kind(kind) {}
    virtual ~TqdExpBaseObject() = default;
    TqdExpBaseObject(const TqdExpBaseObject &) = delete;
    TqdExpBaseObject &operator=(const TqdExpBaseObject &) = delete;

    virtual void Evaluate(TqdExpValue &value, int &type) = 0;

    int Kind() const { return m_kind; }
    int Width() const { return m_width; }
    int Decimals() const { return m_decimals; }
    // Height of the tree below and including this node (set by the parser,
    // which bounds it so that evaluation cannot exhaust the stack).
    int depth = 1;

    std::unique_ptr<TqdExpBaseObject> left;
    std::unique_ptr<TqdExpBaseObject> right;

protected:
    int m_kind;
    int m_resultType = etUnknown;
    int m_width = 0;
    int m_decimals = 0;
};

// A parenthesised sub-expression, held as the right child.
class TqdExpContainer : public TqdExpBaseObject {
public:
    TqdExpContainer() : TqdExpBaseObject(enContainer) {}
    void Evaluate(TqdExpValue &value, int &type) override;
};

enum class TqdExpOp {
    Power,
    Multiply,
    Divide,
    Add,
    Subtract,
    Equal,
    NotEqual,
    Greater,
    Less,
    GreaterEqual,
    LessEqual,
    Contained,
    ExactlyEqual,
    Not,
    And,
    Or,
};

class TqdExpOperator : public TqdExpBaseObject {
public:
    TqdExpOperator(TqdExpOp op, bool caseInsensitive, bool wildcards, char wildcard)
        : TqdExpBaseObject(enOperator), m_op(op), m_caseInsensitive(caseInsensitive),
          m_wildcards(wildcards), m_wildcard(wildcard)
    {}

    TqdExpOp Op() const { return m_op; }
    // Binding level: lower binds tighter (2 power ... 8 or).
    int Level() const { return LevelOf(m_op); }
    static int LevelOf(TqdExpOp op);
    // The operator's name in messages ("+", "in string", ".AND.", ...).
    static const char *NameOf(TqdExpOp op);

    void Evaluate(TqdExpValue &value, int &type) override;

private:
    void evaluateLogical(const TqdExpValue &l, const TqdExpValue &r, TqdExpValue &value);
    void evaluateNumeric(const TqdExpValue &l, int lType, const TqdExpValue &r, int rType,
                         TqdExpValue &value);
    void evaluateText(const TqdExpValue &l, const TqdExpValue &r, TqdExpValue &value);
    int compareTexts(std::string lhs, std::string rhs) const;

    TqdExpOp m_op;
    bool m_caseInsensitive;
    bool m_wildcards;
    char m_wildcard;
};

// A function call with its argument nodes.
class TqdExpFunction : public TqdExpBaseObject {
public:
    TqdExpFunction(TqdExpHandler &handler, TqdUserDefFunction &function, std::string name)
        : TqdExpBaseObject(enFunction), m_handler(handler), m_function(function),
          m_name(std::move(name))
    {}

    void Evaluate(TqdExpValue &value, int &type) override;

    TqdExpHandler &Handler() const { return m_handler; }
    TqdUserDefFunction &Function() const { return m_function; }
    const std::string &Name() const { return m_name; }
    size_t ArgumentCount() const { return m_arguments.size(); }
    TqdExpBaseObject *Argument(size_t index) const
    {
        return index < m_arguments.size() ? m_arguments[index].get() : nullptr;
    }
    void AddArgument(std::unique_ptr<TqdExpBaseObject> node)
    {
        m_arguments.push_back(std::move(node));
    }

    // Evaluates argument index (0-based) into value; a missing argument
    // gives type 1 without a value. Raises "%s needed for Argument %d of %s"
    // when expected is not etAny and the type differs (the numeric group
    // counts as one type).
    void ArgumentGet(size_t index, TqdExpValue &value, int expected, int &actual);

private:
    TqdExpHandler &m_handler;
    TqdUserDefFunction &m_function;
    std::string m_name;
    std::vector<std::unique_ptr<TqdExpBaseObject>> m_arguments;
};

class TqdExpFieldvar : public TqdExpBaseObject {
public:
    explicit TqdExpFieldvar(TqdUserDefFieldVar &variable);
    void Evaluate(TqdExpValue &value, int &type) override;

private:
    TqdUserDefFieldVar &m_variable;
};

class TqdExpTextLit : public TqdExpBaseObject {
public:
    explicit TqdExpTextLit(std::string text);
    void Evaluate(TqdExpValue &value, int &type) override;

private:
    std::string m_text;
};

class TqdExpNumLit : public TqdExpBaseObject {
public:
    // A text that is not a valid number evaluates to 0.
    explicit TqdExpNumLit(std::string_view text);
    void Evaluate(TqdExpValue &value, int &type) override;

private:
    double m_value = 0;
};

class TqdExpDateLit : public TqdExpBaseObject {
public:
    // julian 0 is the blank date.
    explicit TqdExpDateLit(int julian) : TqdExpBaseObject(enDateLit), m_julian(julian) {}
    void Evaluate(TqdExpValue &value, int &type) override;

private:
    int m_julian;
};

class TqdExpBlnLit : public TqdExpBaseObject {
public:
    explicit TqdExpBlnLit(bool value) : TqdExpBaseObject(enBlnLit), m_value(value) {}
    void Evaluate(TqdExpValue &value, int &type) override;

private:
    bool m_value;
};
