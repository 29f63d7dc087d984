// FV and PV: future and present value of an annuity.
#include "tablelib/expr/TqdUDFBase.h"

#include <cmath>

namespace {

struct Annuity {
    double payment = 0, rate = 0, periods = 0, value = 0;
    bool atStart = false;
};

// payment, rate, periods [, value [, time]]; periods are truncated; time 0
// means payments at the end of each period, any other value at the start.
Annuity annuityArguments(TqdExpFunction &node, const std::string &name, const std::string &timeName)
{
    Annuity a;
    a.payment = QdArgNumber(node, 0);
    a.rate = QdArgNumber(node, 1);
    a.periods = std::trunc(QdArgNumber(node, 2));
    int t = etEmpty;
    const TqdExpValue v = QdArgAny(node, 3, t);
    if (TqdExpIsNumeric(t)) {
        a.value = v.AsNumber();
        const TqdExpValue time = QdArgAny(node, 4, t);
        if (TqdExpIsNumeric(t)) {
            if (std::fabs(time.AsNumber()) > 1) QdArgMustBe(timeName, "0 or 1");
            a.atStart = time.AsNumber() != 0;
        }
    }
    if (!(a.rate > -1)) QdArgMustBe(name, "> -1");
    return a;
}

// The annuity factor ((1 + r)^n - 1) / r * (1 + r t); n when r is 0.
double factor(const Annuity &a)
{
    if (a.rate == 0) return a.periods;
    return (std::pow(1 + a.rate, a.periods) - 1) / a.rate * (1 + a.rate * (a.atStart ? 1 : 0));
}

}  // namespace

class TqdUDFFutureValue : public TqdUserDefFunction {
public:
    std::string Name() const override { return "FV"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etNumber;
        const Annuity a = annuityArguments(node, "FV", "FV PaymentTime");
        value.SetNumber(
            std::fabs(a.value * std::pow(1 + a.rate, a.periods) + a.payment * factor(a)));
    }
};

class TqdUDFPresentValue : public TqdUserDefFunction {
public:
    std::string Name() const override { return "PV"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etNumber;
        const Annuity a = annuityArguments(node, "PV", "PV PaymentTime");
        value.SetNumber(std::fabs(a.value + a.payment * factor(a)) /
                        std::pow(1 + a.rate, a.periods));
    }
};

void QdAddFinanceFunctions(TqdUDFList &list)
{
    list.push_back(std::make_unique<TqdUDFFutureValue>());
    list.push_back(std::make_unique<TqdUDFPresentValue>());
}
