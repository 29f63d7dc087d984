// PADL, PADR and PADC: a value's text padded to a width with a fill
// character.
#include "tablelib/core/CorvelErrors.h"
#include "tablelib/core/QdMessages.h"
#include "tablelib/expr/TqdUDFBase.h"

class TqdUDFPadMain : public TqdUserDefFunction {
public:
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etText;
        // The working fields live on the stack: a nested call of the same
        // function (PADL(PADL(...), ...)) must not change the outer one's.
        const Work w = checkArguments(node);
        const size_t length = w.text.size();
        if (w.width <= 0 || static_cast<uint64_t>(w.width) <= length) {
            value.SetText(w.text);
            return;
        }
        const size_t fill = static_cast<size_t>(w.width) - length;
        const size_t before = Before(fill);
        std::string out(before, w.fill);
        out += w.text;
        out.append(fill - before, w.fill);
        value.SetText(std::move(out));
    }

protected:
    // Fill characters placed before the text, of fill in all.
    virtual size_t Before(size_t fill) const = 0;

private:
    struct Work {
        char fill = ' ';
        std::string text;
        int64_t width = 0;
    };

    // The fill character is checked first, then the width, then the value.
    Work checkArguments(TqdExpFunction &node) const
    {
        Work w;
        int t = etEmpty;
        const TqdExpValue fill = QdArgAny(node, 2, t);
        if (t != etEmpty) {
            if (t != etText || fill.Text().size() != 1) QdValueInvalid("Char");
            w.fill = fill.Text()[0];
        }
        w.width = QdRoundCount(QdArgNumber(node, 1));
        QdCheckWidth(w.width, Name());
        const TqdExpValue x = QdArgAny(node, 0, t);
        if (t == etEmpty)
            throw ECorvelExpression(QdFormat(qdmsg::ArgumentNeeded, {"Value", "1", "Pad"}));
        w.text = x.AsText();
        return w;
    }
};

class TqdUDFPadC : public TqdUDFPadMain {
public:
    std::string Name() const override { return "PADC"; }

protected:
    size_t Before(size_t fill) const override { return fill / 2; }
};

class TqdUDFPadL : public TqdUDFPadMain {
public:
    std::string Name() const override { return "PADL"; }

protected:
    size_t Before(size_t fill) const override { return fill; }
};

class TqdUDFPadR : public TqdUDFPadMain {
public:
    std::string Name() const override { return "PADR"; }

protected:
    size_t Before(size_t) const override { return 0; }
};

void QdAddPadFunctions(TqdUDFList &list)
{
    list.push_back(std::make_unique<TqdUDFPadC>());
    list.push_back(std::make_unique<TqdUDFPadL>());
    list.push_back(std::make_unique<TqdUDFPadR>());
}
