// STR and STRZERO: numbers as fixed-point text of a given width.
#include "tablelib/expr/TqdExpHandler.h"
#include "tablelib/expr/TqdUDFBase.h"

#include <charconv>
#include <cmath>

namespace {

// x in fixed notation with dec decimals, rounded half away from zero on its
// shortest decimal form (so 2.5 gives 3 and 1.005 gives 1.01 at 2
// decimals). A result that rounds to zero carries no minus sign.
std::string formatFixed(double x, int64_t dec)
{
    // std::to_chars with no precision writes the shortest digits that read back as the same
    // double, so rounding works on those digits; only finite values reach here, and any of them
    // fits this buffer in fixed form.
    char buf[1100];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed);
    std::string digits(buf, r.ptr);
    std::string whole = digits, frac;
    if (const size_t point = digits.find('.'); point != std::string::npos) {
        whole = digits.substr(0, point);
        frac = digits.substr(point + 1);
    }
    const size_t keep = static_cast<size_t>(dec);
    bool roundUp = false;
    if (frac.size() > keep) {
        // Only the first dropped digit decides: 2.45 at one decimal gives frac "45", its digit '5'
        // sets roundUp, and frac becomes "4".
        roundUp = frac[keep] >= '5';
        frac.resize(keep);
    }
    frac.resize(keep, '0');
    std::string all = whole + frac;
    if (roundUp) {
        size_t i = all.size();
        while (i > 0) {
            --i;
            if (all[i] == '9') {
                all[i] = '0';
            } else {
                ++all[i];
                break;
            }
            // A carry out of the leading digit adds a digit: 9.96 at one decimal turns "99" into
            // "100", so whole is split off again below as "10".
            if (i == 0) all.insert(all.begin(), '1');
        }
    }
    whole = all.substr(0, all.size() - keep);
    frac = all.substr(all.size() - keep);
    const bool zero = all.find_first_not_of('0') == std::string::npos;
    std::string out = (x < 0 && !zero) ? "-" : "";
    out += whole;
    if (keep > 0) out += "." + frac;
    return out;
}

}  // namespace

class TqdUDFStr : public TqdUserDefFunction {
public:
    std::string Name() const override { return "STR"; }
    void Evaluate(TqdExpFunction &node, TqdExpValue &value, int &type) override
    {
        type = etText;
        const double n = QdArgNumber(node, 0);
        int t = etEmpty;
        TqdExpValue arg = QdArgAny(node, 1, t);
        const TqdExpUserLink *link = node.Handler().Link();
        // A missing or non-numeric width falls back to the link's default width, or to 10 when
        // there is no link.
        const int64_t len = TqdExpIsNumeric(t) ? QdRoundCount(arg.AsNumber())
                                               : (link ? link->DefaultStrWidth() : 10);
        arg = QdArgAny(node, 2, t);
        int64_t dec = TqdExpIsNumeric(t) ? QdRoundCount(arg.AsNumber()) : 0;
        if (dec < 0) dec = 0;
        QdCheckWidth(len, Name());

        std::string text;
        // Stars unless the width is positive, the number finite and, with decimals, the width
        // holds the point and at least one digit before it: width 3 with 2 decimals fails.
        const bool fits = len > 0 && std::isfinite(n) && (dec == 0 || dec + 2 <= len);
        if (fits) text = formatFixed(n, dec);
        // Text longer than the width becomes width stars; shorter text is right-aligned with
        // leading blanks.
        if (!fits || static_cast<int64_t>(text.size()) > len)
            text.assign(len > 0 ? static_cast<size_t>(len) : 0, '*');
        else
            text.insert(0, static_cast<size_t>(len) - text.size(), ' ');
        value.SetText(Finish(std::move(text)));
    }

protected:
    // Hook applied to the padded text; STR returns it as it is.
    virtual std::string Finish(std::string text) const { return text; }
};

// STRZERO: STR with its leading blanks turned into zeros, after the sign.
class TqdUDFStrZero : public TqdUDFStr {
public:
    std::string Name() const override { return "STRZERO"; }

protected:
    std::string Finish(std::string text) const override
    {
        const size_t blanks = text.find_first_not_of(' ');
        // Text of stars or without leading blanks passes unchanged; otherwise "  -1.5" becomes
        // "-001.5", keeping the width.
        if (blanks == 0 || blanks == std::string::npos) return text;
        std::string rest = text.substr(blanks);
        if (rest[0] == '-') return "-" + std::string(blanks, '0') + rest.substr(1);
        return std::string(blanks, '0') + rest;
    }
};

void QdAddStrFunctions(TqdUDFList &list)
{
    list.push_back(std::make_unique<TqdUDFStr>());
    list.push_back(std::make_unique<TqdUDFStrZero>());
}
