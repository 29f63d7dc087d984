// Search functions of the expression language. Matches begin at character
// starts only, so a trail byte of a double-byte character is never found as
// an ASCII letter.
#include "tablelib/expr/QdExpText.h"
#include "tablelib/core/QdText.h"
#include "tablelib/expr/TqdUDFBase.h"

#include <algorithm>

namespace {

// Position (1-based) of the k-th occurrence of needle in text, each search
// restarting one character after the previous match start; with fewer than
// k occurrences the last one found; 0 when none or k <= 0.
double occurrence(std::string_view needle, std::string_view text, int64_t k)
{
    if (k <= 0) return 0;
    size_t found = std::string_view::npos;
    size_t from = 0;
    for (int64_t i = 0; i < k; ++i) {
        const size_t p = QdExpFind(text, needle, from);
        if (p == std::string_view::npos) break;
        found = p;
        from = p + QdExpCharLen(text, p);
    }
    return found == std::string_view::npos ? 0 : static_cast<double>(found + 1);
}

int64_t occurrenceArgument(TqdExpFunction &node)
{
    int type = etEmpty;
    const TqdExpValue v = QdArgAny(node, 2, type);
    return TqdExpIsNumeric(type) ? QdTruncCount(v.AsNumber()) : 1;
}

}  // namespace

class TqdUDFAt : public TqdUserDefFunction {
public:
    std::string Name() const override { return "AT"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etNumber;
        const std::string needle = QdArgText(node, 0);
        const std::string text = QdArgText(node, 1);
        value.SetNumber(occurrence(needle, text, occurrenceArgument(node)));
    }
};

class TqdUDFAtC : public TqdUserDefFunction {
public:
    std::string Name() const override { return "ATC"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etNumber;
        const std::string needle = QdUpper(QdArgText(node, 0));
        const std::string text = QdUpper(QdArgText(node, 1));
        value.SetNumber(occurrence(needle, text, occurrenceArgument(node)));
    }
};

// STRTRAN(c, find [, repl [, start [, count]]]).
class TqdUDFStrTran : public TqdUserDefFunction {
public:
    std::string Name() const override { return "STRTRAN"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etText;
        const std::string text = QdArgText(node, 0);
        const std::string find = QdArgText(node, 1);
        int t = etEmpty;
        TqdExpValue arg = QdArgAny(node, 2, t);
        const std::string repl = t == etText ? arg.AsText() : std::string();
        arg = QdArgAny(node, 3, t);
        int64_t skip = TqdExpIsNumeric(t) ? QdTruncCount(arg.AsNumber()) - 1 : 0;
        arg = QdArgAny(node, 4, t);
        int64_t remaining = TqdExpIsNumeric(t) ? QdTruncCount(arg.AsNumber()) : INT64_MAX;

        if (text.empty() || find.empty()) {
            value.SetText(text);
            return;
        }
        std::string result;
        size_t pos = 0;
        while (remaining > 0) {
            const size_t p = QdExpFind(text, find, pos);
            if (p == std::string::npos) break;
            if (skip > 0) {
                --skip;
                result.append(text, pos, p + find.size() - pos);
            } else {
                result.append(text, pos, p - pos);
                result += repl;
                --remaining;
            }
            pos = p + find.size();
            // A replacement may not grow a text without bound.
            if (result.size() > std::max<size_t>(text.size(), QdMaxExpandedText))
                QdArgMustBe("STRTRAN", "a replacement of at most " +
                                           std::to_string(QdMaxExpandedText) + " characters");
        }
        result.append(text, pos, std::string::npos);
        value.SetText(std::move(result));
    }
};

void QdAddSearchFunctions(TqdUDFList &list)
{
    list.push_back(std::make_unique<TqdUDFAt>());
    list.push_back(std::make_unique<TqdUDFAtC>());
    list.push_back(std::make_unique<TqdUDFStrTran>());
}
