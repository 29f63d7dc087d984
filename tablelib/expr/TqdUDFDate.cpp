// Date functions of the expression language. Dates are Julian day numbers;
// the blank date is TqdExpBlankDate (a blank date field gives 0).
#include "tablelib/expr/QdExpDate.h"
#include "tablelib/core/TqdDBFDate.h"
#include "tablelib/expr/TqdUDFBase.h"

namespace {

int32_t dateArgument(TqdExpFunction &node, size_t index)
{
    TqdExpValue v;
    int type = etEmpty;
    node.ArgumentGet(index, v, etDate, type);
    return QdExpJulianOf(v.AsNumber());
}

}  // namespace

// CTOD(c): an empty text, or one that names no date, gives the blank date.
class TqdUDFCTOD : public TqdUserDefFunction {
public:
    std::string Name() const override { return "CTOD"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etDate;
        const int32_t j = QdExpTextToJulian(QdArgText(node, 0));
        value.SetNumber(j > 0 ? j : TqdExpBlankDate);
    }
};

class TqdUDFDate : public TqdUserDefFunction {
public:
    std::string Name() const override { return "DATE"; }
    void Evaluate(TqdExpFunction &, TqdExpValue &value, int &type) override
    {
        type = etDate;
        value.SetNumber(QdDate().Today());
    }
};

class TqdUDFDOW : public TqdUserDefFunction {
public:
    std::string Name() const override { return "DOW"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etNumber;
        value.SetNumber(QdDate().DayOfWeek(dateArgument(node, 0)));
    }
};

// DTOC(d [, 1]): the display form, or the stored form with a second
// argument equal to the number 1.
class TqdUDFDTOC : public TqdUserDefFunction {
public:
    std::string Name() const override { return "DTOC"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etText;
        const int32_t j = dateArgument(node, 0);
        int t = etEmpty;
        const TqdExpValue mode = QdArgAny(node, 1, t);
        const bool stored = TqdExpIsNumeric(t) && mode.AsNumber() == 1;
        value.SetText(stored ? QdDate().DTOS(j) : QdDate().DTOC(j));
    }
};

class TqdUDFDTOS : public TqdUserDefFunction {
public:
    std::string Name() const override { return "DTOS"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etText;
        value.SetText(QdDate().DTOS(dateArgument(node, 0)));
    }
};

void QdAddDateFunctions(TqdUDFList &list)
{
    list.push_back(std::make_unique<TqdUDFCTOD>());
    list.push_back(std::make_unique<TqdUDFDate>());
    list.push_back(std::make_unique<TqdUDFDOW>());
    list.push_back(std::make_unique<TqdUDFDTOC>());
    list.push_back(std::make_unique<TqdUDFDTOS>());
}
