// Numeric functions of the expression language.
#include "tablelib/expr/TqdUDFBase.h"

#include <cmath>

namespace {

// PI, DTOR and RTOD share this constant, which is the same literal as the PI system variable.
constexpr double Pi = 3.1415926535897932385;

// A function of one number giving a number.
class TqdUDFNumeric1 : public TqdUserDefFunction {
public:
    // Subclasses supply only Compute. This Evaluate fetches argument 0 as a number and reports
    // etNumber. If Compute raises, the value is never set.
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etNumber;
        value.SetNumber(Compute(QdArgNumber(node, 0)));
    }

protected:
    // Takes the fetched number and returns the result; it is const and keeps no state between
    // calls.
    virtual double Compute(double n) const = 0;
};

}  // namespace

class TqdUDFAbsolute : public TqdUDFNumeric1 {
public:
    std::string Name() const override { return "ABS"; }
    double Compute(double n) const override { return std::fabs(n); }
};

class TqdUDFArcCos : public TqdUDFNumeric1 {
public:
    std::string Name() const override { return "ACOS"; }
    double Compute(double n) const override
    {
        // Written as !(|n| <= 1) so that NaN is rejected too. For example, 1 passes and gives 0,
        // while 1.0000001 raises.
        if (!(std::fabs(n) <= 1)) QdArgMustBe("ACOS", "-1 to +1");
        return std::acos(n);
    }
};

class TqdUDFArcSin : public TqdUDFNumeric1 {
public:
    std::string Name() const override { return "ASIN"; }
    double Compute(double n) const override
    {
        if (!(std::fabs(n) <= 1)) QdArgMustBe("ASIN", "-1 to +1");
        return std::asin(n);
    }
};

class TqdUDFArcTan : public TqdUDFNumeric1 {
public:
    std::string Name() const override { return "ATAN"; }
    double Compute(double n) const override { return std::atan(n); }
};

class TqdUDFArcTan2 : public TqdUserDefFunction {
public:
    std::string Name() const override { return "ATN2"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etNumber;
        const double y = QdArgNumber(node, 0);
        const double x = QdArgNumber(node, 1);
        // atan2 takes y first and picks the quadrant from the signs of both arguments. So ATN2(1,
        // 0) gives pi/2 and ATN2(0, -1) gives pi.
        value.SetNumber(std::atan2(y, x));
    }
};

class TqdUDFCeiling : public TqdUDFNumeric1 {
public:
    std::string Name() const override { return "CEILING"; }
    double Compute(double n) const override { return std::ceil(n); }
};

class TqdUDFCosine : public TqdUDFNumeric1 {
public:
    std::string Name() const override { return "COS"; }
    double Compute(double n) const override { return std::cos(n); }
};

class TqdUDFDegToRad : public TqdUDFNumeric1 {
public:
    std::string Name() const override { return "DTOR"; }
    // DTOR(180) gives Pi, and RTOD reverses the scaling.
    double Compute(double n) const override { return n * Pi / 180; }
};

class TqdUDFFloor : public TqdUDFNumeric1 {
public:
    std::string Name() const override { return "FLOOR"; }
    double Compute(double n) const override { return std::floor(n); }
};

class TqdUDFInt : public TqdUDFNumeric1 {
public:
    std::string Name() const override { return "INT"; }
    // Truncation goes toward zero: INT(-2.5) gives -2, where FLOOR gives -3 and CEILING gives -2.
    double Compute(double n) const override { return std::trunc(n); }
};

class TqdUDFLog : public TqdUDFNumeric1 {
public:
    std::string Name() const override { return "LOG"; }
    double Compute(double n) const override
    {
        // !(n > 0) rejects zero, negatives and NaN before log runs, so LOG never yields -inf or
        // NaN for them.
        if (!(n > 0)) QdArgMustBe("LOG", "> 0");
        return std::log(n);
    }
};

class TqdUDFLog10 : public TqdUDFNumeric1 {
public:
    std::string Name() const override { return "LOG10"; }
    double Compute(double n) const override
    {
        if (!(n > 0)) QdArgMustBe("LOG10", "> 0");
        return std::log10(n);
    }
};

// Truncated n1 modulo truncated n2; the remainder takes n1's sign.
class TqdUDFMod : public TqdUserDefFunction {
public:
    std::string Name() const override { return "MOD"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etNumber;
        // Both operands are truncated before the zero test, so a divisor of 0.5 becomes 0 and
        // raises division by zero. MOD(-7.9, 3) truncates to -7 and 3, and fmod gives -1.
        const double a = std::trunc(QdArgNumber(node, 0));
        const double b = std::trunc(QdArgNumber(node, 1));
        if (b == 0) QdDivisionByZero();
        value.SetNumber(std::fmod(a, b));
    }
};

class TqdUDFPi : public TqdUserDefFunction {
public:
    std::string Name() const override { return "PI"; }
    // No argument is read, so PI() ignores anything passed to it.
    void Evaluate(TqdExpFunction &, TqdExpValue &value, int &type) override
    {
        type = etNumber;
        value.SetNumber(Pi);
    }
};

class TqdUDFRadToDeg : public TqdUDFNumeric1 {
public:
    std::string Name() const override { return "RTOD"; }
    double Compute(double n) const override { return n * 180 / Pi; }
};

class TqdUDFSin : public TqdUDFNumeric1 {
public:
    std::string Name() const override { return "SIN"; }
    double Compute(double n) const override { return std::sin(n); }
};

class TqdUDFTan : public TqdUDFNumeric1 {
public:
    std::string Name() const override { return "TAN"; }
    double Compute(double n) const override { return std::tan(n); }
};

void QdAddMathFunctions(TqdUDFList &list)
{
    list.push_back(std::make_unique<TqdUDFAbsolute>());
    list.push_back(std::make_unique<TqdUDFArcCos>());
    list.push_back(std::make_unique<TqdUDFArcSin>());
    list.push_back(std::make_unique<TqdUDFArcTan>());
    list.push_back(std::make_unique<TqdUDFArcTan2>());
    list.push_back(std::make_unique<TqdUDFCeiling>());
    list.push_back(std::make_unique<TqdUDFCosine>());
    list.push_back(std::make_unique<TqdUDFDegToRad>());
    list.push_back(std::make_unique<TqdUDFFloor>());
    list.push_back(std::make_unique<TqdUDFInt>());
    list.push_back(std::make_unique<TqdUDFLog>());
    list.push_back(std::make_unique<TqdUDFLog10>());
    list.push_back(std::make_unique<TqdUDFMod>());
    list.push_back(std::make_unique<TqdUDFPi>());
    list.push_back(std::make_unique<TqdUDFRadToDeg>());
    list.push_back(std::make_unique<TqdUDFSin>());
    list.push_back(std::make_unique<TqdUDFTan>());
}
