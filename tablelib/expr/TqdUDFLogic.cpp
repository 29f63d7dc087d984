// Conditional, comparing and ordering functions of the expression language.
#include "tablelib/core/CorvelErrors.h"
#include "tablelib/expr/QdExpText.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/core/QdText.h"
#include "tablelib/expr/TqdUDFBase.h"

namespace {

// Order of two values of one type group: -1, 0 or 1.
int compareValues(const TqdExpValue &a, const TqdExpValue &b)
{
    // Texts are ordered by QdCompareText only when both sides are text. A text against a missing
    // value puts the missing one first. A text against a number or logical falls through to the
    // numeric comparison, where AsNumber reads the text.
    if (a.IsText() || b.IsText()) {
        if (a.IsText() && b.IsText()) return QdCompareText(a.Text(), b.Text());
        if (!a.HasValue() || !b.HasValue()) return a.HasValue() ? 1 : (b.HasValue() ? -1 : 0);
    }
    // Logicals order false before true, since int(true) - int(false) is 1.
    if (a.IsLogical() && b.IsLogical()) return int(a.Logical()) - int(b.Logical());
    // Every other pair, including a logical against a number, compares as AsNumber values. For
    // example, number 3 against text "10" gives -1.
    const double x = a.AsNumber(), y = b.AsNumber();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Equality of a value with a list value of any type.
bool equalValues(const TqdExpValue &a, const TqdExpValue &b)
{
    // Values of the same kind use the ordering above, so two missing values are equal.
    if (a.GetKind() == b.GetKind()) return compareValues(a, b) == 0;
    // Mixed kinds with a logical or a missing side are never equal, even where AsNumber would
    // agree, as with true and 1.
    if (a.IsLogical() || b.IsLogical() || !a.HasValue() || !b.HasValue()) return false;
    // A text and a number: equal when the text reads as that number.
    const TqdExpValue &text = a.IsText() ? a : b;
    const TqdExpValue &number = a.IsText() ? b : a;
    double v = 0;
    // Text "12.50" equals number 12.5; a text that does not parse never equals a number.
    return QdParseNumber(text.Text(), v) && v == number.Number();
}

// MAX and MIN: the greatest (sign 1) or least (sign -1) argument.
void extreme(TqdExpFunction &node, TqdExpValue &value, int &type, int sign, const char *name)
{
    int firstType = etEmpty;
    // The first argument fixes the result type. Every later argument must carry exactly the same
    // type code, so Number and Integer arguments do not mix here.
    value = QdArgAny(node, 0, firstType);
    if (node.ArgumentCount() == 0 || firstType == etEmpty)
        throw ECorvelExpression(QdFormat(qdmsg::ValueRequired, {name}));
    type = firstType;
    for (size_t i = 1; i < node.ArgumentCount(); ++i) {
        int t = etEmpty;
        const TqdExpValue v = QdArgAny(node, i, t);
        if (t != firstType) throw ECorvelExpression(QdFormat(qdmsg::ArgsSameType, {name}));
        // Only a strictly better value replaces the current one, so on ties the earliest argument
        // is kept. For MIN the sign -1 turns "less" into a positive product.
        if (compareValues(v, value) * sign > 0) value = v;
    }
}

}  // namespace

class TqdUDFBetween : public TqdUserDefFunction {
public:
    std::string Name() const override { return "BETWEEN"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etBoolean;
        int xType = etEmpty;
        const TqdExpValue x = QdArgAny(node, 0, xType);
        TqdExpValue lo, hi;
        int t = etEmpty;
        // Both bounds are fetched with the first argument's type as the expected type, and the
        // comparison below includes both ends.
        node.ArgumentGet(1, lo, xType, t);
        node.ArgumentGet(2, hi, xType, t);
        value.SetLogical(compareValues(x, lo) >= 0 && compareValues(x, hi) <= 0);
    }
};

class TqdUDFDescend : public TqdUserDefFunction {
public:
    std::string Name() const override { return "DESCEND"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        value = QdArgAny(node, 0, type);
        if (type == etDate) {
            // Non-blank dates are subtracted from a fixed constant, so later dates give smaller
            // values; blank dates are left as they are.
            if (!TqdExpIsBlankDate(value.AsNumber())) value.SetNumber(5231808 - value.AsNumber());
        } else if (TqdExpIsNumeric(type)) {
            const double n = value.AsNumber();
            // Zero stays 0 rather than becoming -0, which to_chars would render as "-0".
            value.SetNumber(n == 0 ? 0 : -n);
        } else if (type == etText) {
            std::string &text = value.MutableText();
            // Each byte b becomes (256 - b) mod 256, which reverses the order of nonzero bytes.
            // For example, 'A' (65) becomes 191 and 'B' (66) becomes 190, while a zero byte stays
            // zero.
            for (char &c : text)
                c = static_cast<char>((256 - static_cast<unsigned char>(c)) & 0xFF);
        } else if (type == etBoolean) {
            value.SetLogical(!value.AsLogical());
        } else {
            // Any other type, including a missing argument, gives a Boolean false.
            type = etBoolean;
            value.SetLogical(false);
        }
    }
};

class TqdUDFEmpty : public TqdUserDefFunction {
public:
    std::string Name() const override { return "EMPTY"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        int t = etEmpty;
        const TqdExpValue x = QdArgAny(node, 0, t);
        type = etBoolean;
        bool empty = false;
        // A date is empty when it tests blank, a number when it is 0, a text when QdExpTrimRight
        // leaves nothing, and a logical when it is false. A missing or other type gives false.
        if (t == etDate)
            empty = TqdExpIsBlankDate(x.AsNumber());
        else if (TqdExpIsNumeric(t))
            empty = x.AsNumber() == 0;
        else if (t == etText)
            empty = QdExpTrimRight(x.Text(), false).empty();
        else if (t == etBoolean)
            empty = !x.AsLogical();
        value.SetLogical(empty);
    }
};

// IIF(l, x1, x2): only the chosen argument is evaluated.
class TqdUDFIIF : public TqdUserDefFunction {
public:
    std::string Name() const override { return "IIF"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        const bool condition = QdArgLogical(node, 0);
        // The result type is whatever the chosen argument has, so the two branches may differ in
        // type.
        value = QdArgAny(node, condition ? 1 : 2, type);
    }
};

class TqdUDFInlist : public TqdUserDefFunction {
public:
    std::string Name() const override { return "INLIST"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etBoolean;
        int t = etEmpty;
        TqdExpValue x = QdArgAny(node, 0, t);
        bool found = false;
        if (x.HasValue()) {
            // Only the searched value is right-trimmed; the list entries are compared as fetched.
            if (x.IsText()) x.SetText(std::string(QdExpTrimRight(x.Text(), false)));
            // The loop stops at the first match, so later list arguments are not fetched. A
            // missing first argument gives false without reading the list.
            for (size_t i = 1; i < node.ArgumentCount() && !found; ++i)
                found = equalValues(x, QdArgAny(node, i, t));
        }
        value.SetLogical(found);
    }
};

class TqdUDFMax : public TqdUserDefFunction {
public:
    std::string Name() const override { return "MAX"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        // The name string is used in the error messages raised by extreme.
        extreme(node, value, type, 1, "Max()");
    }
};

class TqdUDFMin : public TqdUserDefFunction {
public:
    std::string Name() const override { return "MIN"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        extreme(node, value, type, -1, "Min()");
    }
};

void QdAddLogicFunctions(TqdUDFList &list)
{
    list.push_back(std::make_unique<TqdUDFBetween>());
    list.push_back(std::make_unique<TqdUDFDescend>());
    list.push_back(std::make_unique<TqdUDFEmpty>());
    list.push_back(std::make_unique<TqdUDFIIF>());
    list.push_back(std::make_unique<TqdUDFInlist>());
    list.push_back(std::make_unique<TqdUDFMax>());
    list.push_back(std::make_unique<TqdUDFMin>());
}
