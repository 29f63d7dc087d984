/*
 * Registers the built-in names of the expression language. Three system variables each set a fixed
 * value and type. The function groups append to one list, then each entry is moved into the
 * function registry.
 */
#include "tablelib/expr/TqdUDFLibrary.h"

#include "tablelib/expr/TqdUDFBase.h"

class TqdSDVTrue : public TqdUserDefFieldVar {
public:
    TqdSDVTrue() : TqdUserDefFieldVar("TRUE") {}
    void Evaluate(TqdExpValue &value, int &type) override
    {
        value.SetLogical(true);
        type = etBoolean;
    }
};

class TqdSDVFalse : public TqdUserDefFieldVar {
public:
    TqdSDVFalse() : TqdUserDefFieldVar("FALSE") {}
    void Evaluate(TqdExpValue &value, int &type) override
    {
        value.SetLogical(false);
        type = etBoolean;
    }
};

class TqdSDVPi : public TqdUserDefFieldVar {
public:
    TqdSDVPi() : TqdUserDefFieldVar("PI") {}
    void Evaluate(TqdExpValue &value, int &type) override
    {
        // The same literal is used for Pi in the math functions, so the PI variable and PI() give
        // the same double.
        value.SetNumber(3.1415926535897932385);
        type = etNumber;
    }
};

void QdRegisterSystemVariables(TqdFieldVarReg &variables)
{
    variables.Add(std::make_shared<TqdSDVTrue>());
    variables.Add(std::make_shared<TqdSDVFalse>());
    variables.Add(std::make_shared<TqdSDVPi>());
}

void QdRegisterFunctionLibrary(TqdFunctionReg &functions)
{
    TqdUDFList list;
    QdAddMathFunctions(list);
    QdAddTextFunctions(list);
    QdAddSearchFunctions(list);
    QdAddDateFunctions(list);
    QdAddLogicFunctions(list);
    QdAddPadFunctions(list);
    QdAddStrFunctions(list);
    QdAddFinanceFunctions(list);
    // Each unique_ptr is moved out, leaving the list's entries null. The list is discarded on
    // return, and the functions reach the registry in group order.
    for (auto &function : list) functions.Add(std::move(function));
}
