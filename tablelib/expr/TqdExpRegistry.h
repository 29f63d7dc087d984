#pragma once
// Functions and variables that expression names resolve to, the registries
// that hold them, and the per-table link through which an expression finds
// the fields and functions of its table.
#include "tablelib/expr/TqdExpValue.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

class TqdExpFunction;

// A function of the expression language. Evaluate sets the result type
// first, then fetches its arguments through the node (ArgumentGet).
class TqdUserDefFunction {
public:
    virtual ~TqdUserDefFunction() = default;
    virtual std::string Name() const { return {}; }
    virtual void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type);
};

// A variable of the expression language: a system variable or a table field.
// The name text may hold several names separated by ";".
class TqdUserDefFieldVar {
public:
    explicit TqdUserDefFieldVar(std::string names = {}, int width = 0, int decimals = 0)
        : m_names(std::move(names)), m_width(width), m_decimals(decimals)
    {}
    virtual ~TqdUserDefFieldVar() = default;

    virtual std::string FullName() const { return m_names; }
    virtual std::string FirstName() const;
    // 16 for variables; table fields answer 17.
    virtual int VarKind() const { return 16; }
    virtual void Evaluate(TqdExpValue &value, int &type);

    int Width() const { return m_width; }
    int Decimals() const { return m_decimals; }

protected:
    std::string m_names;
    int m_width = 0;
    int m_decimals = 0;
};

// Upper-cased names mapped to the functions they call; owns its functions.
class TqdFunctionReg {
public:
    // False (and the function is freed) when the name is taken or empty.
    bool Add(std::unique_ptr<TqdUserDefFunction> function);
    TqdUserDefFunction *Find(std::string_view name) const;
    size_t Count() const { return m_items.size(); }

private:
    std::map<std::string, std::unique_ptr<TqdUserDefFunction>, std::less<>> m_items;
};

// Upper-cased names mapped to variables. A variable is entered once per name
// of its name text; it lives while a registry holds one of its names.
class TqdFieldVarReg {
public:
    // False when any of the names was taken (the other names stay added).
    bool Add(const std::shared_ptr<TqdUserDefFieldVar> &variable);
    TqdUserDefFieldVar *Find(std::string_view name) const;
    size_t Count() const { return m_items.size(); }
    // True when test holds for one of the (upper-cased) names.
    template <typename F> bool AnyName(F test) const
    {
        for (const auto &item : m_items)
            if (test(item.first)) return true;
        return false;
    }

private:
    std::map<std::string, std::shared_ptr<TqdUserDefFieldVar>, std::less<>> m_items;
};

// The expression link of one table: its own functions and variables.
class TqdExpUserLink {
public:
    virtual ~TqdExpUserLink() = default;
    virtual TqdUserDefFunction *FindFunction(std::string_view name);
    virtual TqdUserDefFieldVar *FindVariable(std::string_view name);
    // Raises "There is no function for %s".
    [[noreturn]] virtual void UnknownFunction(std::string_view name);

    bool AddFunction(std::unique_ptr<TqdUserDefFunction> function);
    bool AddVariable(const std::shared_ptr<TqdUserDefFieldVar> &variable);
    // The full names of the table's fields are known (entered as variables):
    // a longer name is then never taken for the field its first 10
    // characters name.
    void SetFullNamesKnown(bool known) { m_fullNamesKnown = known; }

    int DefaultStrWidth() const { return m_defaultStrWidth; }

private:
    TqdFunctionReg m_functions;
    TqdFieldVarReg m_variables;
    int m_defaultStrWidth = 10;
    bool m_fullNamesKnown = false;
};

// The library's global registries: the variables TRUE, FALSE and PI and the
// built-in functions, made on first use.
TqdFunctionReg &QdGlobalFunctions();
TqdFieldVarReg &QdGlobalVariables();

// Upper-cases ASCII letters (names are ASCII).
std::string QdExpUpperName(std::string_view name);
